// Libraries that only some runs need are opened at run time: the program
// does not link them, and the first use opens them.
#include "platform/SharedLibrary.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MoviePlayer.h"

namespace {

// The DT_NEEDED names of a 64-bit ELF file: what the loader maps at start.
std::vector<std::string> neededLibraries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> out;
  // Anything that is not a complete 64-bit ELF file gives an empty list, which the caller treats
  // as a failed reading.
  if (bytes.size() < sizeof(Elf64_Ehdr)) return out;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
  if (bytes.compare(0, SELFMAG, ELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64) return out;
  if (eh->e_shoff + static_cast<size_t>(eh->e_shnum) * sizeof(Elf64_Shdr) > bytes.size()) return out;
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    const Elf64_Shdr& dyn = sections[i];
    // For a dynamic section, sh_link is the index of the string table that holds its names, so it
    // must lie within the section table before it is used.
    if (dyn.sh_type != SHT_DYNAMIC || dyn.sh_link >= eh->e_shnum) continue;
    const Elf64_Shdr& strtab = sections[dyn.sh_link];
    if (dyn.sh_offset + dyn.sh_size > bytes.size() || strtab.sh_offset + strtab.sh_size > bytes.size()) continue;
    const auto* entries = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + dyn.sh_offset);
    // Entries run up to a DT_NULL tag or the end of the section. The value of a DT_NEEDED entry is
    // an offset into the string table, where the library's name starts.
    for (size_t k = 0; k < dyn.sh_size / sizeof(Elf64_Dyn) && entries[k].d_tag != DT_NULL; ++k)
      if (entries[k].d_tag == DT_NEEDED && entries[k].d_un.d_val < strtab.sh_size)
        out.emplace_back(bytes.c_str() + strtab.sh_offset + entries[k].d_un.d_val);
  }
  return out;
}

// Tells whether a file whose path contains part is mapped into this process now, whether it was
// linked or opened later.
bool mapped(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(SharedLibraryTest, OpensTheFirstThatLoadsAndFindsItsSymbols) {
  platform::SharedLibrary lib;
  // Names are tried in order, so the missing first one must not stop the second from loading.
  ASSERT_TRUE(lib.open({"libquimble-no-such-library.so.1", "libz.so.1"})) << lib.error();
  EXPECT_EQ(lib.name(), "libz.so.1");
  const char* (*zlibVersion)() = nullptr;
  ASSERT_TRUE(lib.bind(zlibVersion, "zlibVersion"));
  EXPECT_NE(std::string(zlibVersion()), "");
  int (*nothing)() = nullptr;
  // A failed bind leaves the pointer null and names the symbol in error().
  EXPECT_FALSE(lib.bind(nothing, "quimble_no_such_symbol"));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_NE(lib.error().find("quimble_no_such_symbol"), std::string::npos) << lib.error();
}

TEST(SharedLibraryTest, AMissingLibraryIsAnErrorNamingIt) {
  platform::SharedLibrary lib;
  EXPECT_FALSE(lib.open({"libquimble-no-such-library.so.1"}));
  EXPECT_FALSE(lib.isOpen());
  EXPECT_NE(lib.error().find("libquimble-no-such-library.so.1"), std::string::npos) << lib.error();
  // Looking up a symbol with no library open gives null.
  EXPECT_EQ(lib.find("anything"), nullptr);
}

TEST(SharedLibraryTest, TheProgramLinksNoneOfWhatOnlySomeRunsNeed) {
  const auto needed = neededLibraries(QUIMBLE_BINARY);
  ASSERT_FALSE(needed.empty()) << "cannot read the libraries of " << QUIMBLE_BINARY;
  // SDL is linked directly and serves as a control: if it is not found, the list was misread, and
  // the absence of the other names would prove nothing.
  bool sdl = false;
  for (const auto& n : needed) {
    sdl = sdl || n.rfind("libSDL2", 0) == 0;
    // rfind with position 0 matches only at the start of the name, so any version suffix is
    // covered.
    for (const char* lazy :
         {"libavformat", "libavcodec", "libswscale", "libavutil", "libcurl", "libsecret", "libcrypto"})
      EXPECT_NE(n.rfind(lazy, 0), 0u) << QUIMBLE_BINARY << " links " << n;
  }
  EXPECT_TRUE(sdl) << "the reading of the program's libraries is off";
}

TEST(SharedLibraryTest, TheFilmDecoderIsOpenedWithTheFirstFilm) {
  platform::setLogQuiet(true);
  // Creating a player for a real film has to load the decoder libraries, which the process map
  // then shows.
  auto player = platform::MoviePlayer::create(std::string(QUIMBLE_RESOURCES) + "/introvid.m4v");
  EXPECT_TRUE(player->isOpen()) << player->error();
  EXPECT_GT(player->width(), 0);
  EXPECT_TRUE(mapped("libavformat.so"));
  EXPECT_TRUE(mapped("libswscale.so"));
}
