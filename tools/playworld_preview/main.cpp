// Offscreen pictures of a world's hills and sky at a few camera positions.
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/GlRenderDevice.h"
#include "engine/Node.h"
#include "kit/AppSettings.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/Sky.h"
#include "play/Terrain.h"

namespace {

// Answers the terrain's questions about the game from plain fields, so no real play scene is
// needed. The hero is a bare node that main moves to each camera position; a request for a new
// island does nothing.
struct PreviewGame : Terrain::Game {
  int level = 1;
  bool tournament = false;
  engine::NodePtr heroNode = engine::Node::create();
  int getCurrentLevel() const override { return level; }
  void StartNewIsland(int) override {}
  engine::Node* hero() const override { return heroNode.get(); }
  bool isInMultiplayer() const override { return tournament; }
};

// "0,3000" gives two positions and an empty string gives none. An item that is not a number, such
// as the middle one of "1,,2", makes std::stof throw, which main turns into the usage text.
std::vector<float> parseList(const std::string& s) {
  std::vector<float> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stof(item));
  return out;
}

int usage() {
  std::fprintf(stderr,
               "usage: playworld_preview [--resources DIR] [--out DIR] [--world W] [--level L]\n"
               "         [--device iphone|iphone-retina|ipad] [--x X1,X2,..] [--zoom S] [--tournament] [--seed N]\n");
  return 2;
}

}  // namespace

// Sets up device, settings and an offscreen view once, then builds a fresh sky and terrain for
// each world and saves one picture per camera position. Returns 2 for bad arguments, 1 when the
// view, a world or a picture failed, otherwise 0.
int main(int argc, char** argv) {
  std::string resources, out = ".", device = "ipad";
  std::vector<int> worlds{1, 2, 3, 4, 5, 6};
  int level = 1;
  std::vector<float> xs{0, 3000, 12000};
  float zoom = 1;
  bool tournament = false;
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A missing value becomes an empty string, which the numeric options reject by throwing.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    try {
      if (a == "--resources") resources = next();
      else if (a == "--out") out = next();
      else if (a == "--world") worlds = {std::stoi(next())};
      else if (a == "--level") level = std::stoi(next());
      else if (a == "--device") device = next();
      else if (a == "--x") xs = parseList(next());
      else if (a == "--zoom") zoom = std::stof(next());
      else if (a == "--tournament") tournament = true;
      else if (a == "--seed") seed = std::stoull(next());
      else return usage();
    } catch (const std::exception&) {
      return usage();
    }
  }
  platform::DeviceProfile profile;
  if (!platform::Device::parseProfile(device, profile) || zoom <= 0) return usage();
  platform::Device::current().setProfile(profile);
  if (!resources.empty()) platform::setResourceDirectoryOverride(resources);
  std::filesystem::create_directories(out);
  // Settings of a throw-away player, so the stored world can be chosen.
  const auto data = std::filesystem::temp_directory_path() / ("playworld-preview-" + std::to_string(getpid()));
  // The process id in the name keeps runs at the same time apart. The directory must be in place
  // before the settings database is opened in it and before setStage is called below.
  std::filesystem::create_directories(data);
  platform::setDataDirectory(data.string());
  platform::UserDefaults::resetStandard((data / "defaults.sqlite").string());

  engine::GLView::Options options;
  options.offscreen = true;
  auto view = engine::GLView::create(options);
  if (!view) {
    std::fprintf(stderr, "no offscreen GL ES 1.1 context (set SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  auto& director = engine::Director::sharedDirector();
  if (profile == platform::DeviceProfile::IPhoneRetina) director.enableRetinaDisplay(true);
  const bool pad = platform::Device::current().isPad();
  int failures = 0;
  for (int w : worlds) {
    // Seeded again for each world, so a world starts from the same random state whether it is
    // drawn alone or after others.
    platform::Random::shared().seed(seed);
    AppSettings::setStage(w);
    DataManager::releaseDataManager();
    // The level is checked only once the world has loaded. A world that fails is counted and
    // skipped, and the rest are still drawn.
    if (!DataManager::sharedManager().loadWorldData(w) || !DataManager::sharedManager().isLevelValid(level)) {
      std::fprintf(stderr, "world %d level %d cannot be played (see the log)\n", w, level);
      ++failures;
      continue;
    }
    PreviewGame game;
    game.level = level;
    game.tournament = tournament;
    // The terrain is given pointers to the game and the physics world. Both are declared before
    // it, so they are destroyed after the local handles to the terrain and the root.
    b2World physics(b2Vec2(0, -9.8f));
    auto root = engine::Node::create();
    Sky::setBackgroundImage(DataManager::sharedManager().getBackImageOfStage(), w);
    auto sky = Sky::skyWithTextureSize(pad ? 2048 : 1024);
    // Colour indexes start at 0, so world 1 uses index 0. Like the background image, this is a
    // static setting made before the object is created.
    Terrain::setTerrainColorIndex(w - 1);
    auto terrain = Terrain::terrainWithWorld(&physics, &game);
    if (!sky || !terrain) {
      ++failures;
      continue;
    }
    root->addChild(sky);
    root->addChild(terrain);
    for (float x : xs) {
      // As the play scene's camera: hills first, then the sky at a fifth of their scroll.
      game.heroNode->setPosition(x, 0);
      terrain->setOffsetY(0);
      terrain->setScale(zoom);
      terrain->setOffsetX(x);
      // Reads the offset back from the terrain, so the terrain has to be moved first. An offset of
      // 3000 puts the sky at 600.
      sky->setOffsetX(terrain->offsetX() * 0.2f);
      // The sky follows three quarters of the zoom change: zoom 0.5 gives 1 - 0.75 * 0.5 = 0.625,
      // and zoom 1 leaves it at 1.
      sky->setScale(1 - 0.75f * (1 - zoom));
      view->beginFrame();
      root->visit(engine::renderDevice());
      // The position is cut to a whole number, so 3000 in world 1, level 1 gives
      // "world1-level1-x3000.png".
      const std::string file = (std::filesystem::path(out) /
                                ("world" + std::to_string(w) + "-level" + std::to_string(level) + "-x" +
                                 std::to_string(static_cast<int>(x)) + ".png"))
                                   .string();
      if (view->saveScreenshotPNG(file)) std::printf("%s\n", file.c_str());
      else ++failures;
    }
    root->removeAllChildrenWithCleanup(true);
  }
  // Comes before the removal because the database chosen above lies in that directory.
  platform::UserDefaults::resetStandard();
  std::error_code ec;
  // With an error_code the removal reports trouble without throwing, and the exit code depends on
  // the pictures alone.
  std::filesystem::remove_all(data, ec);
  return failures == 0 ? 0 : 1;
}
