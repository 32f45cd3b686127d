#pragma once
// A launched headless game with a stand-in play layer on show: an overlay is
// added over it as the play layer would, and the tests tap its buttons and
// tick the director.
#include <functional>
#include <memory>

#include "engine/Layer.h"
#include "kit/GrowButton.h"
#include "menus_fixture.h"
#include "shell/RootViewController.h"

class OverlaysFixture : public MenusFixture {
 public:
  void SetUp() override {
    MenusFixture::SetUp();
    launch();
    host = engine::Layer::create();
    show(host);
  }

  // Adds `overlay` over the stand-in play layer at z 2 (its entry runs at
  // once) and closes the interstitial that came up with it.
  template <class T>
  T* addOverlay(const std::shared_ptr<T>& overlay) {
    host->addChild(overlay, 2);
    platform::MainQueue::drain();
    return overlay.get();
  }

  // A tap on the middle of a button.
  void press(GrowButton* button) {
    ASSERT_NE(button, nullptr);
    tap(button->convertToWorldSpace({0, 0}));
  }

  RootViewController& root() { return *delegate->viewController; }

  // Ticks until `done` holds (at most `limit` ticks); answers the ticks run.
  int tickUntil(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }

  std::shared_ptr<engine::Layer> host;
};
