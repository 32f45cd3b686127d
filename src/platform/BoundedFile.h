#pragma once
// Whole-file reads of files the game does not control, with a bound: a huge
// or endless file (/dev/zero, a growing log) is refused once it passes the
// bound instead of being read until memory runs out, and a folder is refused
// for not being a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class BoundedFile {
 public:
  // A --script may be long (a 50 MB replay runs); everything else the game
  // reads (settings, string tables, level files, atlases, pictures, fonts,
  // the data folder's files) is far smaller than this.
  static constexpr size_t kScriptLimit = 64u << 20;
  static constexpr size_t kFileLimit = 16u << 20;

  enum class Status { Ok, Missing, NotAFile, TooLarge, Unreadable };

  // The whole file at `path` into `out` when it holds at most `limit` bytes.
  // Otherwise `out` is emptied and `why` says what is wrong, naming the file
  // ("/x/y is a folder, not a file", "... is larger than 16 MB").
  static Status read(const std::string& path, size_t limit, std::string& out, std::string& why);
  static Status read(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& why);

  // "16 MB", for messages.
  static std::string describeLimit(size_t limit);
};

}  // namespace platform
