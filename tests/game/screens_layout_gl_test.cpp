// Every screen and overlay of the game, drawn for real on each device, checked
// for what can be checked without eyes: every label and button lies inside
// the screen, no two labels and no two buttons overlap, and every label reads
// at a contrast of at least 4.5:1 against the pixels behind its glyphs.
// The floating texts of play are checked over every world's sky, and an
// alert over the busiest screen.
// Set QUIMBLE_LAYOUT_SHOTS to a folder to keep each frame as a PNG.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AlertOverlay.h"
#include "engine/GLView.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/RenderDevice.h"
#include "engine/TextRenderer.h"
#include "kit/AppSettings.h"
#include "kit/CCLabelFX.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/NewDesignLayer.h"
#include "menus/OptionLayer.h"
#include "menus/StageLayer.h"
#include "menus/StoreLayer.h"
#include "menus/StoreSubAvatarLayer.h"
#include "menus/TitleLayer.h"
#include "menus_fixture.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameCompleteLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/PauseLayer.h"
#include "testsupport/PixelFrame.h"

namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float overlap(const Box& o) const {
    float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
    return w > 0 && h > 0 ? w * h : 0;
  }
  std::string str() const {
    std::ostringstream s;
    s << "(" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
    return s.str();
  }
};

// Node-local rectangle -> axis-aligned box in world points.
Box worldBox(const engine::Node& n, float x0, float y0, float x1, float y1) {
  const engine::AffineTransform t = n.nodeToWorldTransform();
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 p : {engine::Vec2{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
    engine::Vec2 w = t.apply(p);
    b.x0 = std::min(b.x0, w.x), b.y0 = std::min(b.y0, w.y), b.x1 = std::max(b.x1, w.x), b.y1 = std::max(b.y1, w.y);
  }
  return b;
}

bool shownAll(const engine::Node* n) {
  for (; n; n = n->getParent())
    if (!n->getVisible() || n->getOpacity() == 0) return false;
  return true;
}

// A label's glyphs as the text stack draws them: coverage per pixel of its
// texture (top row first), and the box of the ink in world points.
struct Glyphs {
  engine::LabelTTF* label = nullptr;
  engine::TextBitmap bitmap;
  float scale = 1;  // texture pixels per point
  Box ink;
  std::string name() const { return "label \"" + label->getString() + "\""; }
  float coverage(engine::Vec2 local) const {
    int px = static_cast<int>(local.x * scale), py = static_cast<int>(bitmap.contentSize.height - local.y * scale);
    if (px < 0 || py < 0 || px >= bitmap.width || py >= bitmap.height) return 0;
    return bitmap.rgba[(static_cast<size_t>(py) * bitmap.width + px) * 4 + 3] / 255.0f;
  }
};

bool glyphsOf(engine::LabelTTF* label, Glyphs& g) {
  g.label = label;
  g.scale = engine::Director::sharedDirector().getContentScaleFactor();
  if (label->getString().empty() ||
      !engine::renderText(label->getString(), label->getFontName(), label->getFontSizeInPixels(),
                          label->getDimensionsInPixels(), label->getAlignment(), g.bitmap))
    return false;
  int minX = g.bitmap.width, minY = g.bitmap.height, maxX = -1, maxY = -1;
  for (int y = 0; y < g.bitmap.height; ++y)
    for (int x = 0; x < g.bitmap.width; ++x)
      if (g.bitmap.rgba[(static_cast<size_t>(y) * g.bitmap.width + x) * 4 + 3] > 96) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX < 0) return false;
  const float h = g.bitmap.contentSize.height;
  g.ink = worldBox(*label, minX / g.scale, (h - maxY - 1) / g.scale, (maxX + 1) / g.scale, (h - minY) / g.scale);
  return true;
}

double luminance(double r, double g, double b) {
  auto lin = [](double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// A drawn frame and its pixels per point.
struct Frame : testsupport::PixelFrame {
  float scale = 1;
};

void collect(engine::Node* n, std::vector<engine::LabelTTF*>& labels, std::vector<engine::MenuItem*>& buttons) {
  if (!n->getVisible()) return;
  if (auto* l = dynamic_cast<engine::LabelTTF*>(n)) labels.push_back(l);
  if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(n)) {
    buttons.push_back(toggle);
    return;  // its faces are its own children
  }
  if (auto* item = dynamic_cast<engine::MenuItem*>(n)) buttons.push_back(item);
  for (const auto& c : n->getChildren()) collect(c.get(), labels, buttons);
}

struct DeviceCase {
  const char* name;
  platform::DeviceProfile profile;
};
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class ScreensLayoutTest : public MenusFixture, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    MenusFixture::SetUp();
    platform::setLogQuiet(true);
    platform::Device::current().setProfile(GetParam().profile);
    engine::GLView::Options o;
    o.offscreen = true;
    view_ = engine::GLView::create(o);
    // A returning player with coins, some progress and a name of her own.
    AppSettings::setMyQC(12345);
    AppSettings::setLevelForStage(1, 7);
    AppSettings::setEnterGame();
    AppSettings::setSpeedLevel(2);
    AppSettings::setCoinsLevel(5);
    AppSettings::setPowerups(12);
    launch();
  }
  void TearDown() override {
    engine::Director::resetSharedDirector();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    MenusFixture::TearDown();
    view_.reset();
  }

  Frame render() {
    Frame f;
    view_->beginFrame();
    director().drawScene(engine::renderDevice());
    static_cast<testsupport::PixelFrame&>(f) = testsupport::PixelFrame::read(*view_);
    EXPECT_FALSE(f.empty());
    f.scale = f.width() / director().getWinSize().width;
    return f;
  }

  void keepShot(const std::string& name) {
    const char* dir = std::getenv("QUIMBLE_LAYOUT_SHOTS");
    if (!dir || !*dir) return;
    view_->beginFrame();
    director().drawScene(engine::renderDevice());
    view_->saveScreenshotPNG(std::string(dir) + "/" + GetParam().name + "_" + name + ".png");
  }

  // Checks the labels and buttons under `root` against the frame on show.
  void check(const std::string& screen, engine::Node* root) {
    SCOPED_TRACE(screen);
    ASSERT_NE(root, nullptr);
    keepShot(screen);
    const engine::Size win = director().getWinSize();
    std::vector<engine::LabelTTF*> labels;
    std::vector<engine::MenuItem*> buttons;
    collect(root, labels, buttons);

    // Buttons: inside the screen, none on another.
    std::vector<std::pair<engine::MenuItem*, Box>> buttonBoxes;
    for (auto* b : buttons) {
      if (!shownAll(b)) continue;
      const engine::Size s = b->getContentSize();
      Box box = worldBox(*b, 0, 0, s.width, s.height);
      EXPECT_TRUE(box.x0 >= -0.5f && box.y0 >= -0.5f && box.x1 <= win.width + 0.5f && box.y1 <= win.height + 0.5f)
          << "a button leaves the screen: " << box.str();
      buttonBoxes.push_back({b, box});
    }
    for (size_t i = 0; i < buttonBoxes.size(); ++i)
      for (size_t j = i + 1; j < buttonBoxes.size(); ++j)
        EXPECT_LE(buttonBoxes[i].second.overlap(buttonBoxes[j].second), 1.0f)
            << "buttons overlap: " << buttonBoxes[i].second.str() << " and " << buttonBoxes[j].second.str();

    // Labels: their ink inside the screen and on no other label's ink.
    std::vector<Glyphs> glyphs;
    for (auto* l : labels) {
      Glyphs g;
      if (shownAll(l) && glyphsOf(l, g)) glyphs.push_back(std::move(g));
    }
    for (const auto& g : glyphs)
      EXPECT_TRUE(g.ink.x0 >= 0 && g.ink.y0 >= 0 && g.ink.x1 <= win.width && g.ink.y1 <= win.height)
          << g.name() << " leaves the screen: " << g.ink.str();
    for (size_t i = 0; i < glyphs.size(); ++i)
      for (size_t j = i + 1; j < glyphs.size(); ++j)
        EXPECT_LE(glyphs[i].ink.overlap(glyphs[j].ink), 0.0f)
            << glyphs[i].name() << " " << glyphs[i].ink.str() << " overlaps " << glyphs[j].name() << " "
            << glyphs[j].ink.str();

    // Contrast: what lies behind the glyphs is the frame drawn without any
    // label's text (a plate a label carries behind it stays).
    std::vector<std::pair<engine::LabelTTF*, uint8_t>> hidden;
    for (auto* l : labels) {
      hidden.push_back({l, l->getOpacity()});
      l->setOpacity(0);
    }
    const Frame behind = render();
    for (auto [l, opacity] : hidden) l->setOpacity(opacity);
    for (const auto& g : glyphs) {
      double fr = g.label->getColor().r, fg = g.label->getColor().g, fb = g.label->getColor().b;
      if (auto* fx = dynamic_cast<CCLabelFX*>(g.label)) {
        fr = fr * fx->fillColor().r / 255, fg = fg * fx->fillColor().g / 255, fb = fb * fx->fillColor().b / 255;
      }
      const double alpha = g.label->getOpacity() / 255.0;
      const engine::AffineTransform toLocal = g.label->worldToNodeTransform();
      std::vector<double> ratios;
      double sum[3] = {0, 0, 0};
      for (int y = std::max(0, static_cast<int>(g.ink.y0 * behind.scale));
           y < std::min(behind.height(), static_cast<int>(std::ceil(g.ink.y1 * behind.scale))); ++y)
        for (int x = std::max(0, static_cast<int>(g.ink.x0 * behind.scale));
             x < std::min(behind.width(), static_cast<int>(std::ceil(g.ink.x1 * behind.scale))); ++x) {
          const engine::Vec2 local = toLocal.apply({(x + 0.5f) / behind.scale, (y + 0.5f) / behind.scale});
          if (g.coverage(local) < 0.75f) continue;
          const testsupport::Rgb c = behind.at(x, y);
          const int p[3] = {c.r, c.g, c.b};
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
          const double lb = luminance(p[0], p[1], p[2]);
          const double lt = luminance(alpha * fr + (1 - alpha) * p[0], alpha * fg + (1 - alpha) * p[1],
                                      alpha * fb + (1 - alpha) * p[2]);
          ratios.push_back(contrast(lt, lb));
        }
      if (ratios.empty()) continue;  // its glyphs lie off the screen, reported above
      // Nine glyph pixels in ten must read: a star or a sparkle may pass behind a few.
      std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 10), ratios.end());
      const double n = static_cast<double>(ratios.size());
      EXPECT_GE(ratios[ratios.size() / 10], 4.5)
          << g.name() << " at " << g.ink.str() << " is hard to read: text (" << fr << ", " << fg << ", " << fb
          << ") on about (" << std::lround(sum[0] / n) << ", " << std::lround(sum[1] / n) << ", "
          << std::lround(sum[2] / n) << ")";
    }
  }

  // The first game's hint comes up over the game-over overlay: an alert of
  // the engine's own, not part of the screen under test.
  void closeAlerts() {
    for (int i = 0; i < 5 && platform::AlertCenter::shared().visibleAlert(); ++i) {
      platform::AlertCenter::shared().pressButton(0);
      tick(30);
    }
    EXPECT_FALSE(platform::AlertCenter::shared().visibleAlert());
  }

  void showNow(engine::NodePtr screen) {
    show(std::move(screen));
    tick(60);
  }

  // The play scene of a world's first level, as the road through the menus leaves it.
  GameLayer* play(int world) {
    AppSettings::setStage(world);
    GameLayer::setStageAndLevel(world, 1);
    auto layer = GameLayer::node();
    layer->setMGameType(world);
    showNow(layer);
    return layer.get();
  }

  std::unique_ptr<engine::GLView> view_;
};

TEST_P(ScreensLayoutTest, EveryScreenIsLaidOutInsideTheScreenAndLegible) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";

  showNow(TitleLayer::node());
  check("title", shown());

  delegate->fFromTitleForHelp = true;
  showNow(HelpLayer::node());
  check("help", shown());

  for (int world : {1, 2}) {  // world 2 is locked: its price shows
    StageLayer::resetForTest();
    AppSettings::setStage(world);
    showNow(StageLayer::node());
    check("world selection " + std::to_string(world), shown());
  }

  AppSettings::setRankingForLevel(1, 1, 1);
  AppSettings::setRankingForLevel(3, 2, 1);
  LevelLayer::setStage(1);
  showNow(LevelLayer::node());
  check("level selection", shown());

  showNow(StoreLayer::node());
  auto* store = shownAs<StoreLayer>();
  ASSERT_NE(store, nullptr);
  check("store avatar worn", store);                 // the name shows on the preview
  store->subAvatarLayer->actionArrowRight(nullptr);  // a character not owned: its price shows
  tick(60);
  check("store avatar for sale", store);
  store->actionShowSelUpgrade(nullptr);
  tick(10);
  check("store upgrades", store);
  store->actionShowSelPowerup(nullptr);
  tick(10);
  check("store power-ups", store);

  showNow(OptionLayer::node());
  check("options", shown());

  for (int world = 2; world <= 6; ++world) check("play " + std::to_string(world), play(world));
  GameLayer* game = play(1);
  check("play 1", game);

  auto pause = PauseLayer::initWithObjective("");
  game->addChild(pause, 10);
  tick(30);
  check("pause", pause.get());
  pause->removeFromParentAndCleanup(true);

  // The store invitation comes last.
  navigator->invitation = [](const Navigator::InvitationClose&) { return engine::NodePtr(); };
  auto over = GameOverLayer::node();
  over->setRankingValue(60, 10, 1, 1);
  over->setPlayingTime(30);
  over->setScore(4321);
  game->addChild(over, 10);
  tick(90);
  closeAlerts();
  check("game over", over.get());
  over->removeFromParentAndCleanup(true);

  auto complete = GameCompleteLayer::node();
  complete->setSuccessed(true);
  complete->setRankingValue(60, 10, 1, 1);
  complete->setPlayingTime(40);
  complete->setGold(57);
  complete->setScore(98765);
  game->addChild(complete, 10);
  tick(120);
  check("level complete", complete.get());
  complete->removeFromParentAndCleanup(true);

  auto invitationHost = GameOverLayer::node();
  invitationHost->setRankingValue(60, 10, 5, 3);
  navigator->invitation.reset();
  AppSettings::setStateNewState(false);
  game->addChild(invitationHost, 10);
  tick(30);
  closeAlerts();
  ASSERT_NE(invitationHost->designLayer, nullptr);
  check("store invitation", invitationHost->designLayer);
}

TEST_P(ScreensLayoutTest, FloatingTextsReadOverEveryWorldsSky) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  struct Text {
    const char* name;
    void (GameLayer::*show)();
  };
  const Text texts[] = {{"clouds", &GameLayer::showCloudsBonus},      {"magnet", &GameLayer::showTookMagnet},
                        {"double", &GameLayer::showTookDoublePoints}, {"time", &GameLayer::showTookExtraTime},
                        {"speed", &GameLayer::showTookSpeed},         {"booster", &GameLayer::showTookBooster},
                        {"boom", &GameLayer::showBoomBonus},          {"launch", &GameLayer::showLaunchBonus},
                        {"size", &GameLayer::showTookEnlarge}};
  for (int world = 1; world <= 6; ++world) {
    GameLayer* game = play(world);
    for (const Text& t : texts) {
      (game->*t.show)();  // just shown: full opacity, at its first size
      ASSERT_EQ(game->floatingTexts().size(), 1u) << t.name;
      EXPECT_EQ(game->floatingTexts()[0]->getOpacity(), 255) << t.name;
      check("floating " + std::string(t.name) + " " + std::to_string(world), game);
      game->floatingTexts()[0]->removeFromParentAndCleanup(true);
    }
  }
  // Its outline fades with the text: no dark ghost of the word is left.
  GameLayer* game = play(1);
  game->showTookMagnet();
  tick(36);
  ASSERT_EQ(game->floatingTexts().size(), 1u);
  engine::LabelTTF* text = game->floatingTexts()[0];
  ASSERT_LT(text->getOpacity(), 200);
  ASSERT_FALSE(text->getChildren().empty());
  for (const auto& c : text->getChildren()) EXPECT_NEAR(c->getOpacity(), text->getOpacity(), 2);
}

TEST_P(ScreensLayoutTest, AnAlertHidesTheScreenBelowItsMessage) {
  if (!view_) GTEST_SKIP() << "no offscreen GL ES 1.1 context";
  // The upgrades tab: pictures of text and read-outs right across the middle.
  showNow(StoreLayer::node());
  auto* store = shownAs<StoreLayer>();
  ASSERT_NE(store, nullptr);
  store->actionShowSelUpgrade(nullptr);
  tick(10);
  auto overlay = engine::AlertOverlay::current();
  if (!overlay) overlay = engine::AlertOverlay::install();
  platform::AlertView::create("Purchase failed",
                              "The store could not be reached. Nothing was charged; try again later.", "OK")
      ->show();
  tick(2);
  ASSERT_NE(overlay->messageLabel(), nullptr);
  check("alert over the store", overlay.get());

  // Behind the message, with the alert's texts hidden, lies the panel alone:
  // one colour, whatever the screen below draws there.
  Glyphs message;
  ASSERT_TRUE(glyphsOf(overlay->messageLabel().get(), message));
  std::vector<engine::LabelTTF*> labels;
  std::vector<engine::MenuItem*> buttons;
  collect(overlay.get(), labels, buttons);
  for (auto* l : labels) l->setOpacity(0);
  const Frame behind = render();
  const int x0 = static_cast<int>(message.ink.x0 * behind.scale), x1 = static_cast<int>(message.ink.x1 * behind.scale);
  const int y0 = static_cast<int>(message.ink.y0 * behind.scale), y1 = static_cast<int>(message.ink.y1 * behind.scale);
  const testsupport::Rgb panel = behind.at(x0, y0);
  int differing = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::Rgb c = behind.at(x, y);
      if (std::abs(c.r - panel.r) > 2 || std::abs(c.g - panel.g) > 2 || std::abs(c.b - panel.b) > 2) ++differing;
    }
  EXPECT_EQ(differing, 0) << "the screen shows through the alert's panel";
  for (auto* l : labels) l->setOpacity(255);
  platform::AlertCenter::shared().pressButton(0);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreensLayoutTest,
                         ::testing::Values(DeviceCase{"ipad", platform::DeviceProfile::IPad},
                                           DeviceCase{"iphone", platform::DeviceProfile::IPhone},
                                           DeviceCase{"iphone_retina", platform::DeviceProfile::IPhoneRetina}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
