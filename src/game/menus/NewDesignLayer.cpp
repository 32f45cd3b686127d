/*
 * Builds a pop-up from two stacked pictures and two buttons, each with a handler that ends it. Yes
 * sets leaving_, records the answer and moves to the store. Close hands the layer to the callback
 * given with setOnClose, and removes the layer itself only when there is no callback or it returns
 * false. Once yes has been pressed, leaving_ makes both handlers do nothing.
 */
#include "menus/NewDesignLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "menus/MenuScreen.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/Navigator.h"

NewDesignLayer::NewDesignLayer() = default;

void NewDesignLayer::init() {
  const engine::Vec2 centre = MenuScreen::pickPoint({240, 160}, {512, 384});
  auto bg = engine::Sprite::create(MenuScreen::pick("BgMain.png", "BgMain-iPad.jpg"));
  bg->setPosition(centre);
  bgSprite = bg.get();
  addChild(bg, 0);

  auto over = engine::Sprite::create(MenuScreen::pick("newBg.png", "newBg-iPad.png"));
  over->setPosition(centre);
  overSprite = over.get();
  addChild(over, 0);

  auto yes = GrowButton::buttonWithSprite(MenuScreen::pick("btnYes_on.png", "btnYes_on-iPad.png"),
                                          MenuScreen::pick("btnYes_off.png", "btnYes_off-iPad.png"),
                                          [this](engine::MenuItem* s) { actionYes(s); });
  yes->setPosition(MenuScreen::pickPoint({240, 35}, {512, 84}));
  btnYes = yes.get();
  addChild(yes, 0);

  auto close = GrowButton::buttonWithSprite(MenuScreen::pick("btClose_on.png", "btClose_on-iPad.png"),
                                            MenuScreen::pick("btClose_off.png", "btClose_off-iPad.png"),
                                            [this](engine::MenuItem* s) { actionBack(s); });
  close->setPosition(MenuScreen::pickPoint({456, 297}, {980, 720}));
  btnClose = close.get();
  addChild(close, 0);
}

void NewDesignLayer::report(nlohmann::json& out) const { out["leaving"] = leaving_; }

void NewDesignLayer::actionYes(engine::MenuItem*) {
  if (leaving_) return;
  leaving_ = true;
  // Recorded before the navigator is asked to leave, so the store opens with the answer already
  // set.
  AppSettings::setStateNewState(true);
  services::Analytics::shared().logEvent("storePressed");
  Navigator::shared().go({.to = Navigator::Screen::Store});
}

void NewDesignLayer::actionBack(engine::MenuItem*) {
  if (leaving_) return;
  // Removal may release the tree's hold on this layer; without this reference the layer, and
  // onClose_ with it, could be destroyed while the callback is still running.
  auto self = sharedFromThis();  // alive until this handler returns
  // The overlay that shows this pop-up closes it.
  if (onClose_ && onClose_(*this)) return;
  platform::logWarning("store invitation: no game-over overlay shows it; closing it alone");
  removeFromParentAndCleanup(true);
}
