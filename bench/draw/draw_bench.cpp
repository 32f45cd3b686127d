// What a played frame costs to draw on this machine's GL, in full-screen
// textured, blended quads drawn by this program on the same frame: plays
// world 1 level 1 offscreen from a fixed seed ("hold downhill, release
// uphill") on the pad and the phone and prints the median draw of a frame
// (finished) against a bare quad, both as one of many quads between two
// finishes (the fill alone) and as a frame of its own (fill and the
// renderer's cost of a frame). Figures only; nothing fails on time.
#include <box2d/box2d.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "play/GameLayer.h"
#include "play/Hero.h"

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

void measure(platform::DeviceProfile profile, const char* name, std::shared_ptr<platform::ManualClock> clock) {
  platform::Device::current().setProfile(profile);
  engine::GLView::Options o;
  o.offscreen = true;
  auto view = engine::GLView::create(o);
  if (!view) {
    std::printf("%s: no GL context (set SDL_VIDEODRIVER=offscreen)\n", name);
    return;
  }
  engine::FontRegistry::shared().registerResourceFonts(platform::resourceDirectory());
  std::vector<double> frames;
  uint64_t calls = 0;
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
      const auto t0 = Clock::now();
      run.director().drawScene(engine::renderDevice());
      glFinish();  // count the pixels, not the queued commands
      frames.push_back(micros(Clock::now() - t0));
      calls += engine::renderDevice().drawCalls();
      view->swapBuffers();
    }
  }
  const engine::Size pts = engine::Director::sharedDirector().getWinSize();
  const QuadCost quad = bareQuad(*view, pts.width, pts.height);
  const double frame = median(frames);
  std::printf(
      "%-6s %4dx%-4d frame %8.1f us   quad %7.1f us (%5.2f quads)   quad frame %7.1f us (%5.2f)   %5.1f draws\n", name,
      view->frameWidth(), view->frameHeight(), frame, quad.amortized, quad.amortized > 0 ? frame / quad.amortized : 0.0,
      quad.frame, quad.frame > 0 ? frame / quad.frame : 0.0, static_cast<double>(calls) / kFrames);
}

}  // namespace

int main() {
  const bench::BenchGame game;
  const std::filesystem::path data = game.dataDir();
  const auto& clock = game.clock();
  AppSettings::defineUserDefaults();
  std::printf("draw cost of world 1 level 1, seed %llu, median of %d frames after %d ticks, %s\n",
              static_cast<unsigned long long>(kSeed), kFrames, kWarmTicks,
              Clock::threadCpu() ? "CPU time of the one rendering thread" : "wall time");
  measure(platform::DeviceProfile::IPad, "pad", clock);
  measure(platform::DeviceProfile::IPhone, "phone", clock);
  return 0;
}
