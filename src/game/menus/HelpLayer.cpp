/*
 * Shows one full-screen picture with a second laid over it, and picks its way out only when it is
 * closed. If the app delegate says the help came from the title, it returns there and drops both
 * pictures in the navigator's onBuilt callback; otherwise it puts up a loading picture, waits, and
 * starts the stage held in two file-wide variables. Those outlive the layer, so setStage has to
 * run before the play road is taken. The first close sets leaving_, and later ones do nothing.
 */
#include "menus/HelpLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "kit/SoundManager.h"
#include "menus/MenuScreen.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"

namespace {
int g_world = 0;  // what closing the screen starts on the first-game road
int g_level = 0;
}  // namespace

void HelpLayer::setStage(int world, int level) {
  g_world = world;
  g_level = level;
}

int HelpLayer::stageToStart() { return g_world; }

int HelpLayer::levelToStart() { return g_level; }

HelpLayer::HelpLayer() = default;

void HelpLayer::init() {
  SoundManager::sharedSoundManager().playBackgroundMusic(MenuScreen::kMusicTrack);
  setIsTouchEnabled(true);

  const engine::Vec2 centre = MenuScreen::pickPoint({240, 160}, {512, 384});
  auto picture = engine::Sprite::create(MenuScreen::pick("bg_help.png", "bg_help-iPad.jpg"));
  picture->setPosition(centre);
  bg = picture.get();
  addChild(picture, 0);
  auto over = engine::Sprite::create(MenuScreen::pick("bg_help_over.png", "bg_help_over-iPad.png"));
  over->setPosition(centre);
  bgOverWrite = over.get();
  addChild(over, 0);

  auto close = GrowButton::buttonWithSprite(MenuScreen::pick("btnClose_help_on.png", "btnClose_help_on-iPad.png"),
                                            MenuScreen::pick("btnClose_help_off.png", "btnClose_help_off-iPad.png"),
                                            [this](engine::MenuItem*) { actionBack(); });
  close->setPosition(MenuScreen::pickPoint({456, 297}, {980, 720}));
  addChild(close, 0);
}

void HelpLayer::onExit() {
  engine::Layer::onExit();
  unscheduleUpdate();
}

void HelpLayer::report(nlohmann::json& out) const {
  out["world"] = g_world;
  out["level"] = g_level;
  out["leaving"] = leaving_;
}

void HelpLayer::touchesBegan(const std::vector<engine::Touch*>& touches) {
  if (!touches.empty()) actionBack();
}

void HelpLayer::actionBack() {
  // One close only: a second touch during the loading delay or the fade
  // would queue another scene change and drop the pictures twice.
  if (leaving_) return;
  leaving_ = true;
  setIsTouchEnabled(false);
  // With no delegate there is no flag to read, and the play road is taken.
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (app && app->fFromTitleForHelp) {
    Navigator::shared().go({.to = Navigator::Screen::Title, .onBuilt = [this, app] {
                              removeSceneCache();
                              // Cleared after use; left set, it would send a help screen opened
                              // before the first game back to the title.
                              app->fFromTitleForHelp = false;
                            }});
    return;
  }
  // The change of screen waits kLoadingSeconds (0.2 s), so this picture can be drawn first.
  Navigator::shared().addLoadingPicture(*this, {240, 160}, {512, 384}, 100);
  scheduleOnce(
      "onActionPlay", [this](float) { onActionPlay(); }, MenuScreen::kLoadingSeconds);
}

void HelpLayer::onActionPlay() {
  // The world goes in twice: world 2, level 5 gives {2, 5, 2, false}.
  Navigator::shared().go({.to = Navigator::Screen::Play, .run = {g_world, g_level, g_world, false}});
}

void HelpLayer::removeSceneCache() {
  auto& resources = ResourceManager::sharedResourceManager();
  resources.removeSprite(bg);
  bg = nullptr;
  resources.removeSprite(bgOverWrite);
  bgOverWrite = nullptr;
}
