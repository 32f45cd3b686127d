// Every name of the resource manifests resolves to a loadable file in the
// built resource folder, and the pictures keep the shapes the game relies on.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/ResourceManager.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string kind, name, where;
};

std::vector<Entry> readManifests(std::string* error) {
  static const std::set<std::string> kinds = {"texture", "sound",   "music", "font",  "bmfont",
                                              "plist",   "strings", "xml",   "movie", "other"};
  std::vector<Entry> out;
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(fs::path(QUIMBLE_SOURCE_DIR) / "assets" / "manifest"))
    if (f.path().extension() == ".txt") files.push_back(f.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string s;
    int line = 0;
    while (std::getline(in, s)) {
      ++line;
      while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
      size_t start = s.find_first_not_of(" \t");
      if (start == std::string::npos || s[start] == '#') continue;
      std::string where = file.filename().string() + ":" + std::to_string(line);
      size_t space = s.find(' ', start);
      if (space == std::string::npos || !kinds.count(s.substr(start, space - start)) || space + 1 >= s.size()) {
        *error = where + ": not \"<kind> <file name>\": " + s;
        return out;
      }
      out.push_back({s.substr(start, space - start), s.substr(space + 1), where});
    }
  }
  return out;
}

struct Pixels {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  const unsigned char* at(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 4; }
};

Pixels load(const std::string& name) {
  Pixels p;
  int n = 0;
  std::string path = std::string(QUIMBLE_RESOURCES) + "/" + name;
  p.data.reset(stbi_load(path.c_str(), &p.w, &p.h, &n, 4));
  return p;
}

// Mean difference of two pixel columns (RGB), 0..255.
double columnDifference(const Pixels& p, int a, int b) {
  double sum = 0;
  for (int y = 0; y < p.h; ++y)
    for (int c = 0; c < 3; ++c) sum += std::abs(int(p.at(a, y)[c]) - int(p.at(b, y)[c]));
  return sum / (p.h * 3.0);
}

double rowMean(const Pixels& p, int y, int c) {
  double sum = 0;
  for (int x = 0; x < p.w; ++x) sum += p.at(x, y)[c];
  return sum / p.w;
}

const char* kWorldTags[] = {"snow", "desert", "city", "qv", "magical", "under"};

}  // namespace

TEST(ResourceManifest, EveryEntryIsALoadableFile) {
  std::string error;
  std::vector<Entry> entries = readManifests(&error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(entries.empty());
  std::map<std::string, std::string> seen;
  for (const Entry& e : entries) {
    auto [it, fresh] = seen.emplace(e.name, e.where);
    ASSERT_TRUE(fresh) << "\"" << e.name << "\" listed twice: " << it->second << " and " << e.where;
    fs::path path = fs::path(QUIMBLE_RESOURCES) / e.name;
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing resource \"" << e.name << "\" (" << e.where << ")";
    ASSERT_GT(fs::file_size(path), 0u) << "empty resource \"" << e.name << "\" (" << e.where << ")";
    if (e.kind == "texture") {
      int w = 0, h = 0, n = 0;
      ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n) && w > 0 && h > 0)
          << "picture \"" << e.name << "\" does not decode (" << e.where << ")";
    }
  }
}

TEST(ResourceManifest, NamesTheGameSpellsOddlyAreListed) {
  std::string error;
  std::set<std::string> names;
  for (const Entry& e : readManifests(&error)) names.insert(e.name);
  ASSERT_EQ(error, "");
  for (const char* odd : {"worldDesert Wind.png", "worldDesert Wind-iPad.png", "moregamesbutton-iPad_on.png",
                          "bg_help.png", "bg_help-iPad.jpg", "BgMain.png", "BgMain-iPad.jpg", "silder1_0.png",
                          "lock-hd.png", "titleBtMulti_off-iPad.png", "avatars-flag34-hd.png",
                          "avatars-quimble8_fly2-iPad.png", "hillsTexture_qv-hd.jpg", "option_frames.plist"})
    EXPECT_TRUE(names.count(odd)) << odd;
}

// The hill, sky and back pictures wrap round sideways in play, so their left
// and right edges must meet like any two neighbouring columns do.
TEST(ResourcePictures, PlayBackgroundsTileSideways) {
  for (const char* tag : kWorldTags)
    for (const char* stem : {"hillsTexture_", "sky_", "backTxt_"})
      for (const char* variant : {".jpg", "-hd.jpg"}) {
        std::string name = std::string(stem) + tag + variant;
        Pixels p = load(name);
        ASSERT_TRUE(p.data) << name;
        std::vector<double> inside;
        for (int x = 0; x + 1 < p.w; ++x) inside.push_back(columnDifference(p, x, x + 1));
        std::sort(inside.begin(), inside.end());
        double usual = inside[inside.size() * 95 / 100];
        EXPECT_LE(columnDifference(p, p.w - 1, 0), usual + 4) << name << ": the wrap-around seam shows";
      }
}

// Sizes the drawing code depends on: textures rendered into power-of-two
// render textures, the iPad hill picture drawn at scale 2, and the "-hd"
// avatar pieces that the composite picture halves back to points.
TEST(ResourcePictures, SizesTheGameReliesOn) {
  struct Case {
    std::string name;
    int w, h;
  };
  std::vector<Case> cases;
  for (const char* tag : kWorldTags) {
    std::string t = tag;
    cases.push_back({"sky_" + t + ".jpg", 512, 512});
    cases.push_back({"sky_" + t + "-hd.jpg", 1024, 1024});
    cases.push_back({"backTxt_" + t + ".jpg", 512, 512});
    cases.push_back({"backTxt_" + t + "-hd.jpg", 1024, 1024});
    cases.push_back({"hillsTexture_" + t + ".jpg", 512, 512});
    cases.push_back({"hillsTexture_" + t + "-hd.jpg", 512, 512});
    cases.push_back({"BgLevelSelect_" + t + ".jpg", 480, 320});
    cases.push_back({"BgLevelSelect_" + t + "-iPad.jpg", 1024, 768});
  }
  cases.push_back({"BgCharacter.png", 188, 188});
  cases.push_back({"BgCharacter-iPad.png", 439, 439});
  for (const Case& c : cases) {
    Pixels p = load(c.name);
    ASSERT_TRUE(p.data) << c.name;
    EXPECT_EQ(p.w, c.w) << c.name;
    EXPECT_EQ(p.h, c.h) << c.name;
  }
  std::vector<std::string> stems;
  for (int i = 1; i <= 8; ++i) stems.push_back("avatars-quimble" + std::to_string(i));
  for (int i = 1; i <= 13; ++i) stems.push_back("avatars-hat" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) stems.push_back("avatars-sunglasses" + std::to_string(i));
  for (int i = 1; i <= 34; ++i) stems.push_back("avatars-flag" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) stems.push_back("avatars-clothing" + std::to_string(i));
  for (const std::string& s : stems) {
    int w1, h1, w2, h2, n;
    ASSERT_TRUE(stbi_info((std::string(QUIMBLE_RESOURCES) + "/" + s + ".png").c_str(), &w1, &h1, &n)) << s;
    ASSERT_TRUE(stbi_info((std::string(QUIMBLE_RESOURCES) + "/" + s + "-hd.png").c_str(), &w2, &h2, &n)) << s;
    EXPECT_EQ(w2, 2 * w1) << s;
    EXPECT_EQ(h2, 2 * h1) << s;
  }
}

// The sky texture stacks the back picture on top of the sky picture: where
// they meet, the colours must match or a band shows across the sky.
TEST(ResourcePictures, SkyAndBackPicturesMeetWithoutABand) {
  for (const char* tag : kWorldTags) {
    Pixels sky = load(std::string("sky_") + tag + ".jpg"), back = load(std::string("backTxt_") + tag + ".jpg");
    ASSERT_TRUE(sky.data && back.data) << tag;
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(rowMean(sky, 2, c), rowMean(back, back.h - 3, c), 14) << tag << " channel " << c;
  }
}

// Placed where the game's avatar position table puts them, every piece must
// touch the body: a hat on the head, glasses on the face, a flag's pole at
// the back, a suit around the belly. Checked against character 1 (the table's
// first entry) on the iPhone and the iPad pictures.
TEST(ResourcePictures, AvatarPiecesSitOnTheBody) {
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  struct Kind {
    const char* stem;
    int row, count;
  };
  const Kind kinds[] = {
      {"avatars-flag", 1, 34}, {"avatars-sunglasses", 2, 5}, {"avatars-hat", 3, 13}, {"avatars-clothing", 4, 7}};
  for (bool iPad : {false, true}) {
    const char* suffix = iPad ? "-iPad.png" : ".png";
    auto point = [&](int row, int item) {
      return iPad ? rm.returnHDItemPosition(row, item) : rm.returnItemPosition(row, item);
    };
    Pixels body = load(std::string("avatars-quimble1") + suffix);
    ASSERT_TRUE(body.data);
    auto bodyPoint = point(0, 0);
    // screen points, y down, of the body picture's top-left corner
    double bx = bodyPoint.x - body.w / 2.0, by = -bodyPoint.y - body.h / 2.0;
    for (const Kind& k : kinds)
      for (int item = 0; item < k.count; ++item) {
        std::string name = k.stem + std::to_string(item + 1) + suffix;
        Pixels piece = load(name);
        ASSERT_TRUE(piece.data) << name;
        auto at = point(k.row, item);
        double px = at.x - piece.w / 2.0, py = -at.y - piece.h / 2.0;
        int shared = 0;
        for (int y = 0; y < piece.h; ++y)
          for (int x = 0; x < piece.w; ++x) {
            if (piece.at(x, y)[3] < 128) continue;
            int u = static_cast<int>(std::floor(px + x - bx)), v = static_cast<int>(std::floor(py + y - by));
            if (u >= 0 && v >= 0 && u < body.w && v < body.h && body.at(u, v)[3] >= 128) ++shared;
          }
        EXPECT_GE(shared, 4) << name << " does not touch the body";
      }
  }
}
