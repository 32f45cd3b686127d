#pragma once
// The button of every screen: a menu holding one image item that grows with
// a springy animation while a finger is on it, and on release plays a click
// and sends its action.
#include <memory>
#include <string>

#include "engine/Menu.h"
#include "engine/MenuItem.h"

namespace engine {
class LabelBMFont;
}

class GrowButton : public engine::Menu {
 public:
  using Callback = engine::MenuItem::Callback;

  // buttonWithSprite:selectImage:target:selector: — the callback gets the item.
  static std::shared_ptr<GrowButton> buttonWithSprite(const std::string& normalImage, const std::string& selectImage,
                                                      Callback callback);
  // buttonWithSpriteFrame:selectframeName:target:selector:
  static std::shared_ptr<GrowButton> buttonWithSpriteFrame(const std::string& frameName,
                                                           const std::string& selectFrameName, Callback callback);

  explicit GrowButton(std::shared_ptr<engine::MenuItem> item);
  std::string className() const override { return "GrowButton"; }

  engine::MenuItem* itemForTouch(engine::Touch& touch) override;
  bool touchBegan(engine::Touch& touch) override;
  void touchMoved(engine::Touch& touch) override;
  void touchEnded(engine::Touch& touch) override;
  void touchCancelled(engine::Touch& touch) override;

  static void animateFocusMenuItem(engine::MenuItem* item);
  static void animateFocusLoseMenuItem(engine::MenuItem* item);

  // The single item.
  engine::MenuItem* item() const;

 protected:
  // GrowTextButton plays no click.
  virtual bool playsClick() const { return true; }
};

// A grow button with a bitmap-font title on its item and no click.
class GrowTextButton : public GrowButton {
 public:
  // buttonWithSprite:normalImage:selectImage:target:selector:
  static std::shared_ptr<GrowTextButton> buttonWithSprite(const std::string& title, const std::string& normalImage,
                                                          const std::string& selectImage, Callback callback);
  // buttonWithSpriteFrame:normalframeName:selectframeName:target:selector:centerText:
  static std::shared_ptr<GrowTextButton> buttonWithSpriteFrame(const std::string& title, const std::string& normalFrame,
                                                               const std::string& selectFrame, Callback callback,
                                                               bool centerText);
  using GrowButton::GrowButton;
  ~GrowTextButton() override { titleLabel.reset(); }
  std::string className() const override { return "GrowTextButton"; }
  void setString(const std::string& text);

  std::shared_ptr<engine::LabelBMFont> titleLabel;

 protected:
  bool playsClick() const override { return false; }
};
