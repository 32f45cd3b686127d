#pragma once
// The avatar tab's counter: which of the price, buy, equip and worn-state
// buttons show for the item on show, buying it with coins, wearing an owned
// one (from the equip button or a tap on the body), and taking every
// accessory off. Wallet, ownership and worn state are written together so
// a stop between writes never leaves half a purchase.
#include "engine/Types.h"

class StoreSubAvatarLayer;

class AvatarShop {
 public:
  explicit AvatarShop(StoreSubAvatarLayer& tab) : tab_(tab) {}

  // Price label, buttons and check mark for the item on show of category
  // code 1..5; any other code does nothing.
  void showItemState(int code);
  // The buttons of the debug path: equip unless the character on show is worn.
  void showEquipState();
  // Buys the item on show of the open category; a short wallet shows an alert.
  void buy();
  // Wears the owned item on show of the open category.
  void equip();
  // A touch at `p`: on the body, wears the item on show or buys it.
  void tap(engine::Vec2 p);
  // Takes every accessory off; what is owned stays owned.
  void clear();

 private:
  void showShortOfCoinsAlert();
  // Wears an owned item and shows it.
  void wear(int category, int item, bool rebuildWorn);

  StoreSubAvatarLayer& tab_;
};
