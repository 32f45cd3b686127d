#pragma once
// The title screen, the first scene and the hub of the menus: play (world
// selection), store, tournaments, more games, help, the social page,
// leaderboard, achievements, mute, and the timed bonus with its countdown.
// It starts a tournament run when "START_TOURNAMENT" arrives.
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "kit/ScreenFactory.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace engine
namespace platform {
struct Notification;
}
class GrowButton;

class TitleLayer : public engine::Layer, public ScreenFactory<TitleLayer> {
 public:
  static constexpr int kBonusCoins = 200;
  static constexpr float kBonusRefreshSeconds = 0.5f;

  TitleLayer();
  ~TitleLayer() override;
  // Every picture the title shows at once, for decoding ahead at start-up.
  static std::vector<std::string> pictureFiles();
  std::string className() const override { return "TitleLayer"; }
  void report(nlohmann::json& out) const override;
  void onExit() override;

  // --- buttons (the item is not read) ---
  void actionMission(engine::MenuItem* sender);  // play: to world selection
  void actionStore(engine::MenuItem* sender);
  void multiplayerAction();
  void moreGamesAction();
  void actionHelp(engine::MenuItem* sender);
  void actionMute(engine::MenuItem* sender);  // music and effects toggle on their own
  void actionFacebook(engine::MenuItem* sender);
  void actionOnline(engine::MenuItem* sender);
  void actionAchievements(engine::MenuItem* sender);
  void receiveTournamentStartedNotification(const platform::Notification& notification);
  void playEndlessAction();
  void actionOptions(engine::MenuItem* sender);
  void actionStats(engine::MenuItem*) {}
  void removeSceneCache() {}

  // --- timed bonus ---
  void onCollection(engine::MenuItem* sender);
  void startBonusTimer();
  void onBonusTimer(float dt);
  void dispBonusLabel();

  // Whether a scene change has been asked for: the screen then takes no more input.
  bool isLeaving() const { return leaving_; }

  // Children of the layer (the node tree owns them).
  engine::Sprite* sprTitle = nullptr;
  GrowButton* btnMission = nullptr;  // the play button
  GrowButton* btnPlay = nullptr;     // the store button
  GrowButton* btnMulti = nullptr;
  GrowButton* btnMoreGames = nullptr;
  GrowButton* btnHelp = nullptr;
  GrowButton* btnFaceBook = nullptr;
  GrowButton* btnOnline = nullptr;
  GrowButton* btnAchievements = nullptr;
  GrowButton* btnMute = nullptr;
  engine::MenuItemImage* btnCollection = nullptr;
  engine::MenuItemImage* btnCollection_gray = nullptr;

 private:
  friend class ScreenFactory<TitleLayer>;
  void init();
  void chooseBonusLook();
  void startTournamentRun();
  void stopObserving();

  engine::LabelTTF* bonusLabel = nullptr;
  bool leaving_ = false;
  bool tournamentStarted_ = false;
  bool observing_ = false;
};
