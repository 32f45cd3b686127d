/*
 * Shows four upgrades as rows and sells the next level of each. A constant table holds what
 * differs between rows (pictures, positions, settings functions), while parts maps a row number to
 * the layer's own members, so building, drawing and buying are written once for all rows. init
 * reads the stored levels, and the first onEnter builds the children from them. A tap runs buy,
 * which charges through the settings, reads the level back and redraws the row. Row numbers start
 * at 1 and table indexes at 0.
 */
#include "menus/StoreSubUpgradeLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "kit/AppSettings.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Assert.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {
struct RowSpec {
  const char* barPattern;  // level in place of %d
  const char* labelPicture;
  engine::Vec2 barPhone, barPad, labelPhone, labelPad, buttonPhone, buttonPad, pricePhone, pricePad;
  const char* event;
  const char* messageKey;
  // Called by buy with the level wanted, not the present one, and with checkOnly false; a false
  // result is treated as too few coins.
  bool (*purchase)(int level, bool checkOnly);
  int (*storedLevel)();
  // Takes the level to be reached: a row at level 2 shows price(3).
  int (*price)(int level);
};

// Rows 1..4 at index 0..3.
const RowSpec kRows[] = {
    {"silder1_",
     "LabelFlyHighter",
     {123, 244},
     {264, 586},
     {181, 265},
     {387, 638},
     {400, 247},
     {885, 581},
     {413, 239},
     {910, 564},
     "UpgradeBought-Speed",
     "notenoughforspeedlevelup",
     &AppSettings::updateSpeedLevel,
     &AppSettings::speedLevel,
     &AppSettings::needCoinsForSpeedLevel},
    {"silder2_",
     "LabelFlyFaster",
     {123, 174},
     {264, 419},
     {181, 196},
     {387, 470},
     {400, 179},
     {885, 419},
     {413, 171},
     {910, 402},
     "UpgradeBought-Height",
     "notenoughforheightlevelup",
     &AppSettings::updateHeightLevel,
     &AppSettings::heightLevel,
     &AppSettings::needCoinsForHeightLevel},
    {"silder3_",
     "LabelStrongerMagnet",
     {123, 103},
     {264, 248},
     {141, 125},
     {299, 301},
     {400, 108},
     {885, 248},
     {413, 100},
     {910, 231},
     "UpgradeBought-Magnet",
     "notenoughformagnetlevelup",
     &AppSettings::updateMagnetLevel,
     &AppSettings::magnetLevel,
     &AppSettings::needCoinsForMagnetLevel},
    {"silder4_",
     "LabelGetMore",
     {123, 32},
     {264, 76},
     {158, 52},
     {336, 127},
     {400, 34},
     {885, 70},
     {413, 26},
     {910, 53},
     "UpgradeBought-Coins",
     "notenoughforcoinslevelup",
     &AppSettings::updateCoinsLevel,
     &AppSettings::coinsLevel,
     &AppSettings::needCoinsForCoinsLevel},
};

bool isRow(int row) { return row >= StoreSubUpgradeLayer::kSpeedRow && row <= StoreSubUpgradeLayer::kCoinRow; }
// No range check: row must be 1..4, since row 0 would read before the table. Test isRow first when
// the number comes from outside.
const RowSpec& spec(int row) { return kRows[row - 1]; }

std::string picture(const std::string& stem) { return MenuScreen::pick(stem + ".png", stem + "-iPad.png"); }

// A stored level outside 0..6 never picks a bar that is not there.
int barIndex(int level) { return std::clamp(level, 0, AppSettings::kMaxUpgradeLevel); }
}  // namespace

// References to one row's members, so writing p.level or p.button changes the layer itself. Keep
// it as a local; it must not outlive the layer.
struct StoreSubUpgradeLayer::RowParts {
  int& level;
  std::array<engine::Sprite*, kBarCount>& bars;
  GrowButton*& button;
  engine::LabelTTF*& price;
  engine::Sprite*& label;
};

StoreSubUpgradeLayer::RowParts StoreSubUpgradeLayer::parts(int row) {
  switch (row) {
    case kSpeedRow:
      return {_speedUpgradeLevel, fasterSprite, _speedUpgradeMenu, _labelSpeedUpgrade, speedUpgradeSprite};
    case kHeightRow:
      return {_heightUpgradeLevel, higherSprite, _heightUpgradeMenu, _labelHeightUpgrade, HeightUpgradeSprite};
    case kMagnetRow:
      return {_magnetUpgradeLevel, magnetSprite, _magnetUpgradeMenu, _labelMagnetUpgrade, magnetUpgradeSprite};
    // Any number but the first three rows lands here, so a bad row would quietly act on the coins
    // row. That is why setPropertyOfSprites checks isRow before calling.
    default: return {_coinUpgradeLevel, coinsSprite, _coinUpgradeMenu, _labelCoinUpgrade, coinUpgradeSprite};
  }
}

StoreSubUpgradeLayer::StoreSubUpgradeLayer() = default;

StoreSubUpgradeLayer::~StoreSubUpgradeLayer() {
  // Deletes nothing: the buttons belong to the node tree, and only the raw pointers are cleared.
  _speedUpgradeMenu = _heightUpgradeMenu = _magnetUpgradeMenu = _coinUpgradeMenu = nullptr;
}

// Fills the cached levels before onEnter can build, as build picks the bars and hides finished
// rows from them. After this, buy refreshes the level of the row it sold.
void StoreSubUpgradeLayer::init() {
  _speedUpgradeLevel = AppSettings::speedLevel();
  _heightUpgradeLevel = AppSettings::heightLevel();
  _magnetUpgradeLevel = AppSettings::magnetLevel();
  _coinUpgradeLevel = AppSettings::coinsLevel();
}

void StoreSubUpgradeLayer::onEnter() {
  engine::Layer::onEnter();
  // A layer can enter more than once; a second build would add every child again and lose the
  // pointers to the first set.
  if (built_) return;
  built_ = true;
  build();
}

// Adds the children kind by kind, then settles each row's look in a last pass, which needs the
// bars, button and price already in place.
void StoreSubUpgradeLayer::build() {
  const float scale = MenuScreen::pickValue(0.8f, 1.0f);
  for (int row = kSpeedRow; row <= kCoinRow; ++row) {
    const RowSpec& s = spec(row);
    RowParts p = parts(row);
    // All seven bars of a row are made at the same spot; barView later leaves one of them visible.
    for (int level = 0; level < kBarCount; ++level) {
      // The level is appended to the stem: "silder1_" and 3 give silder1_3.png, or
      // silder1_3-iPad.png on the pad.
      auto bar = engine::Sprite::create(picture(s.barPattern + std::to_string(level)));
      bar->setPosition(MenuScreen::pickPoint(s.barPhone, s.barPad));
      bar->setScale(scale);
      bar->setAnchorPoint({0, 1});
      p.bars[static_cast<size_t>(level)] = bar.get();
      addChild(bar, 0);
    }
  }
  // In row order, read as actions[row - 1]; a swap would make a button buy another row's upgrade.
  const engine::MenuItem::Callback actions[] = {
      [this](engine::MenuItem* s) { actionSpeedUpgrade(s); }, [this](engine::MenuItem* s) { actionHeightUpgrade(s); },
      [this](engine::MenuItem* s) { actionMagnetUpgrade(s); }, [this](engine::MenuItem* s) { actionCoinUpgrade(s); }};
  for (int row = kSpeedRow; row <= kCoinRow; ++row) {
    const RowSpec& s = spec(row);
    auto button = GrowButton::buttonWithSprite(picture("btUpgrade_on"), picture("btUpgrade_off"), actions[row - 1]);
    button->setPosition(MenuScreen::pickPoint(s.buttonPhone, s.buttonPad));
    parts(row).button = button.get();
    addChild(button, 0);
    // setTouchState may have been called before the buttons existed; touchState_ carries that
    // choice over to them.
    button->setIsTouchEnabled(touchState_);
  }
  for (int row = kSpeedRow; row <= kCoinRow; ++row) {
    const RowSpec& s = spec(row);
    auto label = engine::Sprite::create(picture(s.labelPicture));
    label->setPosition(MenuScreen::pickPoint(s.labelPhone, s.labelPad));
    label->setScale(scale);
    label->setAnchorPoint({0, 1});
    parts(row).label = label.get();
    addChild(label, 0);
  }
  for (int row = kSpeedRow; row <= kCoinRow; ++row) {
    const RowSpec& s = spec(row);
    // "11" is only a placeholder: the barView call at the end of build sets the real price or
    // leaves the label hidden.
    auto price = engine::LabelTTF::create("11", "Sphericals", MenuScreen::pickValue(16, 35));
    price->setPosition(MenuScreen::pickPoint(s.pricePhone, s.pricePad));
    price->setColor(MenuScreen::kInkOnPale);  // on the button's light price window
    parts(row).price = price.get();
    addChild(price, 0);
  }
  for (int row = kSpeedRow; row <= kCoinRow; ++row) {
    RowParts p = parts(row);
    // Buttons and prices start visible, so a row that was already at the top when the tab was
    // built must be hidden here; buy does it only for a new purchase.
    if (p.level >= AppSettings::kMaxUpgradeLevel) {
      p.button->setVisible(false);
      p.price->setVisible(false);
    }
    barView(row);
  }
}

void StoreSubUpgradeLayer::report(nlohmann::json& out) const {
  // Ordered as rows 1..4, from the cached levels and not a fresh read of the settings.
  out["levels"] = {_speedUpgradeLevel, _heightUpgradeLevel, _magnetUpgradeLevel, _coinUpgradeLevel};
}

int StoreSubUpgradeLayer::levelOfRow(int row) const {
  switch (row) {
    case kSpeedRow: return _speedUpgradeLevel;
    case kHeightRow: return _heightUpgradeLevel;
    case kMagnetRow: return _magnetUpgradeLevel;
    case kCoinRow: return _coinUpgradeLevel;
    default: return 0;
  }
}

// --- bars and prices ---

void StoreSubUpgradeLayer::barView(int row) {
  // Hides all the bars before showing one, so the old level's picture cannot stay beneath the new
  // one. A stored level of 9 shows bar 6 and one of -1 shows bar 0. Null bars are skipped, as they
  // are null before build and after removeSceneCache.
  RowParts p = parts(row);
  for (engine::Sprite* bar : p.bars)
    if (bar) bar->setVisible(false);
  if (engine::Sprite* bar = p.bars[static_cast<size_t>(barIndex(p.level))]) bar->setVisible(true);
  setPropertyOfSprites(row);
}

void StoreSubUpgradeLayer::setSpeedUpgradeBarView() { barView(kSpeedRow); }
void StoreSubUpgradeLayer::setHeightUpgradeBarView() { barView(kHeightRow); }
void StoreSubUpgradeLayer::setMagnetUpgradeBarView() { barView(kMagnetRow); }
void StoreSubUpgradeLayer::setCoinUpgradeBarView() { barView(kCoinRow); }

void StoreSubUpgradeLayer::setPropertyOfSprites(int row) {
  if (!isRow(row)) return;
  RowParts p = parts(row);
  // There is no label until build has run.
  if (!p.price) return;
  if (p.level >= AppSettings::kMaxUpgradeLevel) {
    p.price->setVisible(false);  // no level above the top to price
    return;
  }
  // Prices the level a purchase would bring: at level 5 this asks for price(6), the last one there
  // is.
  p.price->setString(std::to_string(spec(row).price(p.level + 1)));
}

// --- buying ---

void StoreSubUpgradeLayer::actionSpeedUpgrade(engine::MenuItem*) { buy(kSpeedRow); }

void StoreSubUpgradeLayer::actionHeightUpgrade(engine::MenuItem*) {
  platform::logInfo("Touch");
  buy(kHeightRow);
}

void StoreSubUpgradeLayer::actionMagnetUpgrade(engine::MenuItem*) { buy(kMagnetRow); }
void StoreSubUpgradeLayer::actionCoinUpgrade(engine::MenuItem*) { buy(kCoinRow); }

// Sells one level and redraws the row. The row must be 1..4, as neither spec nor parts rejects
// another number; the four action methods pass constants.
void StoreSubUpgradeLayer::buy(int row) {
  const RowSpec& s = spec(row);
  RowParts p = parts(row);
  // At the top there is nothing to buy; a refusal here would wrongly say the wallet is short.
  // The top level hides the buy button, so only a bug asks for more.
  QUIMBLE_ASSERT(p.level < AppSettings::kMaxUpgradeLevel, "a purchase asked for above the top level");
  // Repeats the asserted condition, so a build in which the assertion does not stop the program
  // still leaves before any charge.
  if (p.level >= AppSettings::kMaxUpgradeLevel) {
    platform::logWarning(std::string("store: ") + s.event + " asked for above the top level");
    return;
  }
  if (!s.purchase(p.level + 1, false)) {
    AppDelegate* app = AppDelegate::sharedAppDelegate();
    // Without a delegate the bare message key is shown, so the player still gets an answer.
    const std::string message = app ? app->getLocalizeString2(s.messageKey) : std::string(s.messageKey);
    platform::AlertView::create("", message, "OK")->show();
    return;
  }
  // Read back from the settings and not counted up here, so the bar and next price follow what was
  // really stored.
  p.level = s.storedLevel();
  // Going from 5 to 6 reaches this: the button and price go, and barView below then shows the last
  // bar.
  if (p.level > AppSettings::kMaxUpgradeLevel - 1) {
    if (p.button) p.button->setVisible(false);
    if (p.price) p.price->setVisible(false);
  }
  services::Analytics::shared().logEvent(s.event);
  barView(row);
}

void StoreSubUpgradeLayer::setTouchState(bool flag) {
  // Remembered even when no button exists yet, for build to apply.
  touchState_ = flag;
  for (GrowButton* button : {_speedUpgradeMenu, _heightUpgradeMenu, _magnetUpgradeMenu, _coinUpgradeMenu})
    if (button) button->setIsTouchEnabled(flag);
}

// Buttons and price labels stay. built_ also stays set, so a later onEnter does not make the
// pictures again.
void StoreSubUpgradeLayer::removeSceneCache() {
  auto& resources = ResourceManager::sharedResourceManager();
  // The sprites leave the tab: forget them so nothing reaches a freed node.
  for (engine::Sprite** label : {&speedUpgradeSprite, &HeightUpgradeSprite, &magnetUpgradeSprite, &coinUpgradeSprite}) {
    resources.removeSprite(*label);
    *label = nullptr;
  }
  for (int level = 0; level < kBarCount; ++level) {
    for (auto* bars : {&fasterSprite, &higherSprite, &magnetSprite, &coinsSprite}) {
      engine::Sprite*& bar = (*bars)[static_cast<size_t>(level)];
      resources.removeSprite(bar);
      bar = nullptr;
    }
  }
}
