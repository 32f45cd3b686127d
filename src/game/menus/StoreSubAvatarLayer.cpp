// The avatar tab: building it, the catalogue of categories, the preview and
// its pieces, browsing, and the rule that sets the buttons for the item on
// show. Buying and equipping are in StoreSubAvatarShop.cpp, the name and the
// shared picture in StoreSubAvatarShare.cpp.
#include "menus/StoreSubAvatarLayer.h"

#include <nlohmann/json.hpp>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kit/BitmapCanvas.h"
#include "kit/GrowButton.h"
#include "kit/ResourceManager.h"
#include "menus/AvatarCatalogue.h"
#include "menus/MenuScreen.h"
#include "platform/AlertView.h"
#include "platform/Log.h"

namespace {
constexpr float kSlideSeconds = 0.1f;
constexpr int kButtonZ = 9;
constexpr int kArrowZ = 5;
}  // namespace

std::shared_ptr<StoreSubAvatarLayer> StoreSubAvatarLayer::node() {
  auto layer = std::make_shared<StoreSubAvatarLayer>();
  layer->init();
  return layer;
}

std::shared_ptr<engine::Scene> StoreSubAvatarLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(node());
  return scene;
}

StoreSubAvatarLayer::StoreSubAvatarLayer() = default;

StoreSubAvatarLayer::~StoreSubAvatarLayer() {
  // The name alert must not outlive the tab it writes to.
  if (m_pEnterNameAlert) m_pEnterNameAlert->cancel();
}

void StoreSubAvatarLayer::init() {
  currentPlayer = AvatarCatalogue::wornItem(kCharacter);
  currentFlagItem = currentGlassItem = currentHatItem = currentSuitItem = 0;
  setIsTouchEnabled(true);
  initLoad();
}

void StoreSubAvatarLayer::report(nlohmann::json& out) const {
  const int open = openCategory();
  out["category"] = open;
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
  const engine::Vec2 tabAtPad[kCategoryCount] = {{272, 737}, {406, 737}, {538, 737}, {669, 737}, {802, 737}};
  const GrowButton::Callback open[kCategoryCount] = {
      [this](engine::MenuItem* s) { actionShowSelPlayer(s); }, [this](engine::MenuItem* s) { actionShowSelHat(s); },
      [this](engine::MenuItem* s) { actionShowSelGlass(s); }, [this](engine::MenuItem* s) { actionShowSelFlag(s); },
      [this](engine::MenuItem* s) { actionShowSelSuit(s); }};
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
  box->setAnchorPoint({0, 1});
  box->setPosition({static_cast<float>(m_nSaveOffX), static_cast<float>(m_nSaveOffY)});
  chBg = box.get();
  addChild(box);

  dispChar();
  dispSuit();
  setShown(sprSuitCategory, false);
  dispHat();
  setShown(sprHatCategory, false);
  dispFlag();
  setShown(sprFlagCategory, false);
  dispGlass();
  setShown(sprGlassCategory, false);

  auto sprite = [&](const char* file, engine::Vec2 at, engine::Vec2 atPad, int z) {
    auto s = engine::Sprite::create(MenuScreen::pick(std::string(file) + ".png", std::string(file) + "-iPad.png"));
    s->setPosition(pad ? atPad : at);
    addChild(s, z);
    return s.get();
  };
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
  leftStageMenu =
      button("btLeft", {150, 162}, {319, 390}, kArrowZ, [this](engine::MenuItem* s) { actionArrowLeft(s); });
  rightStageMenu =
      button("btRight", {424, 162}, {910, 390}, kArrowZ, [this](engine::MenuItem* s) { actionArrowRight(s); });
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

  actionShowSelPlayer(nullptr);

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
  if (index < 0 || index >= kCategoryCount) {
    platform::logError("avatar tab: no category " + std::to_string(index));
    return;
  }
  nSelectedItemIdx = index;
  engine::MenuItemToggle* toggles[kCategoryCount] = {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit};
  for (int c = 0; c < kCategoryCount; ++c)
    if (toggles[c]) toggles[c]->setSelectedIndex(c == index ? 1 : 0);
}

void StoreSubAvatarLayer::openCategoryAction(int category) {
  charDowned = category == kCharacter;
  hatDowned = category == kHat;
  glassDowned = category == kGlasses;
  flagDowned = category == kFlag;
  suitDowned = category == kSuit;
  itemOnShow(category) = AvatarCatalogue::wornItem(category);
  rebuildPiece(category);
  if (category != kCharacter) {
    for (int other : {kFlag, kGlasses, kHat, kSuit})
      if (other != category) setShown(piece(other), false);
  }
  equipWithAvatarItem();
  // The open accessory shows even when its category is not worn, so the
  // player sees what it would wear.
  if (category != kCharacter) setShown(piece(category), true);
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
  return open >= 0 ? open : std::clamp(nSelectedItemIdx, 0, kCategoryCount - 1);
}

int& StoreSubAvatarLayer::itemOnShow(int category) {
  switch (category) {
    case kHat: return currentHatItem;
    case kGlasses: return currentGlassItem;
    case kFlag: return currentFlagItem;
    case kSuit: return currentSuitItem;
    default: return currentPlayer;
  }
}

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
  const int count = AvatarCatalogue::entry(open).count;
  int& item = itemOnShow(open);
  item = item - 1 < 0 || item - 1 >= count ? count - 1 : item - 1;
  animateStagePreview();
}

void StoreSubAvatarLayer::actionArrowRight(engine::MenuItem*) {
  const int open = openCategory();
  const int count = AvatarCatalogue::entry(open).count;
  int& item = itemOnShow(open);
  item = item + 1 < 0 ? 0 : (item + 1) % count;
  animateStagePreview();
}

void StoreSubAvatarLayer::animateStagePreview() {
  using namespace engine;
  const int open = openCategory();
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(open);
  const int item = itemOnShow(open);
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  const int y = MenuScreen::isPad() ? rm.returnEquipHDY(e.row, item) : rm.returnEquipY(e.row, item);
  // The old item slides out to the left edge; the swap at its end shows the new one.
  if (Sprite* old = piece(open)) {
    old->runAction(Sequence::create({EaseBackInOut::create(MoveTo::create(kSlideSeconds, Vec2{0, float(y)})),
                                     CallFuncN::create([this](Node* sender) { changePreviewSprite(sender); })}));
  } else {
    changePreviewSprite(nullptr);
  }
  setPropertyOfSprites(e.code);
}

void StoreSubAvatarLayer::changePreviewSprite(engine::Node*) {
  const int open = openCategory();
  rebuildPiece(open);
  if (open == kCharacter) equipWithAvatarItem();
}

// --- pieces ---

void StoreSubAvatarLayer::rebuildPiece(int category) {
  engine::Sprite*& slot = piece(category);
  if (slot) removeChild(slot, true);
  slot = nullptr;
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(category);
  int& item = itemOnShow(category);
  if (item < 0 || item >= e.count) {
    platform::logError("avatar tab: item " + std::to_string(item) + " of " + e.name + " is out of range; showing 0");
    item = 0;
  }
  auto sprite = engine::Sprite::create(AvatarCatalogue::pieceImage(category, item, MenuScreen::isPad()));
  slot = sprite.get();
  placePiece(category);
  addChild(sprite, e.previewZ);
}

void StoreSubAvatarLayer::placePiece(int category) {
  engine::Sprite* slot = piece(category);
  if (!slot) return;
  const int row = AvatarCatalogue::entry(category).row;
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  const int item = itemOnShow(category);
  slot->setPosition(MenuScreen::isPad() ? rm.returnHDItemPosition(row, item) : rm.returnItemPosition(row, item));
}

void StoreSubAvatarLayer::dispChar() { rebuildPiece(kCharacter); }
void StoreSubAvatarLayer::dispHat() { rebuildPiece(kHat); }
void StoreSubAvatarLayer::dispGlass() { rebuildPiece(kGlasses); }
void StoreSubAvatarLayer::dispFlag() { rebuildPiece(kFlag); }
void StoreSubAvatarLayer::dispSuit() { rebuildPiece(kSuit); }
void StoreSubAvatarLayer::setPositionCharCategoryWithPreview() { placePiece(kCharacter); }
void StoreSubAvatarLayer::setPositionHatCategoryWithPreview() { placePiece(kHat); }
void StoreSubAvatarLayer::setPositionGlassCategoryWithPreview() { placePiece(kGlasses); }
void StoreSubAvatarLayer::setPositionFlagCategoryWithPreview() { placePiece(kFlag); }
void StoreSubAvatarLayer::setPositionSuitCategoryWithPreview() { placePiece(kSuit); }

void StoreSubAvatarLayer::equipWithAvatarItem() {
  for (int category : {kFlag, kGlasses, kHat, kSuit}) {
    if (AvatarCatalogue::categoryWorn(category)) {
      setShown(piece(category), true);
      itemOnShow(category) = AvatarCatalogue::wornItem(category);
      rebuildPiece(category);
    } else {
      setShown(piece(category), false);
    }
  }
}

// --- buttons for the item on show ---

void StoreSubAvatarLayer::setPropertyOfSprites(int code) {
  const int category = AvatarCatalogue::categoryOfCode(code);
  if (category < 0) return;
  const int item = itemOnShow(category);
  const int price = AvatarCatalogue::price(category, item);
  if (labelUnlockByGold) labelUnlockByGold->setString(price == 0 ? std::string() : std::to_string(price));
  setShown(sprTxtPlayer, false);
  setShown(fbBt, false);

  const bool owned = AvatarCatalogue::owned(category, item);
  // An item not owned is offered for sale even when it is stored as worn.
  const bool worn = owned && AvatarCatalogue::isWorn(category, item);
  const bool forSale = !owned;
  const bool wearable = owned && !worn;
  setShown(selectMenu, wearable);
  setShown(buyMenu, forSale && price > 0);
  setShown(labelUnlockByGold, forSale);
  setShown(coinSprite, forSale);
  setShown(changeBt, worn);
  setShown(nameLabel, worn);
  setShown(sprTxtPlayer, worn);
  setShown(fbBt, worn);
}

void StoreSubAvatarLayer::setTouchState(bool flag) {
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit})
    if (t) t->setIsEnabled(flag);
  for (GrowButton* b : {leftStageMenu, rightStageMenu, selectMenu, buyMenu, fbBt, clearBt, changeBt})
    if (b) b->setIsTouchEnabled(flag);
}

void StoreSubAvatarLayer::removeSceneCache() {
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit}) setShown(t, false);
  for (int c = 0; c < kCategoryCount; ++c) setShown(piece(c), false);
  setShown(sprTxtPlayer, false);
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  for (engine::MenuItemToggle* t : {btnQuimble, btnHat, btnSunGlasses, btnFlag, btnSuit})
    if (t) rm.removeTogleMenuItem(t);
  // The pieces and the check mark leave the tree: forget them so nothing
  // reaches a freed sprite afterwards.
  for (int c = 0; c < kCategoryCount; ++c) {
    rm.removeSprite(piece(c));
    piece(c) = nullptr;
  }
  rm.removeSprite(sprTxtPlayer);
  sprTxtPlayer = nullptr;
}

void StoreSubAvatarLayer::processEquip() {
  setShown(sprTxtPlayer, false);
  setShown(fbBt, false);
  setShown(buyMenu, false);
  setShown(labelUnlockByGold, false);
  setShown(coinSprite, false);
  setShown(selectMenu, true);
  if (AvatarCatalogue::wornItem(kCharacter) == currentPlayer) {
    setShown(selectMenu, false);
    setShown(sprTxtPlayer, true);
    setShown(fbBt, true);
  }
}

void StoreSubAvatarLayer::setShown(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}
