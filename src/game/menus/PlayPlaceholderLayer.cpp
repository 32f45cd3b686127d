/*
 * Shows a plain coloured screen with one centred line naming the requested run, and reports the
 * same run as JSON. Callers go through node(), because the constructor only stores the four values
 * and build() adds the children.
 */
#include "menus/PlayPlaceholderLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "menus/MenuScreen.h"

std::shared_ptr<PlayPlaceholderLayer> PlayPlaceholderLayer::node(int world, int level, int gameType,
                                                                 bool multiplayer) {
  auto layer = std::make_shared<PlayPlaceholderLayer>(world, level, gameType, multiplayer);
  layer->build();
  return layer;
}

PlayPlaceholderLayer::PlayPlaceholderLayer(int world, int level, int gameType, bool multiplayer)
    : world_(world), level_(level), gameType_(gameType), multiplayer_(multiplayer) {}

void PlayPlaceholderLayer::build() {
  engine::Size win = engine::Director::sharedDirector().getWinSize();
  addChild(engine::LayerColor::create({30, 60, 30, 255}, win.width, win.height), 0);
  // World 2, level 5 in a tournament reads "World 2 - Level 5 (tournament)". The game type is not
  // drawn; it appears only in report().
  std::string text = "World " + std::to_string(world_) + " - Level " + std::to_string(level_);
  if (multiplayer_) text += " (tournament)";
  auto label = engine::LabelTTF::create(text, "Arial Rounded MT Bold", MenuScreen::pickValue(24.0f, 48.0f));
  label->setPosition(win.width / 2, win.height / 2);
  addChild(label, 1);
}

void PlayPlaceholderLayer::report(nlohmann::json& out) const {
  out["world"] = world_;
  out["level"] = level_;
  out["gameType"] = gameType_;
  out["multiplayer"] = multiplayer_;
}
