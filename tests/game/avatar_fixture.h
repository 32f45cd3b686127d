#pragma once
// The avatar tab on its own as the running scene of a launched headless
// game, with the tab's button spots and helpers to read its pieces.
#include <string>

#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "menus/StoreSubAvatarLayer.h"
#include "menus_fixture.h"
#include "platform/AlertView.h"
#include "play/GameLayer.h"

class AvatarFixture : public MenusFixture {
 public:
  using Tab = StoreSubAvatarLayer;

  // Launches on `profile` and shows a fresh avatar tab.
  Tab* openTab(platform::DeviceProfile profile = platform::DeviceProfile::IPad) {
    platform::Device::current().setProfile(profile);
    if (!delegate) launch();
    show(StoreSubAvatarLayer::node());
    platform::MainQueue::drain();
    return shownAs<Tab>();
  }

  bool pad() const { return platform::Device::current().profile() == platform::DeviceProfile::IPad; }
  engine::Vec2 at(engine::Vec2 phone, engine::Vec2 ipad) const { return pad() ? ipad : phone; }

  // Spots of the buttons (the category buttons hang from their top-left corner).
  engine::Vec2 categorySpot(int category) const {
    const engine::Vec2 phone[] = {{128, 307}, {190, 307}, {252, 307}, {314, 307}, {376, 307}};
    const engine::Vec2 ipad[] = {{272, 737}, {406, 737}, {538, 737}, {669, 737}, {802, 737}};
    engine::Vec2 corner = pad() ? ipad[category] : phone[category];
    return {corner.x + 12, corner.y - 12};
  }
  engine::Vec2 leftSpot() const { return at({150, 162}, {319, 390}); }
  engine::Vec2 rightSpot() const { return at({424, 162}, {910, 390}); }
  engine::Vec2 buySpot() const { return at({290, 38}, {618, 92}); }  // the equip button's too
  engine::Vec2 shareSpot() const { return at({293, 40}, {632, 105}); }
  engine::Vec2 clearSpot() const { return at({421, 30}, {900, 70}); }
  engine::Vec2 changeNameSpot() const { return at({165, 30}, {360, 70}); }

  // Opens a category with its button, and lets a slide finish.
  void openCategory(int category) { tap(categorySpot(category)); }
  void slide() { tick(20); }

  // Where the tables put a piece on the preview.
  engine::Vec2 tablePoint(int row, int item) const {
    ResourceManager& rm = ResourceManager::sharedResourceManager();
    return pad() ? rm.returnHDItemPosition(row, item) : rm.returnItemPosition(row, item);
  }

  static bool shown(const engine::Node* n) { return n && n->getVisible(); }

  // The alert on screen, or null.
  static std::shared_ptr<platform::AlertView> alert() { return platform::AlertCenter::shared().visibleAlert(); }
};
