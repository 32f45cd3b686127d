#pragma once
// A launched headless game on the title screen, with helpers to tick the
// director, tap at engine points and read what the services heard.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "game_fixture.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/StageLayer.h"
#include "navigator_stand_in.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "services/InterstitialAds.h"
#include "services/ServiceRecorder.h"
#include "shell/AppDelegate.h"
#include "shell/Globals.h"
#include "shell/Ratenudge.h"

class MenusFixture : public GameFixture {
 public:
  void SetUp() override {
    GameFixture::SetUp();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    g_nBonusTimeSec = kBonusIntervalSec;
    g_titleScreenOpenedThisSession = false;
    StageLayer::resetForTest();
    LevelLayer::setStage(0);
    HelpLayer::setStage(0, 0);
    navigator = std::make_unique<NavigatorStandIn>();
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    platform::UrlOpener::shared().setRecording(true);
    platform::UrlOpener::shared().clearOpenedURLs();
    Ratenudge::resetForTest();
  }

  void TearDown() override {
    // Screens leave while the delegate they talk to still exists.
    engine::Director::resetSharedDirector();
    delegate.reset();
    Ratenudge::resetForTest();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    navigator.reset();  // later tests get the game's own navigator back
    GameFixture::TearDown();
  }

  // Starts the game as the platform would, with no window: the title shows.
  void launch() {
    AppDelegate::Options o;
    o.headless = true;
    delegate = std::make_unique<AppDelegate>(o);
    platform::Application::shared().launchForTest(*delegate, {});
    platform::MainQueue::drain();
  }

  engine::Director& director() { return engine::Director::sharedDirector(); }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) director().tick();
    platform::MainQueue::drain();
  }
  // Long enough for a loading delay and a fade to end.
  void settle() { tick(45); }

  // A finger down and up at an engine point.
  void tap(engine::Vec2 p, int tapCount = 1) {
    static int id = 1;
    ++id;
    auto& touches = director().getTouchDispatcher();
    touches.handleTouches(engine::TouchPhase::Began, {{id, p.x, p.y, tapCount}});
    touches.handleTouches(engine::TouchPhase::Ended, {{id, p.x, p.y, tapCount}});
  }

  // Puts a screen on at once, without a fade.
  void show(engine::NodePtr screen) {
    director().replaceScene(std::move(screen));
    director().applyPendingSceneChanges();
  }

  // The screen on show, or the one a running transition leads to.
  engine::Node* shown() {
    engine::Node* scene = director().getRunningScene().get();
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) return t->getInScene().get();
    return scene;
  }
  template <class T>
  T* shownAs() {
    return dynamic_cast<T*>(shown());
  }
  std::string shownName() { return director().runningSceneClassName(); }
  engine::TransitionScene* transition() {
    return dynamic_cast<engine::TransitionScene*>(director().getRunningScene().get());
  }

  // Analytics events so far, by name.
  std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& c : services::ServiceRecorder::shared().calls("analytics"))
      if (c.call == "logEvent") names.push_back(c.args.value("name", ""));
    return names;
  }
  int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  int callsOf(const std::string& service, const std::string& call) {
    int n = 0;
    for (const auto& c : services::ServiceRecorder::shared().calls(service))
      if (c.call == call) ++n;
    return n;
  }

  // The picture file a sprite shows ("" for none).
  static std::string pictureOf(const engine::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "";
    return std::filesystem::path(sprite->getTexture()->getSource()).filename().string();
  }

  // The play screen is a stand-in unless a test says otherwise.
  PlayStandIn* shownPlay() { return shownAs<PlayStandIn>(); }

  std::unique_ptr<AppDelegate> delegate;
  std::unique_ptr<NavigatorStandIn> navigator;
};
