#pragma once
// The five kinds of avatar pieces as the avatar tab sees them, by category
// index (0 character, 1 hat, 2 glasses, 3 flag, 4 suit): their category code,
// their row of the piece-position tables, item count, pictures, and the
// settings that say what is owned and worn. An index or item out of range
// never reaches a table: it is logged and answered as a safe value.
#include <string>

class AvatarCatalogue {
 public:
  AvatarCatalogue() = delete;

  struct Entry {
    const char* name;       // for the log
    int code;               // 1 character, 2 flag, 3 glasses, 4 hat, 5 suit
    int row;                // of ResourceManager's tables
    int count;              // items
    const char* pieceStem;  // "avatars-hat": item + 1 follows
    int previewZ;           // body 0, glasses 1, suit 2, hat 3, flag 4
    const char* tabOn;      // category button, toggle index 0
    const char* tabOff;     // toggle index 1
    const char* tabOnPad;
    const char* tabOffPad;
    const char* boughtEvent;  // analytics, item number appended
  };

  static constexpr int kCategoryCount = 5;

  // An index outside 0..4 answers the character's entry (logged).
  static const Entry& entry(int category);
  // The category index of a code 1..5; -1 for any other code.
  static int categoryOfCode(int code);

  // The piece's picture on the tab: "avatars-hat3.png", on the pad "avatars-hat3-iPad.png".
  static std::string pieceImage(int category, int item, bool pad);
  // The piece's picture for the shared bitmap, with `suffix` "", "-hd" or "-iPad".
  static std::string pictureImage(int category, int item, const std::string& suffix);

  // The item an arrow steps to: the previous / next one, wrapping around the
  // category; an item out of range steps back into it.
  static int previousItem(int category, int item);
  static int nextItem(int category, int item);

  static int price(int category, int item);
  static bool owned(int category, int item);
  // Marks the item owned (no payment: callers run it inside a purchase).
  static void setOwned(int category, int item);
  // The stored worn item (the worn character for the character).
  static int wornItem(int category);
  static void setWornItem(int category, int item);
  // Whether the accessory category is worn; a character is always worn.
  static bool categoryWorn(int category);
  static void setCategoryWorn(int category, bool worn);
  // The item is the stored worn one and its category is worn.
  static bool isWorn(int category, int item);

  static std::string storedName();
};
