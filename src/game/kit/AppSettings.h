#pragma once
// The game's persistent state (wallet, world locks, open levels and stars,
// avatar pieces owned and worn, upgrades, rockets, volumes, bonus state, the
// quimble's name) and every price, as class operations over the platform's
// user-defaults store. Always called on the main thread.
//
// Every setter but setQvName has committed to disk when it returns;
// setQvName is kept in memory until the next durable write or save.
// Lock flags are stored as 0.0 / 1.0: YES means locked for worlds, owned for
// characters and avatar items.
//
// No two operations here share a first selector keyword, so each keeps only
// its first keyword as its name.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class PlistValue;
}

class AppSettings {
 public:
  AppSettings() = delete;

  // Item counts of the avatar kinds and the top upgrade level.
  static constexpr int kCharacterCount = 8;
  static constexpr int kFlagItemCount = 34;
  static constexpr int kGlassItemCount = 5;
  static constexpr int kHatItemCount = 13;
  static constexpr int kSuitItemCount = 7;
  static constexpr int kMaxUpgradeLevel = 6;
  static constexpr const char* kDefaultsFile = "option.plist";
  // What a rocket-pack price reads when the store holds none (or a bad one):
  // such a pack cannot be bought.
  static constexpr int kUnknownPrice = -1;
  static constexpr const char* kDefaultQvName = "My Quimble";
  // The longest name the designer keeps (a long one is fitted to its place,
  // down to small print); a longer stored one is cut when read.
  static constexpr int kMaxQvNameLength = 64;

  // Registers the values of the defaults file "option.plist" as the store's
  // defaults. A missing or unreadable file is logged and the game goes on
  // with whatever it yielded.
  static void defineUserDefaults();
  // Empty when `defaults` can serve as the defaults file (a dictionary that
  // prices every rocket pack), else what is wrong with it.
  static std::string checkDefaults(const platform::PlistValue& defaults);

  // --- volumes, world, wallet, character, rockets ---
  static void setBackgroundVolume(float volume);  // "music"
  static float backgroundVolume();
  static void setEffectVolume(float volume);  // "effect"
  static float effectVolume();
  static void setStage(int world);  // "currentStage"
  static int getStage();            // narrowed to a signed 8-bit value
  static int getMyQC();             // "myqc", the wallet
  static void setMyQC(int coins);
  static void addMyQC(int coins);  // saturates instead of overflowing
  static void subMyQC(int coins);  // never below 0
  static int getCurrentPlayer();   // "currentplayer", clamped to 0..7
  static void setCurrentPlayer(int character);
  static int getPowerups();  // "powerups", rockets owned
  static void setPowerups(int rockets);
  static void addPowerups(int rockets);
  static void subOnePowerup();

  // --- rocket-pack prices (only the defaults file supplies them; kUnknownPrice
  // when it does not, which refuses the purchase) ---
  static int getNeedGoldForPowerupItem1();
  static int getNeedGoldForPowerupItem5();
  static int getNeedGoldForPowerupItem10();
  static int getNeedGoldForPowerupItem25();

  // --- one-time marks, name, bonus ---
  static bool isEnterGame();  // "isentergame": a run once went past x 7000
  static void setEnterGame();
  static bool getStateNewState();  // "NewState": store invitation accepted
  static void setStateNewState(bool state);
  static std::string getQvName();  // "QVName", at most kMaxQvNameLength characters
  static void setQvName(const std::string& name);
  static bool getUnlockedExpertMode();  // "ExpertModeUnlocked"
  static void setUnlockedExpertMode(bool unlocked);
  // "currentTime": when the game last went to the background.
  static void setCurrentDate(std::chrono::system_clock::time_point date);
  static std::optional<std::chrono::system_clock::time_point> getOldDate();
  static void setBonusTime(int seconds);  // "bonusTime"
  static int getBonusTime();
  static void setBonusFirstType(bool pressed);  // "BonusFirstPressed"
  static int getBonusFirstPressType();
  static int getDistanceForStage(int world);
  static int getGoldForCompleteStage(int world);

  // --- worlds, levels, stars, characters ---
  static void setLockForStage(int world, bool flag);  // YES = locked
  static bool getLockForStage(int world);
  static void setLevelForStage(int world, int level);  // open level count
  static int getLevelForStage(int world);
  // Grade 1 = three stars, 2 = two, 3 = one.
  static void setRankingForLevel(int grade, int level, int stage);
  static int getRankingForLevel(int level, int stage);
  static void setCharLock(int character, bool lockFlag);  // YES = owned
  static bool getCharLock(int character);

  // --- avatar accessories: worn flag, owned flag per item, item worn ---
  static void setUseAvatarFlagCategory(bool use);
  static bool getUseAvatarFlagCategory();
  static void setAvatarFlagItemLock(int item, bool lockFlag);
  static bool getAvatarFlagItemLock(int item);
  static void setCurrentAvatarFlagItem(int item);
  static int getCurrentAvatarFlagItem();  // clamped to 0..33

  static void setUseAvatarGlassCategory(bool use);
  static bool getUseAvatarGlassCategory();
  static void setAvatarGlassItemLock(int item, bool lockFlag);
  static bool getAvatarGlassItemLock(int item);
  static void setCurrentAvatarGlassItem(int item);
  static int getCurrentAvatarGlassItem();  // clamped to 0..4

  static void setUseAvatarHatCategory(bool use);
  static bool getUseAvatarHatCategory();
  static void setAvatarHatItemLock(int item, bool lockFlag);
  static bool getAvatarHatItemLock(int item);
  static void setCurrentAvatarHatItem(int item);
  static int getCurrentAvatarHatItem();  // clamped to 0..12

  static void setUseAvatarSuitCategory(bool use);
  static bool getUseAvatarSuitCategory();
  static void setAvatarSuitItemLock(int item, bool lockFlag);
  static bool getAvatarSuitItemLock(int item);
  static void setCurrentAvatarSuitItem(int item);
  static int getCurrentAvatarSuitItem();  // clamped to 0..6

  // --- upgrades (levels 0..6; getters clamp) ---
  static void setSpeedLevel(int level);
  static int speedLevel();
  static void setHeightLevel(int level);
  static int heightLevel();
  static void setMagnetLevel(int level);
  static int magnetLevel();
  static void setCoinsLevel(int level);
  static int coinsLevel();

  // --- prices (0 for an index outside its table) ---
  static int getNeedGoldForCharLock(int character);
  static int needCoinsForAvatarFlagItem(int item);
  static int needCoinsForAvatarGlassItem(int item);
  static int needCoinsForAvatarHatItem(int item);
  static int needCoinsForAvatarSuitItem(int item);
  static int getQuimblGoldForStage(int world);
  // Levels 1..6 cost the upgrade table's entry; any other level costs 0.
  static int needCoinsForSpeedLevel(int level);
  static int needCoinsForHeightLevel(int level);
  static int needCoinsForMagnetLevel(int level);
  static int needCoinsForCoinsLevel(int level);

  // Upgrade purchases: YES when the level is (or, with checkOnly, would be)
  // bought. A level outside 1..6 is never bought. Wallet and level are
  // committed together.
  static bool updateSpeedLevel(int level, bool checkOnly);
  static bool updateHeightLevel(int level, bool checkOnly);
  static bool updateMagnetLevel(int level, bool checkOnly);
  static bool updateCoinsLevel(int level, bool checkOnly);

  // A purchase of the screens (a world, a character, an accessory, a rocket
  // pack): refused (NO, nothing changed) when the wallet holds fewer coins
  // than `price`; else takes the price and runs `grant` (the item's own
  // writes), all committed in one transaction before it returns.
  static bool buyWithCoins(int price, const std::function<void()>& grant);
};
