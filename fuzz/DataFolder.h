#pragma once
// For the targets over the data folder's files: one temporary data folder for
// the whole run, the input written as a file in it before each run.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace fuzzdata {

inline const std::string& folder() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quimble-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    platform::setDataDirectory(pattern);
    platform::setLogQuiet(true);
    return pattern;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return dir;
}

// Starts each run from a folder holding only `name` with the input's bytes.
inline void put(const std::string& name, const uint8_t* data, size_t size) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ec)) std::filesystem::remove_all(entry, ec);
  std::ofstream(std::filesystem::path(folder()) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzdata
