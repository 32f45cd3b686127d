/*
 * Makes a uniquely named folder that is removed with its object unless kept, and reads and writes
 * files in it as raw bytes.
 */
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix) {
  // mkdtemp() writes over the six X in place, so it needs this modifiable string, which then holds
  // the real path.
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // A test on a folder that does not exist would pass or fail for the wrong reason.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder could be made from " + tmpl);
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  if (kept_) return;
  // With an error code remove_all() reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path p = file(name);
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  writeFile(p.string(), bytes);
}

std::string TempFolder::read(const std::string& name) const { return readFile(file(name)); }

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testsupport
