/*
 * Turns a text manifest into a list of entries by trimming each line, skipping blanks and
 * comments, splitting at the first space and checking the kind against a fixed set. Reading stops
 * at the first bad line, and success leaves *error untouched, so the caller must clear it
 * beforehand to tell the two apart.
 */
#include "Manifest.h"

#include <fstream>
#include <set>

namespace art {

std::vector<ManifestEntry> readManifest(const std::string& path, std::string* error) {
  static const std::set<std::string> kinds = {"texture", "sound",   "music", "font",  "bmfont",
                                              "plist",   "strings", "xml",   "movie", "other"};
  std::vector<ManifestEntry> out;
  std::ifstream f(path);
  if (!f) {
    *error = "cannot read manifest " + path;
    return out;
  }
  std::string s;
  int line = 0;
  while (std::getline(f, s)) {
    ++line;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos || s[start] == '#') continue;
    // A tab does not separate: "sound", tab, "a.wav" leaves both parts empty and is rejected
    // below.
    size_t space = s.find(' ', start);
    ManifestEntry e;
    e.line = line;
    if (space != std::string::npos) {
      e.kind = s.substr(start, space - start);
      e.name = s.substr(space + 1);  // the rest of the line: names may hold spaces
    }
    if (e.name.empty() || !kinds.count(e.kind)) {
      *error = path + ":" + std::to_string(line) + ": expected \"<kind> <file name>\", got \"" + s + "\"";
      return out;
    }
    out.push_back(e);
  }
  return out;
}

}  // namespace art
