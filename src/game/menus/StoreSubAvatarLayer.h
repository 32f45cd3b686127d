#pragma once
// The store's avatar tab: the quimble on a preview box, five category
// buttons (character, hat, glasses, flag, suit), arrows that step through
// the open category's items, and the price or the equip, buy, clear,
// change-name and share buttons for the item on show. What is bought and
// worn is stored through AppSettings and is what the quimble wears in play.
//
// The store frame makes one with node() each time it is entered, adds it,
// switches its touch handling on, then shows and hides it with setVisible
// and setTouchState.
//
// The tab holds the state by name and builds the screen; its work is done by
// AvatarCatalogue (what there is and what is owned and worn), AvatarPreview
// (the pieces in the box, the slide, the shared picture) and AvatarShop
// (the buttons for the item on show, buying, wearing, clearing).
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Types.h"
#include "kit/ScreenFactory.h"
#include "menus/AvatarPreview.h"
#include "menus/AvatarShop.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemToggle;
class Scene;
class Sprite;
}  // namespace engine
namespace platform {
class AlertView;
class AlertTextField;
}  // namespace platform
class BitmapCanvas;
class GrowButton;

class StoreSubAvatarLayer : public engine::Layer, public ScreenFactory<StoreSubAvatarLayer> {
 public:
  // Category indices of the buttons (nSelectedItemIdx).
  enum Category { kCharacter = 0, kHat = 1, kGlasses = 2, kFlag = 3, kSuit = 4, kCategoryCount = 5 };
  // Category codes of setPropertyOfSprites.
  enum Code { kCodeCharacter = 1, kCodeFlag = 2, kCodeGlasses = 3, kCodeHat = 4, kCodeSuit = 5 };
  static constexpr int kNameAlertTag = 500;

  StoreSubAvatarLayer();
  ~StoreSubAvatarLayer() override;
  std::string className() const override { return "StoreSubAvatarLayer"; }
  void report(nlohmann::json& out) const override;

  void initLoad();

  // --- categories ---
  void actionShowSelPlayer(engine::MenuItem* sender);
  void actionShowSelHat(engine::MenuItem* sender);
  void actionShowSelGlass(engine::MenuItem* sender);
  void actionShowSelFlag(engine::MenuItem* sender);
  void actionShowSelSuit(engine::MenuItem* sender);
  void selectSideState(int index);

  // --- browsing ---
  void actionArrowLeft(engine::MenuItem* sender);
  void actionArrowRight(engine::MenuItem* sender);
  void animateStagePreview();
  void changePreviewSprite(engine::Node* sender);

  // --- the preview's pieces ---
  void dispChar();
  void dispHat();
  void dispGlass();
  void dispFlag();
  void dispSuit();
  void setPositionCharCategoryWithPreview();
  void setPositionHatCategoryWithPreview();
  void setPositionGlassCategoryWithPreview();
  void setPositionFlagCategoryWithPreview();
  void setPositionSuitCategoryWithPreview();
  // Shows the worn accessories on the preview.
  void equipWithAvatarItem();

  // Price label, buttons and check mark for the item on show of category
  // code 1..5; any other code does nothing.
  void setPropertyOfSprites(int code);
  // Switches every button of the tab; the store frame calls it.
  void setTouchState(bool flag);
  void removeSceneCache();
  void processEquip();

  // --- equip and buy ---
  void actionBuy(engine::MenuItem* sender);
  void actionSelect(engine::MenuItem* sender);
  void actionClear(engine::MenuItem* sender);
  // Takes off every accessory.
  void resetInitSetting();
  // The tap on the preview (touches that no button took).
  void touchesBegan(const std::vector<engine::Touch*>& touches) override;

  // --- name and share ---
  void initContext();
  // drawImage:Rect: — the image file over (x, y, w, h) in points.
  void drawImage(const std::string& imageFile, float x, float y, float width, float height);
  void makeQuimbleCharacter();
  void actionFB(engine::MenuItem* sender);
  void actionChange(engine::MenuItem* sender);
  void dispNameAlertView();
  // alertView:clickedButtonAtIndex:
  void alertView(platform::AlertView& alert, int buttonIndex);

  // The name as it is kept: whole, with only control characters and broken
  // UTF-8 dropped.
  static std::string cleanName(const std::string& raw);
  // Shows `name` on the tab, scaled down when it is too wide for the
  // preview beside the check mark.
  void showName(const std::string& name);

  // --- property accessors ---
  engine::Sprite* getSprViewLevel() const { return sprViewLevel; }
  engine::Sprite* getSprFlagCategory() const { return sprFlagCategory; }
  engine::Sprite* getSprGlassCategory() const { return sprGlassCategory; }
  engine::Sprite* getSprHatCategory() const { return sprHatCategory; }
  engine::Sprite* getSprSuitCategory() const { return sprSuitCategory; }
  engine::Sprite* getSprTxtPlayer() const { return sprTxtPlayer; }
  GrowButton* getSelectMenu() const { return selectMenu; }
  GrowButton* getBuyMenu() const { return buyMenu; }
  engine::LabelTTF* getLabelUnlockByGold() const { return labelUnlockByGold; }
  engine::Node* getStoreLayer() const { return storeLayer; }
  void setStoreLayer(engine::Node* layer) { storeLayer = layer; }
  int getCurrentPlayer() const { return currentPlayer; }
  void setCurrentPlayer(int character) { currentPlayer = character; }

  // Children of the layer (the node tree owns them).
  engine::LabelTTF* labelUnlockByGold = nullptr;
  engine::LabelTTF* nameLabel = nullptr;
  engine::Sprite* sprViewLevel = nullptr;
  engine::Sprite* sprFlagCategory = nullptr;
  engine::Sprite* sprGlassCategory = nullptr;
  engine::Sprite* sprHatCategory = nullptr;
  engine::Sprite* sprSuitCategory = nullptr;
  engine::Sprite* sprTxtPlayer = nullptr;
  GrowButton* leftStageMenu = nullptr;
  GrowButton* rightStageMenu = nullptr;
  GrowButton* selectMenu = nullptr;
  GrowButton* buyMenu = nullptr;
  GrowButton* fbBt = nullptr;
  GrowButton* clearBt = nullptr;
  GrowButton* changeBt = nullptr;
  std::shared_ptr<platform::AlertView> m_pEnterNameAlert;
  platform::AlertTextField* m_pNameText = nullptr;  // inside m_pEnterNameAlert
  bool charDowned = false, flagDowned = false, glassDowned = false, hatDowned = false, suitDowned = false;
  int currentFlagItem = 0, currentGlassItem = 0, currentHatItem = 0, currentSuitItem = 0;
  engine::MenuItemToggle* btnQuimble = nullptr;
  engine::MenuItemToggle* btnHat = nullptr;
  engine::MenuItemToggle* btnSunGlasses = nullptr;
  engine::MenuItemToggle* btnFlag = nullptr;
  engine::MenuItemToggle* btnSuit = nullptr;
  engine::Sprite* chBg = nullptr;
  engine::Sprite* coinSprite = nullptr;
  std::unique_ptr<BitmapCanvas> context;
  engine::Rect m_contextRect;
  int m_nSavedWidth = 0, m_nSavedHeight = 0;
  int m_nSaveOffX = 0, m_nSaveOffY = 0;
  bool m_fHighResolution = false;
  int nSelectedItemIdx = 0;
  int currentPlayer = 0;
  engine::Node* storeLayer = nullptr;  // nothing sets or reads it

 private:
  friend class ScreenFactory<StoreSubAvatarLayer>;
  friend class AvatarPreview;
  friend class AvatarShop;

  void init();
  // The open category: the last flag set, in the order character, flag, glasses, hat, suit.
  int openCategory() const;
  int& itemOnShow(int category);
  engine::Sprite*& piece(int category);
  void openCategoryAction(int category);
  void makeNameAlert();
  static void setShown(engine::Node* node, bool shown);

  AvatarPreview preview_;
  AvatarShop shop_;
};
