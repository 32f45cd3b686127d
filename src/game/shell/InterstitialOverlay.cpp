/*
 * Draws a cover with a caption over the game while the interstitial service reports something on
 * display, and turns a tap into a close request. Nothing about visibility is stored here: touches
 * and drawing ask the service each time through isShowing, so the layer can stay in the scene and
 * do nothing while idle.
 */
#include "shell/InterstitialOverlay.h"

#include "engine/Director.h"
#include "engine/DrawingPrimitives.h"
#include "engine/LabelTTF.h"
#include "engine/RenderDevice.h"
#include "services/InterstitialAds.h"

InterstitialOverlay::InterstitialOverlay() { setIsTouchEnabled(true); }

bool InterstitialOverlay::isShowing() {
  auto& ads = services::InterstitialAds::shared();
  return ads.displayedInterstitial().has_value() || ads.isMoreAppsDisplayed();
}

void InterstitialOverlay::registerWithTouchDispatcher() {
  engine::Director::sharedDirector().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

// Claims the touch only while something is up; otherwise false lets it go on to the game below.
bool InterstitialOverlay::touchBegan(engine::Touch&) { return isShowing(); }

void InterstitialOverlay::touchEnded(engine::Touch&) {
  auto& ads = services::InterstitialAds::shared();
  // The interstitial comes before the more-games page, as in the caption, so one tap closes the
  // one named on screen.
  if (ads.displayedInterstitial()) ads.closeInterstitial();
  else if (ads.isMoreAppsDisplayed()) ads.closeMoreApps();
}

void InterstitialOverlay::visit(engine::RenderDevice& device) {
  if (!isShowing()) return;
  auto& ads = services::InterstitialAds::shared();
  std::string text = ads.displayedInterstitial() ? "Advertisement (" + *ads.displayedInterstitial() + ") - tap to close"
                                                 : "More games - tap to close";
  engine::Size win = engine::Director::sharedDirector().getWinSize();
  engine::drawSolidRect(device, {0, 0}, {win.width, win.height}, {0.08f, 0.08f, 0.12f, 1});
  device.setColor({1, 1, 1, 1});
  // The label is built again only when the text changes, not on each frame. Its font size follows
  // the window: a height of 320 gives about 13.3.
  if (text != captionText_ || !caption_) {
    captionText_ = text;
    auto label = engine::LabelTTF::create(text, "Arial", win.height / 24);
    label->setPosition(win.width / 2, win.height / 2);
    caption_ = label;
  }
  caption_->visit(device);
}
