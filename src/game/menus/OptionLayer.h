#pragma once
// The options screen: music and effects volume sliders (heard while
// dragging, stored when the finger lifts), a reset of the local score
// lists after a confirmation, and a back button to the title. Nothing in
// the game opens it.
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "kit/ScreenFactory.h"

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine
namespace platform {
class AlertView;
}
class CCSlider;
class GrowButton;

class OptionLayer : public engine::Layer, public ScreenFactory<OptionLayer> {
 public:
  static constexpr int kMusicSliderTag = 100;
  static constexpr int kSFXSliderTag = 101;
  static constexpr const char* kFramesFile = "option_frames.plist";
  static constexpr const char* kResetQuestion = "Are you sure you want to reset the game?";

  std::string className() const override { return "OptionLayer"; }

  void createMusicSlider();
  void createSFXSlider();
  // Slider actions (the slider or its thumb): the volume is heard, not stored.
  void musicSliderMessage(engine::Node* sender);
  void sfxSliderMessage(engine::Node* sender);
  // When a drag ends: the sound manager's volume is stored.
  void musicSliderTouchEnd();
  void sfxSliderTouchEnd();
  void actionReset(engine::MenuItem* sender);
  // alertView:clickedButtonAtIndex: — "Yes" (0) empties the score lists.
  void alertView(platform::AlertView& alert, int buttonIndex);
  void actionBack(engine::MenuItem* sender);

  // The background and the text pictures, under the children.
  void draw(engine::RenderDevice& device) override;

  CCSlider* musicSlider() const;
  CCSlider* sfxSlider() const;
  GrowButton* resetButton() const { return resetButton_; }
  GrowButton* backButton() const { return backButton_; }

 private:
  friend class ScreenFactory<OptionLayer>;
  struct Picture {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Vec2 at;
  };
  void init();
  void addPicture(std::shared_ptr<engine::Sprite> sprite, engine::Vec2 phone, engine::Vec2 pad);
  void showVolume(int tag, float value);

  std::vector<Picture> pictures_;
  GrowButton* resetButton_ = nullptr;
  GrowButton* backButton_ = nullptr;
  bool leaving_ = false;
};
