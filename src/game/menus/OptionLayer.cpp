/*
 * Builds a settings screen with two volume sliders, a reset button and a back button. Sliders and
 * buttons are children of the layer, while the pictures are kept in a list that draw places and
 * visits itself. A slider's message changes the live volume in SoundManager and clips the coloured
 * bar; the end of the touch copies that live volume into AppSettings. Reset empties the scores
 * only after a question is answered with yes, and back leaves for the title once.
 */
#include "menus/OptionLayer.h"

#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "kit/AppSettings.h"
#include "kit/CCSlider.h"
#include "kit/CCSliderThumb.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "kit/ScoreManager.h"
#include "kit/SoundManager.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "shell/AppDelegate.h"
#include "shell/Navigator.h"

namespace {
// The delegate's localized picture names; the names themselves without one.
std::string localizedFile(const std::string& name) {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app ? app->getLocalizeString(name) : name;
}
// For the names without a file extension, which init passes on to getTextureWithName.
std::string localizedName(const std::string& name) {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  return app ? app->getLocalizeString1(name) : name;
}
}  // namespace

void OptionLayer::init() {
  // The two buttons' frames live in the screen's own atlas.
  if (!engine::SpriteFrameCache::sharedSpriteFrameCache().addSpriteFramesWithFile(kFramesFile))
    platform::logError("options: the button frames of \"" + std::string(kFramesFile) + "\" are missing");

  const std::string resetFrame = localizedFile("resetbutton.png");
  auto reset = GrowButton::buttonWithSpriteFrame(resetFrame, resetFrame,
                                                 [this](engine::MenuItem* item) { actionReset(item); });
  reset->setPosition(MenuScreen::pickPoint({240, 70}, {512, 140}));
  resetButton_ = reset.get();
  addChild(reset);

  auto back = GrowButton::buttonWithSpriteFrame("backbutton.png", "backbutton.png",
                                                [this](engine::MenuItem* item) { actionBack(item); });
  back->setPosition(MenuScreen::pickPoint({50, 280}, {100, 640}));
  backButton_ = back.get();
  addChild(back);

  // Each slider runs its action while it is made, so both stored volumes are in force before init
  // ends.
  createSFXSlider();
  createMusicSlider();

  auto& res = ResourceManager::sharedResourceManager();
  // The order of these calls is the drawing order: the background goes first, or it would cover
  // the texts and the slider tracks.
  addPicture(engine::Sprite::create(MenuScreen::pick("option_back.png", "option_back-iPad.png")), {240, 160},
             {512, 384});
  addPicture(res.getTextureWithName(localizedName("text_option")), {240, 280}, {512, 640});
  addPicture(res.getTextureWithName(localizedName("text_music")), {240, 230}, {512, 460});
  addPicture(res.getTextureWithName(localizedName("text_sound")), {240, 160}, {512, 320});
  addPicture(res.getTextureWithName("option_vol_back"), {240, 200}, {512, 400});
  addPicture(res.getTextureWithName("option_vol_back"), {240, 130}, {512, 260});
}

void OptionLayer::addPicture(std::shared_ptr<engine::Sprite> sprite, engine::Vec2 phone, engine::Vec2 pad) {
  // A missing picture is left out of the list, so draw can use every entry without a null test.
  if (!sprite) return;
  const engine::Vec2 at = MenuScreen::pickPoint(phone, pad);
  sprite->setPosition(at);
  pictures_.push_back({std::move(sprite), at});
}

namespace {
// What differs between the two sliders. The tag matters beyond creation: showVolume and the two
// slider getters find the slider by it.
struct SliderLook {
  engine::Vec2 phone, pad;
  std::string thumb, bar;
  int tag;
  float value;
};

std::shared_ptr<CCSlider> makeSlider(engine::Layer& layer, const SliderLook& look,
                                     std::function<void(engine::Node*)> action, std::function<void()> end) {
  // Passed without std::move because action is called once more below.
  auto slider = CCSlider::sliderWithTarget(action);
  slider->setPosition(MenuScreen::pickPoint(look.phone, look.pad));
  slider->setLiveDragging(true);
  // Two sprites of the same picture, one for each state of the thumb, so it looks the same pressed
  // or not.
  auto selected = engine::Sprite::create(look.thumb);
  auto normal = engine::Sprite::create(look.thumb);
  CCSliderThumb* thumb = slider->thumb();
  thumb->setSelectedImage(selected);
  thumb->setNormalImage(normal);
  thumb->setContentSize(selected->getContentSize());
  slider->setBarImage(engine::Sprite::create(look.bar));
  // The slider must be a child with its tag, and have its bar image, before action runs:
  // showVolume looks it up by tag and returns without clipping if either is absent.
  layer.addChild(slider, 0, look.tag);
  slider->setValue(look.value);
  // The stored volume is heard and shown at once.
  action(slider.get());
  // Set last, so giving the slider its first value does not write that value back to AppSettings.
  slider->setTouchEndSelector(std::move(end));
  return slider;
}
}  // namespace

void OptionLayer::createMusicSlider() {
  makeSlider(
      *this,
      {{241, 200},
       {512, 400},
       "slider_red_catch.png",
       "slider_red_bar.png",
       kMusicSliderTag,
       AppSettings::backgroundVolume()},
      [this](engine::Node* s) { musicSliderMessage(s); }, [this] { musicSliderTouchEnd(); });
}

void OptionLayer::createSFXSlider() {
  makeSlider(
      *this,
      {{241, 130},
       {512, 260},
       MenuScreen::pick("slider_blue_catch.png", "slider_blue_catch-hd.png"),
       MenuScreen::pick("slider_blue_bar.png", "slider_blue_bar-hd.png"),
       kSFXSliderTag,
       AppSettings::effectVolume()},
      [this](engine::Node* s) { sfxSliderMessage(s); }, [this] { sfxSliderTouchEnd(); });
}

// Null when no child carries the tag or the child is not a CCSlider.
CCSlider* OptionLayer::musicSlider() const { return dynamic_cast<CCSlider*>(getChildByTag(kMusicSliderTag).get()); }
CCSlider* OptionLayer::sfxSlider() const { return dynamic_cast<CCSlider*>(getChildByTag(kSFXSliderTag).get()); }

void OptionLayer::showVolume(int tag, float value) {
  auto* slider = dynamic_cast<CCSlider*>(getChildByTag(tag).get());
  if (!slider || !slider->barImage()) return;
  // Only the width is scaled: value 0.25 on a bar 200 wide leaves 50 showing at full height.
  const engine::Size bar = slider->barImage()->getContentSize();
  slider->clippingBar({value * bar.width, bar.height});
}

void OptionLayer::musicSliderMessage(engine::Node* sender) {
  const float value = CCSlider::valueOf(sender);
  // Changes what is heard, not what is stored; a drag can send many values, and the setting is
  // written once, at the end of the touch.
  SoundManager::sharedSoundManager().setBackgroundVolume(value);
  showVolume(kMusicSliderTag, value);
}

void OptionLayer::sfxSliderMessage(engine::Node* sender) {
  const float value = CCSlider::valueOf(sender);
  SoundManager::sharedSoundManager().setEffectVolume(value);
  showVolume(kSFXSliderTag, value);
}

void OptionLayer::musicSliderTouchEnd() {
  // Read back from SoundManager rather than from the slider, so the stored value is the volume in
  // force.
  AppSettings::setBackgroundVolume(SoundManager::sharedSoundManager().backgroundVolume());
}

void OptionLayer::sfxSliderTouchEnd() {
  AppSettings::setEffectVolume(SoundManager::sharedSoundManager().effectVolume());
}

void OptionLayer::actionReset(engine::MenuItem*) {
  if (leaving_) return;
  auto alert = platform::AlertView::create("", kResetQuestion, "Yes", {"No"});
  // The lambda holds a bare this and the answer may come after the layer has gone; the weak
  // pointer gives the alert a means to tell.
  alert->setDelegate([this](platform::AlertView& a, int index) { alertView(a, index); }, weak_from_this());
  alert->show();
}

void OptionLayer::alertView(platform::AlertView&, int buttonIndex) {
  // Index 0 is the first title, "Yes"; any other answer leaves the scores as they are.
  if (buttonIndex != 0) return;
  // The settings store keeps no per-world flag to clear: the reset empties the score lists.
  ScoreManager::sharedScoreManager().resetScore();
}

void OptionLayer::actionBack(engine::MenuItem*) {
  if (leaving_) return;
  leaving_ = true;
  // Unlike the other menus, nothing is dropped from the caches here.
  Navigator::shared().go({.to = Navigator::Screen::Title, .purge = false});
}

void OptionLayer::draw(engine::RenderDevice& device) {
  for (const Picture& p : pictures_) {
    // The place is set again on each pass because both slider tracks ask for "option_vol_back":
    // should the two entries share one sprite, it still shows at both places, at y = 200 and then
    // y = 130 on the phone.
    p.sprite->setPosition(p.at);
    p.sprite->visit(device);
  }
}
