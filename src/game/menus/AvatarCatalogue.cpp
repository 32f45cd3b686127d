/*
 * Maps a category index to its fixed data in kEntries and to the matching AppSettings calls, so
 * callers can treat the five kinds of pieces alike. Table lookups through entry and the switches
 * both pass the index through checkedCategory first, which turns a bad one into the character.
 * Nothing is cached here: ownership and worn state are read from and written to AppSettings on
 * each call. Items are zero-based and, apart from the two stepping methods, are passed on without
 * a range check.
 */
#include "menus/AvatarCatalogue.h"

#include <array>

#include "kit/AppSettings.h"
#include "platform/Log.h"

namespace {

// The position in this table is the category index, so the order must match the enum below. Code
// and row follow another order: the hat has index 1 but code 4 and row 3.
constexpr std::array<AvatarCatalogue::Entry, AvatarCatalogue::kCategoryCount> kEntries{{
    {"character", 1, 0, AppSettings::kCharacterCount, "avatars-quimble", 0, "btTop1_on.png", "btTop1_off.png",
     "btTop1_on-iPad.png", "btTop1_off-iPad.png", "BoughtCharacter-"},
    {"hat", 4, 3, AppSettings::kHatItemCount, "avatars-hat", 3, "btTop2_on.png", "btTop2_off.png", "btTop2_on-iPad.png",
     "btTop2_off-iPad.png", "BoughtFlag-"},  // hats log the flag's event name
    {"glasses", 3, 2, AppSettings::kGlassItemCount, "avatars-sunglasses", 1, "btTop3_on.png", "btTop3_off.png",
     "btTop3_on-iPad.png", "btTop3_off-iPad.png", "BoughtGlasses-"},
    {"flag", 2, 1, AppSettings::kFlagItemCount, "avatars-flag", 4, "btTop4_on.png", "btTop4_off.png",
     "btTop4_on-iPad.png", "btTop4_off-iPad.png", "BoughtFlag-"},
    {"suit", 5, 4, AppSettings::kSuitItemCount, "avatars-clothing", 2, "btTop5_on.png", "btTop5_off.png",
     "btTop5_on-iPad.png", "btTop5_off-iPad.png", "BoughtSuit-"},
}};

enum { kCharacter = 0, kHat = 1, kGlasses = 2, kFlag = 3, kSuit = 4 };

bool validCategory(int category) { return category >= 0 && category < AvatarCatalogue::kCategoryCount; }

// Setters go through this as well, so a bad index given to setOwned or setWornItem acts on the
// character's settings.
int checkedCategory(int category) {
  if (validCategory(category)) return category;
  platform::logError("avatar catalogue: no category " + std::to_string(category) + "; using the character");
  return kCharacter;
}

}  // namespace

const AvatarCatalogue::Entry& AvatarCatalogue::entry(int category) {
  return kEntries[static_cast<size_t>(checkedCategory(category))];
}

// Turns a code into an index by searching the table: code 4 gives 1, the hat. The -1 must be
// caught by the caller, since entry would turn it into the character.
int AvatarCatalogue::categoryOfCode(int code) {
  for (int c = 0; c < kCategoryCount; ++c)
    if (kEntries[static_cast<size_t>(c)].code == code) return c;
  return -1;
}

std::string AvatarCatalogue::pieceImage(int category, int item, bool pad) {
  return pictureImage(category, item, pad ? "-iPad" : "");
}

// Items count from 0 and file names from 1, so suit item 2 with suffix "-hd" is
// "avatars-clothing3-hd.png".
std::string AvatarCatalogue::pictureImage(int category, int item, const std::string& suffix) {
  return std::string(entry(category).pieceStem) + std::to_string(item + 1) + suffix + ".png";
}

// With 10 items, 4 steps to 3, while 0, a negative item and 37 all go to the last one, 9.
int AvatarCatalogue::previousItem(int category, int item) {
  const int count = entry(category).count;
  return item <= 0 || item > count ? count - 1 : item - 1;
}

// With 10 items, 9 wraps to 0, 12 lands on 3 and -5 gives 0. The count must not be 0, as it is the
// divisor.
int AvatarCatalogue::nextItem(int category, int item) {
  const int count = entry(category).count;
  // Widened so that a wild item cannot overflow on its way back into range.
  return item < -1 ? 0 : static_cast<int>((static_cast<long long>(item) + 1) % count);
}

// The character has no case of its own in this and the following switches; it takes the default
// branch, which checkedCategory leaves to index 0 alone.
int AvatarCatalogue::price(int category, int item) {
  switch (checkedCategory(category)) {
    case kHat: return AppSettings::needCoinsForAvatarHatItem(item);
    case kGlasses: return AppSettings::needCoinsForAvatarGlassItem(item);
    case kFlag: return AppSettings::needCoinsForAvatarFlagItem(item);
    case kSuit: return AppSettings::needCoinsForAvatarSuitItem(item);
    default: return AppSettings::getNeedGoldForCharLock(item);
  }
}

// Despite their names, the lock getters answer true for an item that is owned, and setOwned stores
// true to match.
bool AvatarCatalogue::owned(int category, int item) {
  switch (checkedCategory(category)) {
    case kHat: return AppSettings::getAvatarHatItemLock(item);
    case kGlasses: return AppSettings::getAvatarGlassItemLock(item);
    case kFlag: return AppSettings::getAvatarFlagItemLock(item);
    case kSuit: return AppSettings::getAvatarSuitItemLock(item);
    default: return AppSettings::getCharLock(item);
  }
}

void AvatarCatalogue::setOwned(int category, int item) {
  switch (checkedCategory(category)) {
    case kHat: AppSettings::setAvatarHatItemLock(item, true); break;
    case kGlasses: AppSettings::setAvatarGlassItemLock(item, true); break;
    case kFlag: AppSettings::setAvatarFlagItemLock(item, true); break;
    case kSuit: AppSettings::setAvatarSuitItemLock(item, true); break;
    default: AppSettings::setCharLock(item, true); break;
  }
}

// This is the stored choice, which can differ from the item on show in the tab and stays stored
// while its category is switched off.
int AvatarCatalogue::wornItem(int category) {
  switch (checkedCategory(category)) {
    case kHat: return AppSettings::getCurrentAvatarHatItem();
    case kGlasses: return AppSettings::getCurrentAvatarGlassItem();
    case kFlag: return AppSettings::getCurrentAvatarFlagItem();
    case kSuit: return AppSettings::getCurrentAvatarSuitItem();
    default: return AppSettings::getCurrentPlayer();
  }
}

void AvatarCatalogue::setWornItem(int category, int item) {
  switch (checkedCategory(category)) {
    case kHat: AppSettings::setCurrentAvatarHatItem(item); break;
    case kGlasses: AppSettings::setCurrentAvatarGlassItem(item); break;
    case kFlag: AppSettings::setCurrentAvatarFlagItem(item); break;
    case kSuit: AppSettings::setCurrentAvatarSuitItem(item); break;
    default: AppSettings::setCurrentPlayer(item); break;
  }
}

bool AvatarCatalogue::categoryWorn(int category) {
  switch (checkedCategory(category)) {
    case kHat: return AppSettings::getUseAvatarHatCategory();
    case kGlasses: return AppSettings::getUseAvatarGlassCategory();
    case kFlag: return AppSettings::getUseAvatarFlagCategory();
    case kSuit: return AppSettings::getUseAvatarSuitCategory();
    default: return true;
  }
}

// For the character the call changes nothing, so buying and wearing code can call it for every
// category without a special case.
void AvatarCatalogue::setCategoryWorn(int category, bool worn) {
  switch (checkedCategory(category)) {
    case kHat: AppSettings::setUseAvatarHatCategory(worn); break;
    case kGlasses: AppSettings::setUseAvatarGlassCategory(worn); break;
    case kFlag: AppSettings::setUseAvatarFlagCategory(worn); break;
    case kSuit: AppSettings::setUseAvatarSuitCategory(worn); break;
    default: break;  // a character is always worn
  }
}

// Both tests are needed: a category that is switched off still has a stored item, which would
// otherwise count as worn.
bool AvatarCatalogue::isWorn(int category, int item) { return categoryWorn(category) && wornItem(category) == item; }

std::string AvatarCatalogue::storedName() { return AppSettings::getQvName(); }
