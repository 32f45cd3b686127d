#pragma once
// The play scene's heads-up display: score, wallet, rockets, the chaser bar,
// the start texts and the touch-me help, their plates, and the floating texts
// of the bonuses. It builds its nodes on the play layer and keeps handles to
// them; the layer says what to show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class LabelTTF;
class Layer;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace engine

class GrowButton;

class PlayHud {
 public:
  using Press = std::function<void(engine::MenuItem*)>;

  // The help sprite, pause button, score, start and objective texts, the
  // rocket button and its count, the chaser bar and the chaser's face, added
  // to `layer` in that order.
  // `screenW`, `screenH` place the floating texts.
  void build(engine::Layer& layer, int screenW, int screenH, const std::string& objectiveDesc, int rockets, Press pause,
             Press power);
  // The wallet and its coin icon, added last so they draw over the rest.
  void buildWallet(engine::Layer& layer, int coins);
  // Drops the handles the layer's teardown lets go of.
  void release();

  // Shows `score` in the score label; a score already shown builds no text.
  void showScore(int score);
  void showWallet(int coins);
  void showRockets(int rockets);
  // The chaser bar, 0..100.
  void showChaserBar(float percent);
  // The chaser bar fills up over the first second on show.
  void fillChaserBar();
  // "TAP SCREEN TO START!" and the objective text.
  void showStartTexts(bool show);
  void setObjective(const std::string& text);
  void showTouchMe(bool show);

  // A bonus text rising at height k/16 of the screen, growing to `scale` and
  // fading in `seconds`, then removed.
  void showFloatingText(const std::string& text, int k, float seconds, float scale);
  // The floating texts on show, oldest first.
  std::vector<engine::LabelTTF*> floatingTexts() const;

  engine::Sprite* sprTouchMe() const { return _sprTouchMe.get(); }
  engine::LabelTTF* scoreFont() const { return _scoreFont.get(); }
  engine::LabelTTF* touchFont() const { return _touchFont.get(); }
  engine::LabelTTF* objectiveFont() const { return _objectiveFont.get(); }
  engine::LabelTTF* qcFont() const { return _qcFont.get(); }
  engine::LabelTTF* qvTxt() const { return _qvTxt; }
  engine::ProgressTimer* progressBar() const { return mProgressBar.get(); }
  GrowButton* powerButton() const { return _powerButton.get(); }
  GrowButton* pauseButton() const { return pauseButton_; }

 private:
  engine::Layer* layer_ = nullptr;  // the play layer that holds the nodes
  int screenW_ = 0, screenH_ = 0;
  std::shared_ptr<engine::Sprite> qcSprite;
  std::shared_ptr<engine::Sprite> _sprTouchMe;
  std::shared_ptr<engine::Sprite> _evilSprite;
  std::shared_ptr<engine::LabelTTF> _scoreFont, _touchFont, _objectiveFont, _qcFont;
  engine::LabelTTF* _qvTxt = nullptr;
  std::shared_ptr<engine::Sprite> lifeSprite;
  std::shared_ptr<engine::ProgressTimer> mProgressBar;
  std::shared_ptr<GrowButton> _powerButton;
  GrowButton* pauseButton_ = nullptr;
  int labelScore_ = 0;  // the score the score label shows (it starts as "SCORE:0")
};
