// The data folder: where it is, whether it may hold progress, and that
// nothing is written through a link planted in it.
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope (nullopt unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // Runs on a failed assertion too, so one test's environment does not leak into the next.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  // Empty when the variable was unset, which the destructor must tell apart from set to an empty
  // string.
  std::optional<std::string> old_;
};

TEST(PathsTest, TheDefaultDataFolderFollowsXdgThenHomeThenThePasswordDatabase) {
  const passwd* pw = ::getpwuid(::geteuid());
  ASSERT_NE(pw, nullptr) << "the test's own user has an entry";
  // Built into a string of its own now, since a later getpwuid call may overwrite the record
  // behind pw.
  const std::string fromPasswd = std::string(pw->pw_dir) + "/.local/share/quimble";
  struct Case {
    std::optional<std::string> xdg, home;
    std::string folder;
    bool noted;  // told as not the usual place
  };
  // The last row shows that empty variables count as unset: both fall through to the password
  // database.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/quimble", false},          {std::nullopt, "/h", "/h/.local/share/quimble", false},
      {"relative", "/h", "/h/.local/share/quimble", false},  // a relative XDG_DATA_HOME is ignored
      {std::nullopt, std::nullopt, fromPasswd, true},       {"", "", fromPasswd, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    // Both are put back at the end of each round, so no case sees the values of the one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    std::string note, whyNone;
    EXPECT_EQ(platform::defaultDataDirectory(note, whyNone), c.folder);
    EXPECT_TRUE(whyNone.empty());
    EXPECT_EQ(!note.empty(), c.noted) << note;
    // A note must name the chosen folder; for the usual places it stays empty, so the search finds
    // nothing.
    EXPECT_EQ(note.find(c.folder) != std::string::npos, c.noted) << note;
  }
}

TEST(PathsTest, OnlyAFolderOfTheUserThatNoOtherUserCanWriteHoldsProgress) {
  struct Case {
    const char* what;
    // Gets a path where nothing exists yet and puts the case's folder, file or link there.
    std::function<void(const std::string&)> make;
    bool privateFolder;
    bool needsRoot;  // to give a folder to another user or group
  };
  // The modes that matter are set with chmod after mkdir, because mkdir takes the umask's bits
  // away: 0770 under a umask of 022 would come out as 0750 and the case would test nothing.
  const Case cases[] = {
      {"made by the game", [](const std::string& d) { ::mkdir(d.c_str(), 0700); }, true, false},
      {"readable by all", [](const std::string& d) { ::mkdir(d.c_str(), 0755); }, true, false},
      {"writable by its own group",
       [](const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 0770);
       },
       true, false},
      {"writable by all",
       [](const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 0777);
       },
       false, false},
      {"writable by all, sticky",
       [](const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 01777);
       },
       false, false},
      {"writable by another group",
       [](const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 0770);
         EXPECT_EQ(::chown(d.c_str(), ::geteuid(), 54321), 0);
       },
       false, true},
      {"of another user",
       [](const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         EXPECT_EQ(::chown(d.c_str(), 54321, ::getegid()), 0);
       },
       false, true},
      {"a file", [](const std::string& d) { testsupport::writeFile(d, "x"); }, false, false},
      {"a link to a folder of the user",
       [](const std::string& d) {
         ::mkdir((d + "-real").c_str(), 0700);
         // A link is judged by the folder it leads to, so this one passes and the one to another
         // user's folder below does not.
         fs::create_symlink(d + "-real", d);
       },
       true, false},
      {"a link to a folder of another user",
       [](const std::string& d) {
         ::mkdir((d + "-real").c_str(), 0777);
         EXPECT_EQ(::chown((d + "-real").c_str(), 54321, 54321), 0);
         fs::create_symlink(d + "-real", d);
       },
       false, true},
  };
  testsupport::TempFolder dir;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Giving a folder to another user takes root, so these cases are passed over for an ordinary
    // user.
    if (c.needsRoot && ::geteuid() != 0) continue;
    // A new name for each case, as the folders of earlier cases are still there.
    const std::string folder = dir.file("data" + std::to_string(n++));
    c.make(folder);
    std::string why;
    EXPECT_EQ(platform::isPrivateFolder(folder, why), c.privateFolder) << why;
    // The reason is filled in exactly when the folder is refused.
    EXPECT_EQ(why.empty(), c.privateFolder) << why;
  }
}

TEST(PathsTest, TheGameMakesItsDataFolderPrivate) {
  testsupport::TempFolder dir;
  // The parent "share" does not exist either, so two levels have to be created.
  const std::string folder = dir.file("share/quimble");
  platform::setDataDirectory(folder);
  EXPECT_EQ(platform::dataDirectory(), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string why;
  EXPECT_TRUE(platform::isPrivateFolder(folder, why)) << why;
  // The data directory is a process-wide setting, so this test's folder is not left behind for
  // later tests.
  platform::setDataDirectory("");
}

TEST(PathsTest, AWriteIntoTheDataFolderNeverFollowsALink) {
  testsupport::TempFolder dir;
  const std::string target = dir.file("not-the-game's");
  testsupport::writeFile(target, "kept");
  fs::create_symlink(target, dir.file("planted"));
  std::string why;
  EXPECT_FALSE(platform::writeDataFileChecked(dir.file("planted"), "x", 1, why));
  EXPECT_FALSE(why.empty());
  // A refusal alone would not be enough: the file behind the link must also still hold its old
  // bytes.
  EXPECT_EQ(testsupport::readFile(target), "kept");
  // The same call on an ordinary path succeeds, which pins the refusal above on the link.
  EXPECT_TRUE(platform::writeDataFileChecked(dir.file("plain"), "x", 1, why)) << why;
  EXPECT_EQ(testsupport::readFile(dir.file("plain")), "x");
}

}  // namespace
