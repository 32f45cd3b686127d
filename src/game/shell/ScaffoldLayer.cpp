/*
 * Provides the first scene's node, a layer of backdrop, picture, two labels and a button, placed
 * by fractions of the window size. node() creates the layer and then builds it, choosing separate
 * images and a larger text label on the iPad. Button presses raise a counter that report() writes
 * out.
 */
#include "shell/ScaffoldLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "platform/Device.h"
#include "shell/FirstScene.h"

engine::NodePtr makeFirstScene() { return ScaffoldLayer::node(); }

std::shared_ptr<ScaffoldLayer> ScaffoldLayer::node() {
  auto layer = std::make_shared<ScaffoldLayer>();
  // Runs after construction, so the layer already has its shared owner when children are added.
  layer->build();
  return layer;
}

ScaffoldLayer::ScaffoldLayer() = default;

void ScaffoldLayer::build() {
  // A second run would add every child again.
  if (built_) return;
  built_ = true;
  engine::Size win = engine::Director::sharedDirector().getWinSize();
  bool pad = platform::Device::current().isPad();

  addChild(engine::LayerColor::create({40, 90, 160, 255}, win.width, win.height), -1);

  auto picture = engine::Sprite::create(pad ? "titleBG-iPad.jpg" : "titleBG.jpg");
  picture->setPosition(win.width / 2, win.height / 2);
  addChild(picture, 0);

  auto label = engine::LabelTTF::create("Quimble", "Arial Rounded MT Bold", pad ? 64.0f : 32.0f);
  // In a 480 by 320 window this is (240, 256).
  label->setPosition(win.width / 2, win.height * 0.8f);
  addChild(label, 1);

  auto bitmap = engine::LabelBMFont::create("Slide and fly", ResourceManager::sharedResourceManager().getShadowFontName());
  // The scene goes on without this label when none could be made.
  if (bitmap) {
    bitmap->setPosition(win.width / 2, win.height * 0.65f);
    addChild(bitmap, 1);
  }

  auto button = GrowButton::buttonWithSprite(pad ? "titleBtStore_off-iPad.png" : "titleBtStore_off.png",
                                             pad ? "titleBtStore_on-iPad.png" : "titleBtStore_on.png",
                                             [this](engine::MenuItem*) { ++presses_; });
  button->setPosition(win.width / 2, win.height * 0.3f);
  addChild(button, 2);
}

void ScaffoldLayer::report(nlohmann::json& out) const { out["buttonPresses"] = presses_; }
