#pragma once
// Reads a resource manifest: one "<kind> <file name>" a line, "#" comments.
#include <string>
#include <vector>

namespace art {

struct ManifestEntry {
  std::string kind;
  std::string name;
  int line = 0;
};

// The entries in file order; on a malformed line or an unreadable file,
// *error says which and the entries read so far are returned.
std::vector<ManifestEntry> readManifest(const std::string& path, std::string* error);

}  // namespace art
