#include "road/DesktopRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/FontRegistry.h"
#include "engine/ImagePreload.h"
#include "engine/Scene.h"
#include "kit/AppSettings.h"
#include "menus/TitleLayer.h"
#include "platform/Application.h"
#include "platform/BuildConfig.h"
#include "platform/Bundle.h"
#include "platform/CommandLine.h"
#include "platform/DataFolderLock.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Script.h"
#include "road/ScreenNavigator.h"
#include "shell/AppDelegate.h"
#include "shell/IntroMovieScreen.h"
#include "shell/RootViewController.h"

std::string sceneReport() {
  nlohmann::json out;
  auto& director = engine::Director::sharedDirector();
  out["scene"] = director.runningSceneClassName();
  if (const auto& scene = director.getRunningScene()) scene->report(out);
  director.report(out["director"]);
  return out.dump(2);
}

namespace {
// Writes the report before the delegate tears the director down.
class ReportingDelegate : public AppDelegate {
 public:
  ReportingDelegate(Options options, std::string reportPath)
      : AppDelegate(std::move(options)), reportPath_(std::move(reportPath)) {}
  void applicationWillTerminate() override {
    if (!reportPath_.empty()) {
      const std::string text = sceneReport() + "\n";
      std::string why;
      if (!platform::writeFileChecked(reportPath_, text.data(), text.size(), why))
        platform::Application::shared().outputFailed("the report " + reportPath_ + " could not be written: " + why);
    }
    AppDelegate::applicationWillTerminate();
  }

 private:
  std::string reportPath_;
};
}  // namespace

int runDesktopGame(const platform::CommandLineOptions& o, const std::string& argv0) {
  platform::Device::current().setProfile(o.device);
  platform::setProgramPath(argv0);
  if (!o.dataDir.empty()) platform::setDataDirectory(o.dataDir);
  if (!o.resources.empty()) platform::setResourceDirectoryOverride(o.resources);
  // A settings file or script that cannot be taken is a bad option: the
  // reader has named the file and why.
  if (!o.config.empty() && !platform::BuildConfig::shared().loadFile(o.config)) return 2;
  if (o.seed) platform::Random::shared().seed(*o.seed);

  std::string searched;
  for (const auto& d : platform::resourceSearchPath()) searched += (searched.empty() ? "" : ", ") + d;
  platform::logInfo("resource search path: " + searched + " (using " + platform::resourceDirectory() + ")");

  if (o.checkResources) return checkResources();

  const std::string data = platform::dataDirectory();
  std::string why;
  if (data.empty()) {
    std::fprintf(stderr, "quimble: there is no folder to keep progress in (%s); give one with --data-dir DIR\n",
                 platform::noDataDirectoryReason().c_str());
    return 1;
  }
  // A folder that could not be made holds nothing anyone planted: the store
  // then tells the player that progress cannot be saved.
  std::error_code missing;
  if (std::filesystem::exists(data, missing) && !platform::isPrivateFolder(data, why)) {
    std::fprintf(stderr,
                 "quimble: the data folder %s is not safe to keep progress in: %s; give a folder of your own "
                 "with --data-dir DIR\n",
                 data.c_str(), why.c_str());
    return 1;
  }
  if (const std::string note = platform::dataDirectoryNote(); !note.empty()) platform::logWarning(note);
  switch (platform::DataFolderLock::acquire(data, why)) {
    case platform::DataFolderLock::Result::Held: break;
    case platform::DataFolderLock::Result::Busy:
      std::fprintf(stderr,
                   "quimble: the game is already running with the data folder %s; close it first or give "
                   "another --data-dir\n",
                   data.c_str());
      return 1;
    case platform::DataFolderLock::Result::Unavailable:
      platform::logWarning("the data folder " + data + " cannot be locked (" + why +
                           "); a second copy of the game on it would not be stopped");
      break;
  }

  std::shared_ptr<const platform::Script> script;
  if (!o.script.empty()) {
    bool refused = false;
    auto loaded = platform::Script::load(o.script, &refused);
    if (!loaded) return refused ? 2 : 1;
    script = std::make_shared<const platform::Script>(std::move(*loaded));
  }

  ScreenNavigator::installShared();

  AppDelegate::Options options;
  options.offscreen = o.offscreen;
  const bool titleFirst = !o.playWorld && !o.intro;
  options.beforeWindow = [titleFirst] {
    // fontconfig reads its configuration on a worker while the window is made.
    engine::FontRegistry::shared().registerResourceFontsInBackground(platform::resourceDirectory());
    if (!titleFirst) return;
    // So are the title's pictures decoded; what the title did not take is
    // dropped once it is built.
    std::vector<std::string> paths;
    for (const auto& file : TitleLayer::pictureFiles())
      if (auto path = platform::Bundle::mainBundle().findResource(file); !path.empty()) paths.push_back(path);
    engine::ImagePreload::shared().start(std::move(paths));
  };
  if (titleFirst) {
    options.firstScene = [] {
      engine::NodePtr title = Navigator::shared().firstScene();
      engine::ImagePreload::shared().finish();
      return title;
    };
    // The title sounds nothing before its music, which comes after its first frame.
    options.soundAfterFirstFrame = true;
  }
  if (o.playWorld && o.playLevel) {
    // --play W L: straight into that level, for development and measurement.
    const int world = *o.playWorld, level = *o.playLevel;
    options.firstScene = [world, level]() -> engine::NodePtr {
      // The sky and the hills show the stored world, which world selection
      // sets on the road through the menus: choose W here as it would.
      AppSettings::setStage(world);
      auto layer = Navigator::shared().make({.to = Navigator::Screen::Play, .run = {world, level, world, false}});
      if (!layer) {
        platform::logError("--play: world " + std::to_string(world) + " level " + std::to_string(level) +
                           " could not be built; starting at the title");
        return Navigator::shared().firstScene();
      }
      return layer;
    };
  }
  if (o.intro) {
    // --intro: the film first, over an empty scene; its screen brings in the
    // title. Presented once launching is over, so that nothing of the
    // launch starts the animation again under the film.
    options.firstScene = []() -> engine::NodePtr {
      platform::MainQueue::post([] {
        auto* delegate = AppDelegate::sharedAppDelegate();
        if (delegate && delegate->viewController) IntroMovieScreen::presentOver(*delegate->viewController);
      });
      return engine::Scene::create();
    };
  }
  ReportingDelegate delegate(options, o.report);
  auto run = platform::RunOptions::fromCommandLine(o, script);
  return platform::Application::shared().run(delegate, platform::LaunchOptions::fromCommandLine(o), run);
}
