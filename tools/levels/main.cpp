// quimble_levels: writes the six world files "world1.xml".."world6.xml".
//   quimble_levels DIR          write them into DIR
//   quimble_levels --check DIR  exit 1 when the files in DIR differ from what the tool writes
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "LevelDesigner.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[argc - 1];
  int stale = 0;
  for (int world = 1; world <= 6; ++world) {
    std::string path = dir + "/world" + std::to_string(world) + ".xml";
    std::string text = levels::worldXml(levels::designWorld(world));
    if (check) {
      if (readFile(path) != text) {
        std::fprintf(stderr, "%s is not what quimble_levels writes\n", path.c_str());
        ++stale;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return stale ? 1 : 0;
}
