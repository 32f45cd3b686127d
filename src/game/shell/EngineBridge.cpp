/*
 * Routes ticks, drawing, touches and keys to whichever side is active. Ticks, frames and touches
 * ask playingFilm() anew each time, so control passes from the film to the director without any
 * switching call. Keys and text go to the alert on screen and are dropped when there is none.
 */
#include "shell/EngineBridge.h"

#include "engine/AlertOverlay.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/RenderDevice.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "shell/Globals.h"
#include "shell/IntroMovieScreen.h"

namespace {
// The intro film's screen while it plays, else nullptr.
IntroMovieScreen* playingFilm() { return g_bVideoPlay ? IntroMovieScreen::onScreen() : nullptr; }

void drawFrame(engine::RenderDevice& device) {
  if (auto* film = playingFilm()) film->draw(device);
  else engine::Director::sharedDirector().drawScene(device);
}
}  // namespace

EngineBridge::EngineBridge(engine::GLView* view) : view_(view) {
  // During the film a touch anywhere is the skip button: it skips when it ends.
  touches_.setCapture([](engine::TouchPhase phase, const std::vector<engine::TouchPoint>&) {
    // Returning false leaves the touch to the engine's usual handling; returning true claims it,
    // so while the film plays the scene beneath gets no phase of it.
    auto* film = playingFilm();
    if (!film) return false;
    if (phase == engine::TouchPhase::Ended) film->onSkip(nullptr);
    return true;
  });
}

void EngineBridge::tick() {
  if (auto* film = playingFilm()) film->tick(engine::kTickSeconds);
  else engine::Director::sharedDirector().tick();
}

void EngineBridge::draw() {
  if (view_) view_->beginFrame();
  drawFrame(engine::renderDevice());
  if (view_) view_->swapBuffers();
}

bool EngineBridge::isAnimating() const {
  // The director's animation is stopped during the film, so the film has to count as animating in
  // its own right.
  return playingFilm() != nullptr || engine::Director::sharedDirector().isAnimating();
}

void EngineBridge::keyPressed(const std::string& name) {
  auto alert = platform::AlertCenter::shared().visibleAlert();
  if (!alert) return;
  if (name == "backspace") {
    if (auto overlay = engine::AlertOverlay::current()) overlay->deleteBackward();
    return;
  }
  // Return presses the last button (the confirming one), escape the cancel button.
  if (name == "return" && alert->numberOfButtons() > 0) {
    // Buttons are numbered from 0: with two buttons, return presses index 1. The count is tested
    // first, as an alert without buttons would give index -1.
    platform::AlertCenter::shared().pressButton(alert->numberOfButtons() - 1);
  } else if (name == "escape" && alert->cancelButtonIndex() >= 0) {
    platform::AlertCenter::shared().pressButton(alert->cancelButtonIndex());
  }
}

void EngineBridge::textInput(const std::string& text) {
  if (auto overlay = engine::AlertOverlay::current()) overlay->insertText(text);
}

bool EngineBridge::screenshot(const std::string& path) {
  if (!view_) {
    platform::logError("no frames to take a screenshot of (no GL view): " + path);
    return false;
  }
  // The frame is drawn but not swapped, so taking a screenshot does not present an extra frame.
  view_->beginFrame();
  drawFrame(engine::renderDevice());
  return view_->saveScreenshotPNG(path);
}
