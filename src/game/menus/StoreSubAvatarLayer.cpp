/*
 * Runs the store's avatar tab: it builds the category buttons, preview box and action buttons, and
 * keeps which category is open and which item of it is on show. Opening a category or stepping
 * with an arrow changes that state here first; the preview then redraws the piece and the shop
 * sets price, buttons and check mark. Both helpers work back on this layer's fields through a
 * reference, so the order of the calls matters. Five "Downed" flags say which category is open.
 * The quimble's name travels from an alert through the settings to a label, and its picture goes
 * to the application delegate for sharing.
 */
#include "menus/StoreSubAvatarLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "kit/AppSettings.h"
#include "kit/BitmapCanvas.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "menus/AvatarCatalogue.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {
constexpr int kButtonZ = 9;
constexpr int kArrowZ = 5;
}  // namespace

// Both helpers receive a reference to a tab that is still being built, which is fine because their
// constructors just store it. They are members of the tab, so the reference cannot outlive it.
StoreSubAvatarLayer::StoreSubAvatarLayer() : preview_(*this), shop_(*this) {}

StoreSubAvatarLayer::~StoreSubAvatarLayer() {
  // The name alert must not outlive the tab it writes to.
  if (m_pEnterNameAlert) m_pEnterNameAlert->cancel();
}

void StoreSubAvatarLayer::init() {
  // The accessories start at item 0; opening a category replaces its number with the stored worn
  // item.
  currentPlayer = AvatarCatalogue::wornItem(kCharacter);
  currentFlagItem = currentGlassItem = currentHatItem = currentSuitItem = 0;
  // Needed for taps on the body, which arrive in touchesBegan and not through a button.
  setIsTouchEnabled(true);
  initLoad();
}

void StoreSubAvatarLayer::report(nlohmann::json& out) const {
  const int open = openCategory();
  out["category"] = open;
  // In category index order (character, hat, glasses, flag, suit), which differs from the order of
  // the category codes.
  const int items[kCategoryCount] = {currentPlayer, currentHatItem, currentGlassItem, currentFlagItem, currentSuitItem};
  out["item"] = items[open];
  out["price"] = labelUnlockByGold ? labelUnlockByGold->getString() : std::string();
  auto shown = [](const engine::Node* n) { return n && n->getVisible(); };
  out["worn"] = shown(sprTxtPlayer);
  out["buy"] = shown(buyMenu);
  out["equip"] = shown(selectMenu);
  out["name"] = nameLabel ? nameLabel->getString() : std::string();
}

// --- building ---

void StoreSubAvatarLayer::initLoad() {
  const bool pad = MenuScreen::isPad();
  initContext();

  // Category buttons: toggles of "_on" (0) and "_off" (1); the open one shows 1.
  const engine::Vec2 tabAt[kCategoryCount] = {{128, 307}, {190, 307}, {252, 307}, {314, 307}, {376, 307}};
  // The tables here run in category index order and are read with the same c. A new or moved
  // category has to change in all of them, and in the toggle list of selectSideState.
  const engine::Vec2 tabAtPad[kCategoryCount] = {{272, 737}, {406, 737}, {538, 737}, {669, 737}, {802, 737}};
  const GrowButton::Callback open[kCategoryCount] = {
      [this](engine::MenuItem* s) { actionShowSelPlayer(s); }, [this](engine::MenuItem* s) { actionShowSelHat(s); },
      [this](engine::MenuItem* s) { actionShowSelGlass(s); }, [this](engine::MenuItem* s) { actionShowSelFlag(s); },
      [this](engine::MenuItem* s) { actionShowSelSuit(s); }};
  // Addresses of the member fields, so the loop can store each new toggle in its own field.
  engine::MenuItemToggle** toggles[kCategoryCount] = {&btnQuimble, &btnHat, &btnSunGlasses, &btnFlag, &btnSuit};
  std::vector<std::shared_ptr<engine::MenuItem>> tabs;
  for (int c = 0; c < kCategoryCount; ++c) {
    const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(c);
    const std::string on = MenuScreen::pick(e.tabOn, e.tabOnPad);
    const std::string off = MenuScreen::pick(e.tabOff, e.tabOffPad);
    auto toggle = engine::MenuItemToggle::create(
        {engine::MenuItemImage::create(on, on), engine::MenuItemImage::create(off, off)}, open[c]);
    toggle->setAnchorPoint({0, 1});
    toggle->setPosition(pad ? tabAtPad[c] : tabAt[c]);
    *toggles[c] = toggle.get();
    tabs.push_back(toggle);
  }
  auto tabMenu = engine::Menu::create(tabs);
  tabMenu->setPosition({0, 0});
  addChild(tabMenu);
  selectSideState(kCharacter);

  // The preview box: its top-left corner is also the shared picture's.
  m_nSaveOffX = pad ? 395 : 193;
  m_nSaveOffY = pad ? 604 : 250;
  auto box = engine::Sprite::create(MenuScreen::pick("BgCharacter.png", "BgCharacter-iPad.png"));
  // Anchored at the top-left corner, so the position set next is that corner itself and matches
  // the picture's offset.
  box->setAnchorPoint({0, 1});
  box->setPosition({static_cast<float>(m_nSaveOffX), static_cast<float>(m_nSaveOffY)});
  chBg = box.get();
  addChild(box);

  // Makes all five pieces once and leaves just the body showing. The worn accessories appear
  // later, when the character category is opened below.
  dispChar();
  dispSuit();
  setShown(sprSuitCategory, false);
  dispHat();
  setShown(sprHatCategory, false);
  dispFlag();
  setShown(sprFlagCategory, false);
  dispGlass();
  setShown(sprGlassCategory, false);

  // The returned raw pointer stays good after the local shared pointer is gone because addChild
  // has put the node in the tree. The file name is completed here: "smallCoins" becomes
  // "smallCoins.png", or "smallCoins-iPad.png" on the pad.
  auto sprite = [&](const char* file, engine::Vec2 at, engine::Vec2 atPad, int z) {
    auto s = engine::Sprite::create(MenuScreen::pick(std::string(file) + ".png", std::string(file) + "-iPad.png"));
    s->setPosition(pad ? atPad : at);
    addChild(s, z);
    return s.get();
  };
  // Completes two picture names from one stem: "btLeft" gives "btLeft_on.png" and
  // "btLeft_off.png", on the pad "btLeft_on-iPad.png" and "btLeft_off-iPad.png". As above, the
  // tree keeps the button alive for the returned pointer.
  auto button = [&](const char* name, engine::Vec2 at, engine::Vec2 atPad, int z, GrowButton::Callback action) {
    const std::string on = std::string(name) + "_on", off = std::string(name) + "_off";
    auto b = GrowButton::buttonWithSprite(MenuScreen::pick(on + ".png", on + "-iPad.png"),
                                          MenuScreen::pick(off + ".png", off + "-iPad.png"), std::move(action));
    b->setPosition(pad ? atPad : at);
    addChild(b, z);
    return b.get();
  };
  sprTxtPlayer = sprite("btChk_on", {358, 87}, {785, 215}, kButtonZ);
  fbBt = button("btnFB", {293, 40}, {632, 105}, kButtonZ, [this](engine::MenuItem* s) { actionFB(s); });
  leftStageMenu = button("btLeft", {150, 162}, {319, 390}, kArrowZ,
                         [this](engine::MenuItem* s) { actionArrowLeft(s); });
  rightStageMenu = button("btRight", {424, 162}, {910, 390}, kArrowZ,
                          [this](engine::MenuItem* s) { actionArrowRight(s); });
  // Shares its place with the buy button made below, so which of the two the player sees depends
  // on the visibility the shop sets.
  selectMenu = button("btEquip", {290, 38}, {618, 92}, 0, [this](engine::MenuItem* s) { actionSelect(s); });
  clearBt = button("btnClear", {421, 30}, {900, 70}, 0, [this](engine::MenuItem* s) { actionClear(s); });
  changeBt = button("btnChangeName", {165, 30}, {360, 70}, 0, [this](engine::MenuItem* s) { actionChange(s); });
  buyMenu = button("btBuy", {290, 38}, {618, 92}, 0, [this](engine::MenuItem* s) { actionBuy(s); });
  auto price = engine::LabelTTF::create("11", "Sphericals", MenuScreen::pickValue(17.5f, 40));
  price->setPosition(MenuScreen::pickPoint({180, 30}, {384, 80}));
  price->setColor(MenuScreen::kInkOnPale);
  labelUnlockByGold = price.get();
  addChild(price, kButtonZ);
  coinSprite = sprite("smallCoins", {130, 35}, {277, 92}, kButtonZ);

  // Has to follow the buttons, check mark and price label, whose state it sets. It also raises
  // charDowned and lowers the other four flags, so from here on openCategory answers from the
  // flags.
  actionShowSelPlayer(nullptr);

  // Uses weak_from_this, so a shared pointer must already own the layer: this cannot move into the
  // constructor.
  makeNameAlert();
  auto name = engine::LabelTTF::create("11", "Sphericals", MenuScreen::pickValue(15, 34));
  name->setPosition(MenuScreen::pickPoint({293, 82}, {632, 217}));
  name->setColor(MenuScreen::kInkOnPale);
  nameLabel = name.get();
  addChild(name, 0);
  showName(cleanName(AvatarCatalogue::storedName()));
  // The label came after the rule last ran: it shows with the change-name button.
  nameLabel->setVisible(changeBt->getVisible());
}

// --- categories ---

void StoreSubAvatarLayer::selectSideState(int index) {
  // A bad index changes nothing: the category chosen before stays selected.
  if (index < 0 || index >= kCategoryCount) {
    platform::logError("avatar tab: no category " + std::to_string(index));
    return;
  }
  nSelectedItemIdx = index;
  engine::MenuItemToggle* toggles[kCategoryCount] = {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit};
  for (int c = 0; c < kCategoryCount; ++c)
    if (toggles[c]) toggles[c]->setSelectedIndex(c == index ? 1 : 0);
}

// Opens a category by index. The flags change first because openCategory reads them. The item goes
// back to the stored worn one, so an item that was browsed to but not worn is forgotten when its
// category is opened again. The piece is rebuilt after that, since it is made for the item on
// show.
void StoreSubAvatarLayer::openCategoryAction(int category) {
  charDowned = category == kCharacter;
  hatDowned = category == kHat;
  glassDowned = category == kGlasses;
  flagDowned = category == kFlag;
  suitDowned = category == kSuit;
  itemOnShow(category) = AvatarCatalogue::wornItem(category);
  preview_.rebuild(category);
  if (category != kCharacter) {
    for (int other : {kFlag, kGlasses, kHat, kSuit})
      if (other != category) setShown(piece(other), false);
  }
  equipWithAvatarItem();
  // The open accessory shows even when its category is not worn, so the
  // player sees what it would wear.
  if (category != kCharacter) setShown(piece(category), true);
  // Takes the category code, not the index: the hat is index 1 but code 4. Passing the index 4 of
  // the suit would show the hat's state.
  setPropertyOfSprites(AvatarCatalogue::entry(category).code);
  selectSideState(category);
}

void StoreSubAvatarLayer::actionShowSelPlayer(engine::MenuItem*) { openCategoryAction(kCharacter); }
void StoreSubAvatarLayer::actionShowSelHat(engine::MenuItem*) { openCategoryAction(kHat); }
void StoreSubAvatarLayer::actionShowSelGlass(engine::MenuItem*) { openCategoryAction(kGlasses); }
void StoreSubAvatarLayer::actionShowSelFlag(engine::MenuItem*) { openCategoryAction(kFlag); }
void StoreSubAvatarLayer::actionShowSelSuit(engine::MenuItem*) { openCategoryAction(kSuit); }

int StoreSubAvatarLayer::openCategory() const {
  // The last flag set, in the order character, flag, glasses, hat, suit.
  int open = -1;
  if (charDowned) open = kCharacter;
  if (flagDowned) open = kFlag;
  if (glassDowned) open = kGlasses;
  if (hatDowned) open = kHat;
  if (suitDowned) open = kSuit;
  // With no flag up, the index of the last selected button decides. Clamping keeps the answer
  // usable as an array index: -1 gives 0 and 7 gives 4.
  return open >= 0 ? open : std::clamp(nSelectedItemIdx, 0, kCategoryCount - 1);
}

// Answers a reference, so callers assign through it to change the field. An index that is not an
// accessory falls to the character's item.
int& StoreSubAvatarLayer::itemOnShow(int category) {
  switch (category) {
    case kHat: return currentHatItem;
    case kGlasses: return currentGlassItem;
    case kFlag: return currentFlagItem;
    case kSuit: return currentSuitItem;
    default: return currentPlayer;
  }
}

// A reference to the pointer itself, so a caller can also replace the sprite. It may be null,
// which setShown accepts; an unknown index answers the body.
engine::Sprite*& StoreSubAvatarLayer::piece(int category) {
  switch (category) {
    case kHat: return sprHatCategory;
    case kGlasses: return sprGlassCategory;
    case kFlag: return sprFlagCategory;
    case kSuit: return sprSuitCategory;
    default: return sprViewLevel;
  }
}

// --- browsing ---

void StoreSubAvatarLayer::actionArrowLeft(engine::MenuItem*) {
  const int open = openCategory();
  // Wraps around: from item 0 the left arrow goes to the category's last item. The number changes
  // before the slide starts, so the sprite sliding out still pictures the old item.
  itemOnShow(open) = AvatarCatalogue::previousItem(open, itemOnShow(open));
  animateStagePreview();
}

void StoreSubAvatarLayer::actionArrowRight(engine::MenuItem*) {
  const int open = openCategory();
  itemOnShow(open) = AvatarCatalogue::nextItem(open, itemOnShow(open));
  animateStagePreview();
}

void StoreSubAvatarLayer::animateStagePreview() {
  const int open = openCategory();
  preview_.slideOut(open);
  // The buttons and the price show the new item during the slide.
  setPropertyOfSprites(AvatarCatalogue::entry(open).code);
}

// Asks again which category is open and which item is on show, so it builds the state at the time
// of the call, not that of the arrow tap. After two quick taps it makes the second item.
void StoreSubAvatarLayer::changePreviewSprite(engine::Node*) {
  const int open = openCategory();
  preview_.rebuild(open);
  // Only a new body brings the worn accessories back. With an accessory open, the call would put
  // its worn item in place of the browsed one, or hide it when the category is not worn.
  if (open == kCharacter) equipWithAvatarItem();
}

// --- the preview ---

void StoreSubAvatarLayer::dispChar() { preview_.rebuild(kCharacter); }
void StoreSubAvatarLayer::dispHat() { preview_.rebuild(kHat); }
void StoreSubAvatarLayer::dispGlass() { preview_.rebuild(kGlasses); }
void StoreSubAvatarLayer::dispFlag() { preview_.rebuild(kFlag); }
void StoreSubAvatarLayer::dispSuit() { preview_.rebuild(kSuit); }
void StoreSubAvatarLayer::setPositionCharCategoryWithPreview() { preview_.place(kCharacter); }
void StoreSubAvatarLayer::setPositionHatCategoryWithPreview() { preview_.place(kHat); }
void StoreSubAvatarLayer::setPositionGlassCategoryWithPreview() { preview_.place(kGlasses); }
void StoreSubAvatarLayer::setPositionFlagCategoryWithPreview() { preview_.place(kFlag); }
void StoreSubAvatarLayer::setPositionSuitCategoryWithPreview() { preview_.place(kSuit); }
void StoreSubAvatarLayer::equipWithAvatarItem() { preview_.showWorn(); }

void StoreSubAvatarLayer::removeSceneCache() {
  // All five toggles are hidden before the first goes to the resource manager. setShown copes with
  // null; the manager's call below is guarded separately.
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit}) setShown(t, false);
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit})
    if (t) rm.removeTogleMenuItem(t);
  preview_.forget();
}

// --- buttons, equip and buy ---

void StoreSubAvatarLayer::setPropertyOfSprites(int code) { shop_.showItemState(code); }
void StoreSubAvatarLayer::processEquip() { shop_.showEquipState(); }
void StoreSubAvatarLayer::actionBuy(engine::MenuItem*) { shop_.buy(); }
void StoreSubAvatarLayer::actionSelect(engine::MenuItem*) { shop_.equip(); }
void StoreSubAvatarLayer::actionClear(engine::MenuItem*) { resetInitSetting(); }
void StoreSubAvatarLayer::resetInitSetting() { shop_.clear(); }

void StoreSubAvatarLayer::touchesBegan(const std::vector<engine::Touch*>& touches) {
  // Without a delegate, the layer's own visibility decides alone.
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  // Another store tab is on show over this hidden one.
  if ((app && app->nSelectIdx != 0) || !getVisible()) return;
  if (touches.empty() || !touches.front()) return;
  // Just the first touch counts; further fingers are ignored. The shop works out whether the point
  // is on the body.
  shop_.tap(touches.front()->getLocation());
}

// Switches touches for the category toggles and the seven buttons without changing what is
// visible. Taps on the body are not covered: touchesBegan makes its own check. Null entries are
// skipped.
void StoreSubAvatarLayer::setTouchState(bool flag) {
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit})
    if (t) t->setIsEnabled(flag);
  for (GrowButton* b : {leftStageMenu, rightStageMenu, selectMenu, buyMenu, fbBt, clearBt, changeBt})
    if (b) b->setIsTouchEnabled(flag);
}

void StoreSubAvatarLayer::setShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

// --- name and share ---

std::string StoreSubAvatarLayer::cleanName(const std::string& raw) { return AvatarPreview::cleanName(raw); }

// The alert is made once and shown again for each name change. m_pNameText points at the alert's
// own field, so the two belong together and must be replaced together.
void StoreSubAvatarLayer::makeNameAlert() {
  m_pEnterNameAlert = platform::AlertView::create("", "Enter Quimble's Name\n\n\n\n", "Cancel", {"OK"});
  // Comes before the text field is fetched below, because this style is what gives the alert one.
  m_pEnterNameAlert->setAlertViewStyle(platform::AlertViewStyle::PlainTextInput);
  m_pEnterNameAlert->tag = kNameAlertTag;
  // The answer reaches the tab only while it exists.
  m_pEnterNameAlert->setDelegate([this](platform::AlertView& alert, int index) { alertView(alert, index); },
                                 weak_from_this());
  m_pNameText = m_pEnterNameAlert->textFieldAtIndex(0);
}

void StoreSubAvatarLayer::actionChange(engine::MenuItem*) { dispNameAlertView(); }

void StoreSubAvatarLayer::dispNameAlertView() {
  if (m_pEnterNameAlert) m_pEnterNameAlert->show();
}

void StoreSubAvatarLayer::alertView(platform::AlertView& alert, int buttonIndex) {
  // Button 1 is "OK"; "Cancel" is 0 and leaves the name as it was.
  if (buttonIndex != 1 || alert.tag != kNameAlertTag || !m_pNameText) return;
  const std::string typed = m_pNameText->text();
  const std::string name = cleanName(typed);
  if (name != typed) platform::logWarning("avatar tab: the name had control characters; keeping \"" + name + "\"");
  services::Analytics::shared().logEvent("ChoseNameForQuimble");
  AppSettings::setQvName(name);
  showName(AppSettings::getQvName());  // as kept: a name past the longest is cut
}

void StoreSubAvatarLayer::showName(const std::string& name) {
  if (!nameLabel) return;
  nameLabel->setString(name);
  // Back to full size first, or a short name following a long one would stay shrunk.
  nameLabel->setScale(1);
  if (!sprTxtPlayer) return;
  // Centred on its place, so it may take twice the room between its centre
  // and the check mark on its right.
  const float margin = MenuScreen::pickValue(4, 8);
  // Worked on the phone: the check mark is at x 358, the name at 293, the margin is 4. If the mark
  // is 22 wide, half the room is 358 - 11 - 4 - 293 = 50, so the room is 100, and a name 125 wide
  // is scaled to 0.8.
  const float room = 2 * (sprTxtPlayer->getPosition().x - sprTxtPlayer->getContentSize().width / 2 - margin -
                          nameLabel->getPosition().x);
  const float width = nameLabel->getContentSize().width;
  // Names that fit are never enlarged. The test on room keeps the scale from becoming zero or
  // negative should the mark reach the name's centre.
  if (width > room && room > 0) nameLabel->setScale(room / width);
}

void StoreSubAvatarLayer::initContext() { preview_.initPicture(); }

void StoreSubAvatarLayer::drawImage(const std::string& imageFile, float x, float y, float width, float height) {
  preview_.drawImage(imageFile, x, y, width, height);
}

// Leaves its result in the delegate's chaImg, where actionFB looks for it; an empty chaImg is the
// sign of failure.
void StoreSubAvatarLayer::makeQuimbleCharacter() {
  std::vector<uint8_t> png = preview_.drawPicture();
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (!app) {
    if (!png.empty()) platform::logError("avatar tab: no application delegate to take the quimble's picture");
    return;
  }
  // An empty picture replaces an old one, so it is never posted in its place.
  app->chaImg = std::move(png);
}

void StoreSubAvatarLayer::actionFB(engine::MenuItem*) {
  services::Analytics::shared().logEvent("Show quimble to friends pressed");
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (!app) {
    platform::logError("avatar tab: no application delegate to share the quimble with");
    return;
  }
  // Flag and picture are both set before login() is called, so whatever the login leads to finds
  // them ready. When the picture fails, the flag is taken back and no login starts.
  app->m_fImagePost = true;
  makeQuimbleCharacter();
  if (app->chaImg.empty()) {
    // Nothing to post: do not leave a post of an empty picture pending.
    platform::logError("avatar tab: the quimble's picture could not be made; nothing is shared");
    app->m_fImagePost = false;
    return;
  }
  app->login();
}
