// Plays world 1 level 1 headless from a fixed seed with "hold downhill,
// release uphill" for 3600 ticks and prints the cost of a tick (game logic
// and physics), of the bare Box2D step of the same world, and of drawing a
// frame offscreen at 1024x768.
#include <box2d/box2d.h>

#include <GLES/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FontRegistry.h"
#include "engine/GLView.h"
#include "engine/RenderDevice.h"
#include "engine/TouchDispatcher.h"
#include "kit/AppSettings.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 3600;
constexpr int kFrames = 600;
constexpr uint64_t kSeed = 20261219;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
  double median = 0, p99 = 0, mean = 0;
};

Stats stats(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  return s;
}

// One run of world 1 level 1 as the director's scene, driven tick by tick.
class Run {
 public:
  explicit Run(std::shared_ptr<platform::ManualClock> clock) : clock_(std::move(clock)) {
    engine::Director::resetSharedDirector();
    CoinManager::releaseCoinManager();
    DataManager::releaseDataManager();
    platform::Random::shared().seed(kSeed);
    GameLayer::setStageAndLevel(1, 1);
    layer_ = GameLayer::node();
    if (!layer_) return;
    director().runWithScene(layer_);
    director().applyPendingSceneChanges();
    for (int i = 0; i < 10; ++i) tick();
    setFinger(true);  // the waking touch
    tick();
    setFinger(false);
  }
  ~Run() {
    layer_.reset();
    engine::Director::resetSharedDirector();
  }
  bool ok() const { return static_cast<bool>(layer_); }
  GameLayer& layer() { return *layer_; }
  engine::Director& director() { return engine::Director::sharedDirector(); }

  // Holding on the way down and letting go on the way up.
  void input() {
    const b2Body* body = layer_->heroPtr()->body();
    setFinger(body && body->GetLinearVelocity().y < 0);
  }
  void tick() {
    clock_->advance(std::chrono::duration<double>(engine::kTickSeconds));
    director().tick();
  }

 private:
  void setFinger(bool want) {
    if (want == down_) return;
    auto& touches = director().getTouchDispatcher();
    if (want) {
      ++id_;
      touches.handleTouchesBegan({{id_, 512, 300, 1}});
    } else {
      touches.handleTouchesEnded({{id_, 512, 300, 1}});
    }
    down_ = want;
  }

  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<GameLayer> layer_;
  bool down_ = false;
  int id_ = 1;
};

void print(const char* what, const Stats& s) {
  std::printf("%-34s median %8.1f us   p99 %8.1f us   mean %8.1f us\n", what, s.median, s.p99, s.mean);
}

}  // namespace

int main() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::setLogQuiet(true);

  const std::filesystem::path data = std::filesystem::temp_directory_path() / "quimble-play-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  platform::setDataDirectory(data.string());
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  platform::UserDefaults::resetStandard((data / "userdefaults.sqlite").string());
  platform::Device::current().setProfile(platform::DeviceProfile::IPad);
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::setShared(clock);
  AppSettings::defineUserDefaults();

  // --- logic and physics, no drawing ---
  std::vector<double> tickTimes, stepTimes;
  float endX = 0;
  std::string endState;
  {
    Run run(clock);
    if (!run.ok()) {
      std::fprintf(stderr, "play_bench: world 1 level 1 could not be built\n");
      return 1;
    }
    tickTimes.reserve(kTicks);
    for (int i = 0; i < kTicks; ++i) {
      run.input();
      const auto t0 = Clock::now();
      run.tick();
      tickTimes.push_back(micros(Clock::now() - t0));
    }
    endX = run.layer().heroPtr()->getPosition().x;
    endState = GameLayer::runStateName(run.layer().runState());

    // The bare step of the very same world: ground, quimble and listener as the run left them.
    b2World& world = *run.layer().world();
    if (b2Body* body = run.layer().heroPtr()->body()) body->SetEnabled(true);
    stepTimes.reserve(kTicks);
    for (int i = 0; i < kTicks; ++i) {
      const auto t0 = Clock::now();
      world.Step(engine::kTickSeconds, 8, 3);
      stepTimes.push_back(micros(Clock::now() - t0));
    }
  }
  const Stats tick = stats(tickTimes), step = stats(stepTimes);
  std::printf("world 1 level 1, seed %llu, %d ticks: hero at x %.0f, %s\n", static_cast<unsigned long long>(kSeed),
              kTicks, endX, endState.c_str());
  print("logic + physics per tick", tick);
  print("bare Box2D Step per tick", step);
  std::printf("ratio (median tick / median step)   %.1f\n", step.median > 0 ? tick.median / step.median : 0.0);
  std::printf("goals: median < 250 us %s, p99 < 1000 us %s, ratio <= 5 %s\n", tick.median < 250 ? "met" : "MISSED",
              tick.p99 < 1000 ? "met" : "MISSED", tick.median <= 5 * step.median ? "met" : "MISSED");

  // --- drawing offscreen ---
  engine::GLView::Options o;
  o.offscreen = true;
  o.frameWidth = 1024;
  o.frameHeight = 768;
  auto view = engine::GLView::create(o);
  if (!view) {
    std::printf("offscreen rendering: no GL context (set SDL_VIDEODRIVER=offscreen)\n");
    return 0;
  }
  engine::FontRegistry::shared().registerResourceFonts(platform::resourceDirectory());
  std::vector<double> drawTimes;
  {
    Run run(clock);
    if (!run.ok()) return 1;
    drawTimes.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
      run.input();
      run.tick();
      const auto t0 = Clock::now();
      view->beginFrame();
      run.director().drawScene(engine::renderDevice());
      glFinish();  // count the pixels, not just the queued commands
      view->swapBuffers();
      drawTimes.push_back(micros(Clock::now() - t0));
    }
  }
  const Stats draw = stats(drawTimes);
  std::printf("offscreen 1024x768 on %s\n", view->glRenderer().c_str());
  print("draw per frame", draw);
  const double fps = draw.mean > 0 ? 1e6 / draw.mean : 0;
  std::printf("frames per second (mean)            %.0f   goal > 200 %s\n", fps, fps > 200 ? "met" : "MISSED");
  view.reset();
  std::filesystem::remove_all(data);
  return 0;
}
