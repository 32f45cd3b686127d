// Plays world 1 level 1 from a fixed seed with "hold downhill, release
// uphill" and prints, each figure as a ratio to a reference measured in the
// same run on the same machine:
//   - a tick (game logic and physics) against the bare Box2D step of the same world;
//   - a pad frame drawn offscreen at 1024x768 against one full-screen blended
//     textured quad drawn by the benchmark itself;
//   - the peak memory of a 1500-frame pad run of the program, offscreen (and in
//     a window when DISPLAY is set), against the bare SDL + GLES program;
//   - the program's start-up to its first frame against the bare program.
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
#include "process_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 3600;
constexpr int kFrames = 600;
constexpr uint64_t kSeed = 20261219;
constexpr int kRunFrames = 1500;
constexpr int kStarts = 11;
constexpr int kReferenceQuads = 4;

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

void print(const char* what, const Stats& s) {
  std::printf("  %-32s median %9.1f us   p99 %9.1f us\n", what, s.median, s.p99);
}

double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// One full-screen textured quad, blended as the game blends its pictures,
// over a cleared frame: the unit the frame's fill is counted in.
class QuadReference {
 public:
  QuadReference() {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      const uint8_t a = static_cast<uint8_t>((i / 4) * 7 % 255);
      pixels[i] = pixels[i + 1] = pixels[i + 2] = a / 2;  // premultiplied, part transparent
      pixels[i + 3] = a;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  ~QuadReference() { glDeleteTextures(1, &texture_); }

  void draw(float w, float h) {
    const GLfloat vertices[] = {0, 0, w, 0, 0, h, w, h};
    const GLfloat uv[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }

 private:
  static constexpr int kSide = 1024;
  GLuint texture_ = 0;
};

std::string programBeside(const char* name) { return (std::filesystem::path(QUIMBLE_BINARY_DIR) / name).string(); }

// Seconds from spawn to the first frame of a program that draws one frame
// and quits; the program logs kFirstFrame once it has (-1: it never did).
constexpr const char* kFirstFrame = "first frame drawn";
using Env = std::vector<std::pair<std::string, std::string>>;
double startSeconds(const std::vector<std::string>& argv, const Env& env) {
  ProcessRun r = runProcess(argv, env, kFirstFrame);
  return r.ok ? r.markSeconds : -1;
}

// A script for the 1500-frame run: the waking touch, then hold and let go in turn.
std::string writePlayScript(const std::filesystem::path& dir) {
  const auto path = dir / "hold-and-release.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return {};
  std::fputs("wait 30\ntap 512 300\n", f);
  for (int frames = 30; frames < kRunFrames; frames += 80) std::fputs("down 512 300\nwait 40\nup\nwait 40\n", f);
  std::fclose(f);
  return path.string();
}

}  // namespace

int main() {
  const bench::BenchGame game;
  const std::filesystem::path data = game.dataDir();
  platform::Device::current().setProfile(platform::DeviceProfile::IPad);
  const auto& clock = game.clock();
  AppSettings::defineUserDefaults();

  // --- the program itself: memory of a long run, start-up ---
  // First, while the benchmark is small: a spawned child's peak memory
  // counts what it shared with its parent before its exec.
  const std::string program = programBeside("quimble");
  const std::string bare = programBeside("bench/bare_gl");
  const std::string script = writePlayScript(data);
  const std::string frames = std::to_string(kRunFrames);
  auto runArgs = [&](const char* mode) {
    const auto dir = data / (std::string("run-") + mode);
    std::filesystem::create_directories(dir);
    return std::vector<std::string>{program, "--device", "ipad", "--data-dir", dir.string(), "--play", "1",
                                    "1",     "--script", script, "--frames",   frames,       "--seed", "20261219"};
  };
  std::vector<std::string> offscreenArgs = runArgs("offscreen");
  offscreenArgs.insert(offscreenArgs.begin() + 1, "--offscreen");
  const ProcessRun longRun = runProcess(offscreenArgs);
  const ProcessRun bareRun = runProcess({bare, "--frames", frames});
  std::printf("%d-frame pad run: program %s, bare SDL + GLES %s\n", kRunFrames, longRun.ok ? "ran" : "FAILED",
              bareRun.ok ? "ran" : "FAILED");
  std::printf("  %-32s %9.1f MB\n", "peak RSS offscreen", longRun.peakMegabytes);
  ProcessRun windowRun;
  const char* display = std::getenv("DISPLAY");
  const bool window = display && *display;
  if (window) {
    windowRun = runProcess(runArgs("window"), {{"SDL_VIDEODRIVER", "x11"}});
    std::printf("  %-32s %9.1f MB%s\n", "peak RSS in a window", windowRun.peakMegabytes,
                windowRun.ok ? "" : " (FAILED)");
  }
  std::printf("  %-32s %9.1f MB\n", "bare program (reference)", bareRun.peakMegabytes);

  // Cold: no shader cache, as the tests run, so every state the first frame
  // draws is compiled. Warm: Mesa's shader cache (a private one, filled by
  // one untimed start), as a player's second start finds it.
  const auto startDir = data / "start";
  const auto shaderCache = data / "shader-cache";
  std::filesystem::create_directories(startDir);
  std::filesystem::create_directories(shaderCache);
  const std::vector<std::string> startArgs = {program,      "--offscreen",     "--device", "ipad",
                                              "--data-dir", startDir.string(), "--frames", "1"};
  const Env cold = {{"MESA_SHADER_CACHE_DISABLE", "true"}};
  const Env warm = {{"MESA_SHADER_CACHE_DISABLE", "false"}, {"MESA_SHADER_CACHE_DIR", shaderCache.string()}};
  runProcess(startArgs, warm);
  // Round by round, so that what else the machine does weighs on the
  // program and its reference alike; each ratio is the rounds' median.
  std::vector<double> colds, warms, bares, coldRatios, warmRatios;
  bool startOk = true;
  for (int i = 0; i < kStarts; ++i) {
    const double c = startSeconds(startArgs, cold), w = startSeconds(startArgs, warm);
    const double b = startSeconds({bare, "--frames", "1"}, cold);
    startOk = startOk && c > 0 && w > 0 && b > 0;
    colds.push_back(c);
    warms.push_back(w);
    bares.push_back(b);
    if (b > 0) {
      coldRatios.push_back(c / b);
      warmRatios.push_back(w / b);
    }
  }
  const double startCold = stats(colds).median, startWarm = stats(warms).median, bareStart = stats(bares).median;
  const bool coldOk = startOk, warmOk = startOk, bareOk = startOk;
  std::printf("start-up to the first frame, title on the pad (median of %d)\n", kStarts);
  std::printf("  %-32s %9.1f ms%s\n", "no shader cache", startCold * 1e3, coldOk ? "" : " (FAILED)");
  std::printf("  %-32s %9.1f ms%s\n", "warm shader cache", startWarm * 1e3, warmOk ? "" : " (FAILED)");
  std::printf("  %-32s %9.1f ms%s\n", "bare program (reference)", bareStart * 1e3, bareOk ? "" : " (FAILED)");

  // --- logic and physics, no drawing ---
  std::vector<double> tickTimes, stepTimes;
  float endX = 0;
  std::string endState;
  {
    bench::PlayRun run(clock, kSeed);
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
  print("bare Box2D Step (reference)", step);

  // --- drawing offscreen ---
  Stats draw, quad, empty;
  double fillQuads = 0;
  std::string renderer;
  {
    engine::GLView::Options o;
    o.offscreen = true;
    o.frameWidth = 1024;
    o.frameHeight = 768;
    auto view = engine::GLView::create(o);
    if (!view) {
      std::printf("offscreen rendering: no GL context (set SDL_VIDEODRIVER=offscreen)\n");
    } else {
      renderer = view->glRenderer();
      engine::FontRegistry::shared().registerResourceFonts(platform::resourceDirectory());
      auto frame = [&](const std::function<void()>& body) {
        const auto t0 = Clock::now();
        view->beginFrame();
        body();
        glFinish();  // count the pixels, not just the queued commands
        const double us = micros(Clock::now() - t0);
        view->swapBuffers();
        return us;
      };
      std::vector<double> quadTimes, emptyTimes, drawTimes;
      QuadReference reference;
      bench::PlayRun run(clock, kSeed);
      if (!run.ok()) return 1;
      // Interleaved, so that what else the machine does weighs on all three alike.
      for (int i = 0; i < kFrames; ++i) {
        emptyTimes.push_back(frame([] {}));
        quadTimes.push_back(frame([&] {
          for (int q = 0; q < kReferenceQuads; ++q) reference.draw(1024, 768);
        }));
        run.input();
        run.tick();
        drawTimes.push_back(frame([&] { run.director().drawScene(engine::renderDevice()); }));
      }
      // Each round's three frames ran side by side, under the same load:
      // the fill is counted within a round, and the rounds' median kept.
      std::vector<double> fills;
      for (size_t i = 0; i < drawTimes.size(); ++i) {
        const double perQuad = (quadTimes[i] - emptyTimes[i]) / kReferenceQuads;
        if (perQuad > 0) fills.push_back((drawTimes[i] - emptyTimes[i]) / perQuad);
      }
      fillQuads = stats(fills).median;
      draw = stats(drawTimes);
      quad = stats(quadTimes);
      empty = stats(emptyTimes);
      std::printf("offscreen 1024x768 on %s, %d frames\n", renderer.c_str(), kFrames);
      print("pad frame of play", draw);
      print("cleared frame", empty);
      print("4 quads (reference)", quad);
    }
  }

  // --- the table ---
  auto goal = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf("\n%-40s %10s %8s %s\n", "figure", "ratio", "goal", "");
  std::printf("%-40s %10.2f %8s %s\n", "tick median / bare step median", ratio(tick.median, step.median), "", "");
  std::printf("%-40s %10.2f %8s %s\n", "tick p99 / bare step median", ratio(tick.p99, step.median), "", "");
  std::printf("%-40s %10.2f %8s %s\n", "tick p99 / bare step p99", ratio(tick.p99, step.p99), "", "");
  if (!renderer.empty()) {
    // What the frame adds to a cleared one, in quads of what 4 quads add.
    const double quads = fillQuads;
    std::printf("%-40s %10.2f %8s %s\n", "pad frame fill / one blended quad", quads, "<= 1.5", goal(quads <= 1.5));
  }
  std::printf("%-40s %10.2f %8s %s\n", "peak RSS offscreen / bare", ratio(longRun.peakMegabytes, bareRun.peakMegabytes),
              "", longRun.peakMegabytes <= 120 ? "(<= 120 MB met)" : "(<= 120 MB MISSED)");
  if (window)
    std::printf("%-40s %10.2f %8s %s\n", "peak RSS window / bare",
                ratio(windowRun.peakMegabytes, bareRun.peakMegabytes), "",
                windowRun.peakMegabytes <= 120 ? "(<= 120 MB met)" : "(<= 120 MB MISSED)");
  const double coldRatio = stats(coldRatios).median, warmRatio = stats(warmRatios).median;
  std::printf("%-40s %10.2f %8s %s\n", "start-up / bare, no shader cache", coldRatio, "<= 3", goal(coldRatio <= 3));
  std::printf("%-40s %10.2f %8s %s\n", "start-up / bare, warm shader cache", warmRatio, "<= 3", goal(warmRatio <= 3));
  return 0;
}
