// What a played frame costs to draw on this machine's GL, in full-screen
// textured, blended quads drawn by this program on the same frame: plays
// world 1 level 1 offscreen from a fixed seed ("hold downhill, release
// uphill") on the pad and the phone and prints the median draw of a frame
// (finished) against a bare quad, both as one of many quads between two
// finishes (the fill alone) and as a frame of its own (fill and the
// renderer's cost of a frame). Figures only; nothing fails on time.
//
// It also prints the main thread's CPU time while the frame is submitted:
// llvmpipe validates state, shades vertices and bins triangles there, and
// its threads rasterize only after that, so this part does not shrink with
// more cores. With --per-draw every draw is finished on its own and timed
// (best with LP_NUM_THREADS=0): the cost of each layer, in frame order.
//
// The pad layout is also drawn at twice its pixels (a 2048x1536 window),
// and every screen a player meets is drawn on the pad for its heaviest
// frame against play's. With --shots DIR the frames compared across a
// change of the drawing are saved there as PNG files.
#include <box2d/box2d.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayRun.h"
#include "engine/Director.h"
#include "engine/FontRegistry.h"
#include "engine/GLView.h"
#include "engine/RenderDevice.h"
#include "engine/TouchDispatcher.h"
#include "kit/AppSettings.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/StageLayer.h"
#include "menus/StoreLayer.h"
#include "menus/StoreSubAvatarLayer.h"
#include "menus/TitleLayer.h"
#include "platform/AlertCenter.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameCompleteLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/Hero.h"
#include "play/PauseLayer.h"
#include "shell/AppDelegate.h"

namespace {

// With LP_NUM_THREADS=0 llvmpipe rasterizes on the calling thread, so that
// thread's CPU time is the whole cost and other load on the machine does
// not blur it; otherwise wall time.
struct Clock {
  using duration = std::chrono::nanoseconds;
  static bool threadCpu() {
    static const bool on = [] {
      const char* t = std::getenv("LP_NUM_THREADS");
      return t && std::string(t) == "0";
    }();
    return on;
  }
  static duration now() {
    if (threadCpu()) {
      timespec ts{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
      return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }
    return std::chrono::steady_clock::now().time_since_epoch();
  }
};
// The device a frame is drawn with under --per-draw: passes every call on
// and finishes each draw alone, timing it, by its place in the frame.
class TimedDevice : public engine::RenderDevice {
 public:
  explicit TimedDevice(engine::RenderDevice& inner) : d_(inner) {}
  struct Draw {
    std::vector<double> us;
    std::string what;
  };
  std::vector<Draw> draws;
  void startFrame() { index_ = 0; }

  bool isHeadless() const override { return d_.isHeadless(); }
  void setViewport(int x, int y, int w, int h) override { d_.setViewport(x, y, w, h); }
  void clear(engine::Color4F c) override { d_.clear(c); }
  void setProjectionOrtho(float l, float r, float b, float t, float n, float f) override {
    d_.setProjectionOrtho(l, r, b, t, n, f);
  }
  void loadIdentity() override { d_.loadIdentity(); }
  void pushMatrix() override { d_.pushMatrix(); }
  void popMatrix() override { d_.popMatrix(); }
  void translate(float x, float y, float z) override { d_.translate(x, y, z); }
  void rotate(float deg, float x, float y, float z) override { d_.rotate(deg, x, y, z); }
  void scale(float x, float y, float z) override { d_.scale(x, y, z); }
  void multMatrix(const float m[16]) override { d_.multMatrix(m); }
  engine::TextureHandle createTexture(int w, int h, engine::PixelFormat f, const void* px) override {
    return d_.createTexture(w, h, f, px);
  }
  void updateTexture(engine::TextureHandle t, int x, int y, int w, int h, engine::PixelFormat f,
                     const void* px) override {
    d_.updateTexture(t, x, y, w, h, f, px);
  }
  void deleteTexture(engine::TextureHandle t) override { d_.deleteTexture(t); }
  void setTexParameters(engine::TextureHandle t, const engine::TexParams& p) override { d_.setTexParameters(t, p); }
  void generateMipmap(engine::TextureHandle t) override { d_.generateMipmap(t); }
  void bindTexture(engine::TextureHandle t) override {
    texture_ = t;
    d_.bindTexture(t);
  }
  void setBlendEnabled(bool on) override {
    blend_ = on;
    d_.setBlendEnabled(on);
  }
  void setBlendFunc(engine::BlendFunc f) override { d_.setBlendFunc(f); }
  engine::BlendFunc blendFunc() const override { return d_.blendFunc(); }
  void setColor(engine::Color4F c) override { d_.setColor(c); }
  void setLineWidth(float w) override { d_.setLineWidth(w); }
  void setPointSize(float s) override { d_.setPointSize(s); }
  void setScissor(bool on, int x, int y, int w, int h) override { d_.setScissor(on, x, y, w, h); }
  engine::FramebufferHandle createFramebuffer(engine::TextureHandle t) override { return d_.createFramebuffer(t); }
  void bindFramebuffer(engine::FramebufferHandle fb) override { d_.bindFramebuffer(fb); }
  engine::FramebufferHandle boundFramebuffer() const override { return d_.boundFramebuffer(); }
  void deleteFramebuffer(engine::FramebufferHandle fb) override { d_.deleteFramebuffer(fb); }
  void pushTarget() override { d_.pushTarget(); }
  void popTarget() override { d_.popTarget(); }
  bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) override {
    return d_.readPixels(x, y, w, h, rgba);
  }

  void drawArrays(engine::Primitive mode, const engine::VertexArrays& a, int first, int count) override {
    glFinish();
    const auto t0 = Clock::now();
    d_.drawArrays(mode, a, first, count);
    glFinish();
    const double us = micros(Clock::now() - t0);
    ++drawCalls_;
    if (draws.size() <= index_) draws.resize(index_ + 1);
    Draw& d = draws[index_++];
    d.us.push_back(us);
    char what[96];
    std::snprintf(what, sizeof what, "%s of %d vertices, %s, %s", primitiveName(mode), count,
                  texture_ && a.texCoords ? "textured" : "flat", blend_ ? "blended" : "opaque");
    d.what = what;
  }

 private:
  static const char* primitiveName(engine::Primitive p) {
    switch (p) {
      case engine::Primitive::Triangles: return "triangles";
      case engine::Primitive::TriangleStrip: return "strip";
      case engine::Primitive::TriangleFan: return "fan";
      default: return "points/lines";
    }
  }
  static double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

  engine::RenderDevice& d_;
  size_t index_ = 0;
  engine::TextureHandle texture_ = 0;
  bool blend_ = true;
};

double threadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

constexpr int kWarmTicks = 120;
constexpr int kFrames = 400;
constexpr int kQuads = 200;
constexpr uint64_t kSeed = 20261219;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One frame-sized quad of an opaque-and-translucent texture, premultiplied
// blending: the unit the frames are counted in.
struct QuadCost {
  double amortized = 0;  // one quad among many between two finishes
  double frame = 0;      // one quad as the whole frame, finished like a played frame
};

QuadCost bareQuad(engine::GLView& view, float w, float h) {
  std::vector<uint8_t> pixels(512 * 512 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint8_t a = static_cast<uint8_t>(128 + (i / 4) % 128);
    pixels[i] = pixels[i + 1] = pixels[i + 2] = static_cast<uint8_t>(a / 2);
    pixels[i + 3] = a;
  }
  engine::RenderDevice& d = engine::renderDevice();
  const engine::TextureHandle tex = d.createTexture(512, 512, engine::PixelFormat::RGBA8888, pixels.data());
  const float pos[8] = {0, 0, w, 0, 0, h, w, h};
  const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
  engine::VertexArrays a;
  a.positions = pos;
  a.texCoords = uv;
  std::vector<double> times, single;
  for (int round = 0; round < 15; ++round) {
    view.beginFrame();
    d.bindTexture(tex);
    d.setBlendEnabled(true);
    d.setBlendFunc(engine::kBlendPremultiplied);
    glFinish();
    const auto t0 = Clock::now();
    d.drawArrays(engine::Primitive::TriangleStrip, a, 0, 4);
    glFinish();
    single.push_back(micros(Clock::now() - t0));
    view.swapBuffers();
  }
  for (int round = 0; round < 5; ++round) {
    view.beginFrame();
    d.bindTexture(tex);
    d.setBlendEnabled(true);
    d.setBlendFunc(engine::kBlendPremultiplied);
    d.drawArrays(engine::Primitive::TriangleStrip, a, 0, 4);
    glFinish();
    const auto t0 = Clock::now();
    for (int i = 0; i < kQuads; ++i) d.drawArrays(engine::Primitive::TriangleStrip, a, 0, 4);
    glFinish();
    times.push_back(micros(Clock::now() - t0) / kQuads);
    view.swapBuffers();
  }
  d.deleteTexture(tex);
  return {median(times), median(single)};
}

// Play frames saved under --shots: a few moments of the same run.
bool shotTick(int frame) { return frame == 0 || frame == 90 || frame == 200 || frame == kFrames - 1; }

// `scale` draws the device's layout at that many pixels per point.
void measure(platform::DeviceProfile profile, const char* name, std::shared_ptr<platform::ManualClock> clock,
             bool perDraw, int scale, const std::string& shots) {
  platform::Device::current().setProfile(profile);
  engine::GLView::Options o;
  o.offscreen = true;
  if (scale > 1) {
    const platform::DeviceProfile p = profile;
    const bool pad = p == platform::DeviceProfile::IPad;
    o.pointsWidth = pad ? 1024 : 480;
    o.pointsHeight = pad ? 768 : 320;
    o.frameWidth = static_cast<int>(o.pointsWidth) * scale;
    o.frameHeight = static_cast<int>(o.pointsHeight) * scale;
  }
  auto view = engine::GLView::create(o);
  if (!view) {
    std::printf("%s: no GL context (set SDL_VIDEODRIVER=offscreen)\n", name);
    return;
  }
  engine::FontRegistry::shared().registerResourceFonts(platform::resourceDirectory());
  std::vector<double> frames, submits;
  uint64_t calls = 0;
  TimedDevice timed(engine::renderDevice());
  {
    bench::PlayRun run(clock, kSeed);
    if (!run.ok()) {
      std::printf("%s: world 1 level 1 could not be built\n", name);
      return;
    }
    for (int i = 0; i < kWarmTicks; ++i) run.step();
    for (int i = 0; i < kFrames; ++i) {
      run.step();
      engine::renderDevice().resetCounters();
      view->beginFrame();
      glFinish();
      if (perDraw) {
        timed.startFrame();
        run.director().drawScene(timed);
        view->swapBuffers();
        continue;
      }
      const auto t0 = Clock::now();
      const double cpu0 = threadCpuMicros();
      run.director().drawScene(engine::renderDevice());
      submits.push_back(threadCpuMicros() - cpu0);
      glFinish();  // count the pixels, not the queued commands
      frames.push_back(micros(Clock::now() - t0));
      calls += engine::renderDevice().drawCalls();
      if (!shots.empty() && shotTick(i))
        view->saveScreenshotPNG(shots + "/play_" + name + "_" + std::to_string(i) + ".png");
      view->swapBuffers();
    }
  }
  const engine::Size pts = engine::Director::sharedDirector().getWinSize();
  const QuadCost quad = bareQuad(*view, pts.width, pts.height);
  if (perDraw) {
    std::printf("%-6s %4dx%-4d each draw finished alone, median us (frames with it), one quad %.1f us\n", name,
                view->frameWidth(), view->frameHeight(), quad.frame);
    for (size_t i = 0; i < timed.draws.size(); ++i)
      std::printf("  %3zu %9.1f us (%3zu)  %s\n", i, median(timed.draws[i].us), timed.draws[i].us.size(),
                  timed.draws[i].what.c_str());
    return;
  }
  const double frame = median(frames);
  std::printf(
      "%-6s %4dx%-4d frame %8.1f us   quad %7.1f us (%5.2f quads)   quad frame %7.1f us (%5.2f)   %5.1f draws\n", name,
      view->frameWidth(), view->frameHeight(), frame, quad.amortized, quad.amortized > 0 ? frame / quad.amortized : 0.0,
      quad.frame, quad.frame > 0 ? frame / quad.frame : 0.0, static_cast<double>(calls) / kFrames);
  // The part of the frame no rasterizer thread takes over.
  std::printf("%-6s main thread while submitting %7.1f us CPU (%5.2f quads)\n", name, median(submits),
              quad.amortized > 0 ? median(submits) / quad.amortized : 0.0);
}

// Every screen a player meets, on the pad, each drawn for a while after it
// settled; answers nothing, prints each screen's median frame and the
// heaviest against play's.
void measureScreens(const std::string& shots, bool perDraw) {
  engine::Director::resetSharedDirector();
  testsupport::FreshWorld::releaseGameManagers();
  platform::Device::current().setProfile(platform::DeviceProfile::IPad);
  engine::GLView::Options o;
  o.offscreen = true;
  auto view = engine::GLView::create(o);
  if (!view) return;
  platform::Random::shared().seed(kSeed);
  // A returning player with coins and some progress.
  AppSettings::setMyQC(12345);
  AppSettings::setLevelForStage(1, 7);
  AppSettings::setEnterGame();
  AppSettings::setPowerups(12);
  AppDelegate::Options options;
  options.headless = true;
  auto delegate = std::make_unique<AppDelegate>(options);
  platform::Application::shared().launchForTest(*delegate, {});
  platform::MainQueue::drain();
  engine::Director& director = engine::Director::sharedDirector();

  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i) director.tick();
    platform::MainQueue::drain();
  };
  auto show = [&](engine::NodePtr screen) {
    director.replaceScene(std::move(screen));
    director.applyPendingSceneChanges();
    tick(60);
  };
  auto closeAlerts = [&] {
    for (int i = 0; i < 5 && platform::AlertCenter::shared().visibleAlert(); ++i) {
      platform::AlertCenter::shared().pressButton(0);
      tick(30);
    }
  };
  struct Cost {
    std::string name;
    double us;
  };
  std::vector<Cost> costs;
  // Frames drawn with a tick between them; `between` plays a tick's input.
  auto cost = [&](const std::string& name, const std::function<void()>& between = {}) {
    std::vector<double> frames;
    if (perDraw) {
      TimedDevice timed(engine::renderDevice());
      for (int i = 0; i < 20; ++i) {
        if (between) between();
        tick(1);
        view->beginFrame();
        timed.startFrame();
        director.drawScene(timed);
        view->swapBuffers();
      }
      std::printf("screen %s, each draw finished alone, median us\n", name.c_str());
      for (size_t i = 0; i < timed.draws.size(); ++i)
        std::printf("  %3zu %9.1f us (%3zu)  %s\n", i, median(timed.draws[i].us), timed.draws[i].us.size(),
                    timed.draws[i].what.c_str());
    }
    for (int i = 0; i < 60; ++i) {
      if (between) between();
      tick(1);
      view->beginFrame();
      glFinish();
      const auto t0 = Clock::now();
      director.drawScene(engine::renderDevice());
      glFinish();
      frames.push_back(micros(Clock::now() - t0));
      if (!shots.empty() && i == 0) {
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        view->saveScreenshotPNG(shots + "/screen_" + file + ".png");
      }
      view->swapBuffers();
    }
    costs.push_back({name, median(frames)});
  };

  show(TitleLayer::node());
  cost("title");
  delegate->fFromTitleForHelp = true;
  show(HelpLayer::node());
  cost("help");
  StageLayer::resetForTest();
  AppSettings::setStage(1);
  show(StageLayer::node());
  cost("world selection");
  LevelLayer::setStage(1);
  show(LevelLayer::node());
  cost("level selection");
  show(StoreLayer::node());
  if (auto* store = dynamic_cast<StoreLayer*>(director.getRunningScene().get())) {
    cost("store avatars");
    store->actionShowSelUpgrade(nullptr);
    tick(10);
    cost("store upgrades");
    store->actionShowSelPowerup(nullptr);
    tick(10);
    cost("store power-ups");
  }

  AppSettings::setStage(1);
  GameLayer::setStageAndLevel(1, 1);
  auto game = GameLayer::node();
  if (!game) return;
  game->setMGameType(1);
  show(game);
  // Woken, then held on the way down and let go on the way up.
  int id = 100;
  bool down = false;
  auto finger = [&](bool want) {
    if (want == down) return;
    const engine::Vec2 at{512, 256};
    if (want) ++id;
    director.getTouchDispatcher().handleTouches(want ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                                                {{id, at.x, at.y, 1}});
    down = want;
  };
  auto play = [&] {
    const b2Body* body = game->heroPtr() ? game->heroPtr()->body() : nullptr;
    finger(body && body->GetLinearVelocity().y < 0);
  };
  finger(true);
  tick(1);
  finger(false);
  for (int i = 0; i < 120; ++i) {
    play();
    tick(1);
  }
  cost("play", play);
  finger(false);

  platform::AlertView::create("", "Your progress could not be saved.", "OK")->show();
  tick(30);
  cost("alert over play");
  closeAlerts();

  auto pause = PauseLayer::initWithObjective("");
  game->addChild(pause, 10);
  tick(30);
  cost("pause");
  pause->removeFromParentAndCleanup(true);

  AppSettings::setStateNewState(true);  // no invitation over this one
  auto over = GameOverLayer::node();
  over->setRankingValue(60, 10, 1, 1);
  over->setPlayingTime(30);
  over->setScore(4321);
  game->addChild(over, 10);
  tick(90);
  closeAlerts();
  cost("game over");
  over->removeFromParentAndCleanup(true);

  auto complete = GameCompleteLayer::node();
  complete->setSuccessed(true);
  complete->setRankingValue(60, 10, 1, 1);
  complete->setPlayingTime(40);
  complete->setGold(57);
  complete->setScore(98765);
  game->addChild(complete, 10);
  tick(120);
  cost("level complete");
  complete->removeFromParentAndCleanup(true);

  AppSettings::setStateNewState(false);
  auto host = GameOverLayer::node();
  host->setRankingValue(60, 10, 5, 3);
  game->addChild(host, 10);
  tick(30);
  closeAlerts();
  if (host->designLayer) cost("store invitation");

  // Every world's hills, for the comparison of frames only.
  if (!shots.empty()) {
    game->removeFromParentAndCleanup(true);
    for (int world = 2; world <= 6; ++world) {
      AppSettings::setStage(world);
      GameLayer::setStageAndLevel(world, 1);
      auto other = GameLayer::node();
      if (!other) continue;
      other->setMGameType(world);
      show(other);
      view->beginFrame();
      director.drawScene(engine::renderDevice());
      view->saveScreenshotPNG(shots + "/world_" + std::to_string(world) + ".png");
      view->swapBuffers();
    }
  }

  double play_us = 0;
  for (const auto& c : costs)
    if (c.name == "play") play_us = c.us;
  const Cost* heaviest = nullptr;
  for (const auto& c : costs) {
    std::printf("screen %-16s %8.1f us (%5.2f play frames)\n", c.name.c_str(), c.us, play_us > 0 ? c.us / play_us : 0);
    if (!heaviest || c.us > heaviest->us) heaviest = &c;
  }
  if (heaviest && play_us > 0)
    std::printf("heaviest screen / play frame: %.2f (%s)\n", heaviest->us / play_us, heaviest->name.c_str());
  game.reset();
  engine::Director::resetSharedDirector();
  delegate.reset();
  platform::Application::shared().resetForTest();
}

}  // namespace

int main(int argc, char** argv) {
  bool perDraw = false;
  std::string shots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--per-draw") perDraw = true;
    if (a == "--shots" && i + 1 < argc) shots = argv[++i];
  }
  const bench::BenchGame game;
  const std::filesystem::path data = game.dataDir();
  const auto& clock = game.clock();
  AppSettings::defineUserDefaults();
  std::printf("draw cost of world 1 level 1, seed %llu, median of %d frames after %d ticks, %s\n",
              static_cast<unsigned long long>(kSeed), kFrames, kWarmTicks,
              Clock::threadCpu() ? "CPU time of the one rendering thread" : "wall time");
  measure(platform::DeviceProfile::IPad, "pad", clock, perDraw, 1, shots);
  measure(platform::DeviceProfile::IPhone, "phone", clock, perDraw, 1, shots);
  measure(platform::DeviceProfile::IPad, "pad-2x", clock, perDraw, 2, shots);
  measureScreens(shots, perDraw);
  return 0;
}
