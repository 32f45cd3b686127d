/*
 * Turns a requested move into a running scene. make() only builds the node for the named screen,
 * while go() builds it, falls back to the title when that fails, runs the caller's callback,
 * purges caches if asked and hands the node to the director. A play screen also depends on the
 * world and level kept statically by GameLayer, which have to be set before its node is made.
 */
#include "road/ScreenNavigator.h"

#include <string>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/NewDesignLayer.h"
#include "menus/OptionLayer.h"
#include "menus/StageLayer.h"
#include "menus/StoreLayer.h"
#include "menus/TitleLayer.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "play/GameLayer.h"

namespace {
// The stage and level go in before node(), so the layer is built for this run. A null result
// passes up through make() and lets go() choose the title.
engine::NodePtr makePlay(const Navigator::Run& run) {
  GameLayer::setStageAndLevel(run.world, run.level);
  auto layer = GameLayer::node();
  if (!layer) return nullptr;
  layer->setMGameType(run.gameType);
  if (run.multiplayer) layer->setIsMultiplayer(true);
  return layer;
}

void purgeUnusedCaches() {
  engine::TextureCache::sharedTextureCache().removeUnusedTextures();
  engine::SpriteFrameCache::sharedSpriteFrameCache().removeUnusedSpriteFrames();
}

void bringIn(engine::NodePtr next, float fadeSeconds) {
  auto& director = engine::Director::sharedDirector();
  if (fadeSeconds > 0) director.replaceScene(engine::TransitionFade::create(fadeSeconds, std::move(next)));
  else director.replaceScene(std::move(next));
}
}  // namespace

engine::NodePtr ScreenNavigator::make(const Move& move) {
  switch (move.to) {
    case Screen::Title: return TitleLayer::node();
    case Screen::WorldSelection:
      if (move.storedWorld) StageLayer::getCurStage();
      return StageLayer::node();
    case Screen::LevelSelection: return LevelLayer::node();
    case Screen::Help: return HelpLayer::node();
    case Screen::Options: return OptionLayer::node();
    case Screen::Store: return StoreLayer::node();
    case Screen::Play: return makePlay(move.run);
  }
  // Reached when move.to matches no case; go() treats it like any screen that failed to build.
  return nullptr;
}

bool ScreenNavigator::go(const Move& move) {
  engine::NodePtr next = make(move);
  if (!next) {
    const std::string what = move.to == Screen::Play ? "world " + std::to_string(move.run.world) + " level " +
                                                           std::to_string(move.run.level)
                                                     : std::string(nameOf(move.to));
    // Building the title again would be no fallback, so this ends before onBuilt and the current
    // scene stays.
    if (move.to == Screen::Title) {
      platform::logError("navigator: the title could not be built; staying on this screen");
      return false;
    }
    // A broken level file must not leave the player on a screen that no
    // longer takes input: the title takes over.
    platform::logError("navigator: " + what + " could not be built; going to the title instead");
    next = TitleLayer::node();
    if (!next) return false;
  }
  // Also runs when the title has replaced the requested screen, so neither this callback nor a
  // true result proves that the requested one was built.
  if (move.onBuilt) move.onBuilt();
  // The new node already exists and the old scene has not been replaced yet, so textures that
  // either still holds count as used.
  if (move.purge) purgeUnusedCaches();
  bringIn(std::move(next), move.fadeSeconds);
  return true;
}

engine::NodePtr ScreenNavigator::firstScene() { return TitleLayer::node(); }

engine::NodePtr ScreenNavigator::makeInvitation(InvitationClose onClose) {
  auto invitation = NewDesignLayer::node();
  invitation->setOnClose(std::move(onClose));
  return invitation;
}

// Sets the same static choice as makePlay(); a later move to Play overwrites it with its own run.
void ScreenNavigator::chooseRun(int world, int level) { GameLayer::setStageAndLevel(world, level); }

void ScreenNavigator::addLoadingPicture(engine::Node& layer, engine::Vec2 phone, engine::Vec2 pad, int z) {
  const bool isPad = platform::Device::current().isPad();
  auto loading = engine::Sprite::create(isPad ? "loading-iPad.png" : "loading.png");
  loading->setPosition(isPad ? pad : phone);
  layer.addChild(loading, z);
}

ScreenNavigator& ScreenNavigator::installShared() {
  // Built on the first call and kept until exit, so the installed pointer stays valid; further
  // calls install the same object again.
  static ScreenNavigator navigator;
  Navigator::install(&navigator);
  return navigator;
}
