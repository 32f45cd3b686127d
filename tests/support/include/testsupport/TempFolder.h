#pragma once
// A fresh temporary folder, removed with everything in it when it goes out
// of scope (unless kept, to look at after a failure).
#include <string>

namespace testsupport {

class TempFolder {
 public:
  // Made under the system's temporary folder as "<prefix>-XXXXXX".
  explicit TempFolder(const std::string& prefix = "quimble-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder (which need not exist yet).
  std::string file(const std::string& name) const;
  // Writes `bytes` as `name`, making the folders on the way.
  void write(const std::string& name, const std::string& bytes) const;
  // The bytes of `name`, or "" when it cannot be read.
  std::string read(const std::string& name) const;
  // Leaves the folder in place when this goes.
  void keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

// Whole-file helpers for tests that write inputs and read outputs.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace testsupport
