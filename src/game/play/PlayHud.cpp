/*
 * Builds the labels, buttons, pictures and chaser bar of a run as children of the play layer, then
 * changes them through small show calls. build comes first, since it stores the layer and screen
 * size that floating texts rely on and creates the handles the show calls test. Each of those
 * calls does nothing while its handle is empty. Floating texts are kept in no member: they are
 * found again by tag among the layer's children and remove themselves once faded.
 */
#include "play/PlayHud.h"

#include <cstdio>

#include "engine/ActionColor.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionProgressTimer.h"
#include "engine/ActionTransform.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "kit/GrowButton.h"
#include "platform/Device.h"
#include "play/HudPlate.h"
#include "play/TextOutline.h"

namespace {
constexpr const char* kFont = "Sphericals";
constexpr const char* kFloatingFont = "Sphericals";
constexpr int kFloatingTag = 0x71e;     // marks the floating texts among the layer's children
// On a phone 17.5 * 0.09 gives an outline of about 1.6, on a pad 40 * 0.09 gives 3.6.
constexpr float kOutlineShare = 0.09f;  // a floating text's outline, as a share of its font size
bool isPad() { return platform::Device::current().isPad(); }
float pick(float phone, float pad) { return isPad() ? pad : phone; }
// Pad places are no fixed multiple of the phone ones (456, 297 pairs with 980, 720), so moving a
// node means editing both points.
engine::Vec2 pickPoint(engine::Vec2 phone, engine::Vec2 pad) { return isPad() ? pad : phone; }
std::string pickFile(const char* phone, const char* pad) { return isPad() ? pad : phone; }
float fontSize() { return pick(17.5f, 40); }
}  // namespace

void PlayHud::build(engine::Layer& layer, int screenW, int screenH, const std::string& objectiveDesc, int rockets,
                    Press pause, Press power) {
  // Borrowed, not owned: showFloatingText and floatingTexts go through this pointer later, so the
  // layer must outlive those calls.
  layer_ = &layer;
  screenW_ = screenW;
  screenH_ = screenH;

  _sprTouchMe = engine::Sprite::create(pickFile("help_touchme.png", "help_touchme-hd.png"));
  _sprTouchMe->setPosition(pickPoint({350, 170}, {700, 340}));
  _sprTouchMe->setVisible(false);
  layer.addChild(_sprTouchMe);

  auto pauseButton = GrowButton::buttonWithSprite(pickFile("btnPause_on.png", "btnPause_on-iPad.png"),
                                                  pickFile("btnPause_off.png", "btnPause_off-iPad.png"),
                                                  std::move(pause));
  pauseButton->setPosition(pickPoint({456, 297}, {980, 720}));
  pauseButton_ = pauseButton.get();
  layer.addChild(pauseButton);

  _scoreFont = engine::LabelTTF::create("SCORE:0", kFont, fontSize());
  // Anchored at its lower left corner, so the text grows to the right as the score gains digits.
  _scoreFont->setAnchorPoint({0, 0});
  _scoreFont->setPosition(pickPoint({280, 280}, {600, 680}));
  HudPlate::addTo(*_scoreFont);
  layer.addChild(_scoreFont);
  // Must match the "SCORE:0" text above: showScore skips a score equal to this one, so a stale
  // value after a second build would leave the new label wrong.
  labelScore_ = 0;

  _touchFont = engine::LabelTTF::create("TAP SCREEN TO START!", kFont, fontSize());
  _touchFont->setPosition(pickPoint({240, 160}, {512, 384}));
  HudPlate::addTo(*_touchFont);
  layer.addChild(_touchFont);

  // Made and placed but never shown: the objective text is always empty.
  _objectiveFont = engine::LabelTTF::create(objectiveDesc, kFont, fontSize());
  // The label gets no parent, so this handle alone keeps it alive until release.
  _objectiveFont->setPosition(pickPoint({240, 270}, {512, 668}));

  const std::string missile = pickFile("btnMissile.png", "btnMissile-hd.png");
  _powerButton = GrowButton::buttonWithSprite(missile, missile, std::move(power));
  _powerButton->setPosition(pickPoint({430, 28}, {916, 67}));
  layer.addChild(_powerButton);

  auto rocketsLabel = engine::LabelTTF::create(objectiveDesc, kFont, fontSize());
  rocketsLabel->setString(std::to_string(rockets));
  rocketsLabel->setPosition(pickPoint({445, 16}, {952, 40}));
  // A plain pointer: the layer's child list owns the label, and the pointer is good only while the
  // label stays there.
  _qvTxt = rocketsLabel.get();
  HudPlate::addTo(*rocketsLabel);
  layer.addChild(rocketsLabel);

  const engine::Vec2 bar = pickPoint({131, 21}, {279, 50});
  lifeSprite = engine::Sprite::create(pickFile("life_bar.png", "life_bar-hd.png"));
  lifeSprite->setPosition(bar);
  layer.addChild(lifeSprite);

  mProgressBar = engine::ProgressTimer::create(pickFile("life_bar1.png", "life_bar1-hd.png"));
  mProgressBar->setType(engine::ProgressTimerType::HorizontalBarLR);
  mProgressBar->setPosition(bar);
  // Z order 1 keeps the fill above the bar picture that sits at the same point.
  layer.addChild(mProgressBar, 1);

  _evilSprite = engine::Sprite::create(pickFile("Evil.png", "Evil-hd.png"));
  _evilSprite->setScale(0.5f);
  _evilSprite->setPosition(pickPoint({35, 30}, {75, 72}));
  layer.addChild(_evilSprite);
}

void PlayHud::buildWallet(engine::Layer& layer, int coins) {
  _qcFont = engine::LabelTTF::create(std::to_string(coins), engine::Size{}, engine::TextAlignment::Left, kFont,
                                     fontSize());
  _qcFont->setAnchorPoint({0, 1});
  _qcFont->setPosition(pickPoint({60, 301}, {127, 723}));
  HudPlate::addTo(*_qcFont);
  layer.addChild(_qcFont);
  qcSprite = engine::Sprite::create(pickFile("smallCoin.png", "smallCoin-iPad.png"));
  qcSprite->setAnchorPoint({0, 1});
  qcSprite->setPosition(pickPoint({21, 309}, {45, 741}));
  layer.addChild(qcSprite);
}

// Lets go of handles only; nodes that were added to the layer remain its children. The show calls
// for the handles reset here then do nothing.
void PlayHud::release() {
  _scoreFont.reset();
  _touchFont.reset();
  _objectiveFont.reset();
  _powerButton.reset();
  _qcFont.reset();
  mProgressBar.reset();
}

void PlayHud::showScore(int score) {
  // The label already shows this score: no text to build, nothing to lay out.
  if (labelScore_ == score || !_scoreFont) return;
  labelScore_ = score;
  // The longest 32-bit value, -2147483648, needs 18 bytes with the prefix and the closing zero, so
  // nothing is cut off.
  char text[32];
  std::snprintf(text, sizeof text, "SCORE:%d", score);
  _scoreFont->setString(text);
}

void PlayHud::showWallet(int coins) {
  if (_qcFont) _qcFont->setString(std::to_string(coins));
}

void PlayHud::showRockets(int rockets) {
  if (_qvTxt) _qvTxt->setString(std::to_string(rockets));
}

void PlayHud::showChaserBar(float percent) {
  if (mProgressBar) mProgressBar->setPercentage(percent);
}

void PlayHud::fillChaserBar() {
  if (mProgressBar) mProgressBar->runAction(engine::ProgressTo::create(1.0f, 100));
}

void PlayHud::showStartTexts(bool show) {
  if (_touchFont) _touchFont->setVisible(show);
  if (_objectiveFont) _objectiveFont->setVisible(show);
}

void PlayHud::setObjective(const std::string& text) {
  if (_objectiveFont) _objectiveFont->setString(text);
}

void PlayHud::showTouchMe(bool show) {
  if (_sprTouchMe) _sprTouchMe->setVisible(show);
}

void PlayHud::showFloatingText(const std::string& text, int k, float seconds, float scale) {
  if (!layer_) return;
  auto label = engine::LabelTTF::create("11", kFloatingFont, fontSize());
  label->setString(text);
  // Multiplying before the whole-number division keeps the height exact to the point: 320 * 12 /
  // 16 is 240, while 12 / 16 first would give 0.
  label->setPosition(static_cast<float>(screenW_ / 2), static_cast<float>(screenH_ * k / 16));
  label->setTag(kFloatingTag);
  // White on the snow world's sky reads at under 2:1; the outline carries it.
  if (TextOutline* outline = TextOutline::addTo(*label, fontSize() * kOutlineShare))
    outline->runAction(engine::FadeOut::create(seconds));
  label->runAction(engine::ScaleTo::create(seconds, scale));
  engine::Node* raw = label.get();
  // The removal is last in the sequence so the fade can finish. The callback holds a plain pointer
  // because a shared one, kept by the label's own action, would make the label hold itself alive.
  label->runAction(engine::Sequence::create(
      {engine::FadeOut::create(seconds), engine::CallFunc::create([raw] { raw->removeFromParentAndCleanup(true); })}));
  layer_->addChild(label);
}

// Returns borrowed pointers, each good only until its label's fade ends and removes it, so call
// again rather than keep the list.
std::vector<engine::LabelTTF*> PlayHud::floatingTexts() const {
  std::vector<engine::LabelTTF*> out;
  if (!layer_) return out;
  for (const auto& c : layer_->getChildren())
    if (c->getTag() == kFloatingTag)
      if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) out.push_back(l);
  return out;
}
