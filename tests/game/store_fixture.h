#pragma once
// A launched headless game with helpers for the store: open it as the
// running screen, tap nodes by their middle, read alerts and achievements.
#include <memory>
#include <string>
#include <vector>

#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "menus/StoreLayer.h"
#include "menus_fixture.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"

class StoreFixture : public MenusFixture {
 public:
  void SetUp() override {
    MenusFixture::SetUp();
    launch();
  }

  // The store as the running screen, entered and ticked once.
  StoreLayer* openStore() {
    show(StoreLayer::node());
    tick();
    return shownAs<StoreLayer>();
  }

  // A finger down and up on the middle of a node.
  void tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // A grow button's middle is its own position (the item is centred on it).
  void press(const GrowButton* button) {
    ASSERT_NE(button, nullptr);
    tap(button->convertToWorldSpace({0, 0}));
  }

  std::string alertMessage() {
    auto alert = platform::AlertCenter::shared().visibleAlert();
    return alert ? alert->message() : std::string("<no alert>");
  }

  std::vector<std::string> achievements() {
    std::vector<std::string> ids;
    for (const auto& c : services::ServiceRecorder::shared().calls("gameCenter"))
      if (c.call == "reportAchievement") ids.push_back(c.args.value("identifier", ""));
    return ids;
  }

  std::vector<std::string> interstitialLocations() {
    std::vector<std::string> out;
    for (const auto& c : services::ServiceRecorder::shared().calls("interstitialAds"))
      if (c.call == "showInterstitial") out.push_back(c.args.value("location", ""));
    return out;
  }
};
