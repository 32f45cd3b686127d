// The intro film screen over a headless game: the flag, the stopped
// animation, the hand-over to the title at the end or on a skip, the film's
// frame on each device, and the life cycle during the film.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/NullRenderDevice.h"
#include "engine/Scene.h"
#include "game_fixture.h"
#include "menus/TitleLayer.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/MoviePlayer.h"
#include "shell/AppDelegate.h"
#include "shell/Globals.h"
#include "shell/IntroMovieScreen.h"
#include "shell/RootViewController.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// What the film's screen draws: textures made and updated, and the quads.
class RecordingDevice : public engine::NullRenderDevice {
 public:
  engine::TextureHandle createTexture(int w, int h, engine::PixelFormat f, const void* px) override {
    auto t = NullRenderDevice::createTexture(w, h, f, px);
    sizes[t] = {static_cast<float>(w), static_cast<float>(h)};
    return t;
  }
  void updateTexture(engine::TextureHandle t, int, int, int w, int h, engine::PixelFormat, const void*) override {
    updates.push_back({t, {static_cast<float>(w), static_cast<float>(h)}});
  }
  void bindTexture(engine::TextureHandle t) override { bound_ = t; }
  void drawArrays(engine::Primitive p, const engine::VertexArrays& a, int first, int count) override {
    NullRenderDevice::drawArrays(p, a, first, count);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = first; i < first + count; ++i) {
      minX = std::min(minX, a.positions[2 * i]);
      maxX = std::max(maxX, a.positions[2 * i]);
      minY = std::min(minY, a.positions[2 * i + 1]);
      maxY = std::max(maxY, a.positions[2 * i + 1]);
    }
    quads.push_back({bound_, engine::Rect{minX, minY, maxX - minX, maxY - minY}});
  }
  std::map<engine::TextureHandle, engine::Size> sizes;
  std::vector<std::pair<engine::TextureHandle, engine::Size>> updates;
  std::vector<std::pair<engine::TextureHandle, engine::Rect>> quads;

 private:
  engine::TextureHandle bound_ = 0;
};

class IntroMovieTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    platform::setLogQuiet(true);
    g_bVideoPlay = false;
  }
  void TearDown() override {
    delegate.reset();
    engine::setRenderDevice(nullptr);
    platform::setLogSink(nullptr);
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    g_bVideoPlay = false;
    noFilm_.reset();
    GameFixture::TearDown();
  }

  // The game as --intro starts it: an empty first scene, the film presented
  // once launching is over. One tick per frame.
  void launchWithFilm() {
    AppDelegate::Options o;
    o.headless = true;
    o.firstScene = [] { return engine::Scene::create(); };
    delegate = std::make_unique<AppDelegate>(o);
    platform::RunOptions run;
    run.fixedStep = true;
    app().launchForTest(*delegate, {}, run);
    platform::MainQueue::drain();
    // Only the root view holds the screen, as in the game.
    screen = IntroMovieScreen::presentOver(*delegate->viewController);
  }
  std::shared_ptr<IntroMovieScreen> film() const { return screen.lock(); }

  static platform::Application& app() { return platform::Application::shared(); }
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app().stepForTest();
  }

  // A click in the middle of the screen.
  static void tap() {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 512;
    e.button.y = 384;
    e.button.clicks = 1;
    e.type = SDL_MOUSEBUTTONDOWN;
    app().handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    app().handleEvent(e);
  }

  // The screen is gone, the flag down and the title runs, tick after tick.
  void expectTitleRunning() {
    EXPECT_FALSE(g_bVideoPlay);
    EXPECT_FALSE(delegate->viewController->modalViewController());
    EXPECT_EQ(IntroMovieScreen::onScreen(), nullptr);
    EXPECT_TRUE(screen.expired());  // dismissed: nothing keeps it

    step();
    auto& director = engine::Director::sharedDirector();
    EXPECT_TRUE(director.isAnimating());
    const auto& scene = director.getRunningScene();
    ASSERT_TRUE(scene);
    bool title = false;
    for (const auto& child : scene->getChildren()) title = title || dynamic_cast<TitleLayer*>(child.get());
    EXPECT_TRUE(title) << scene->className();
    const auto ticks = director.getTickCount();
    step(3);
    EXPECT_EQ(director.getTickCount(), ticks + 3);
  }

  std::unique_ptr<AppDelegate> delegate;
  std::weak_ptr<IntroMovieScreen> screen;
  std::unique_ptr<testsupport::TempFolder> noFilm_;
  fs::path resources;
};

TEST_F(IntroMovieTest, TheFilmSetsTheFlagStopsTheAnimationAndPlaysOnItsOwn) {
  launchWithFilm();
  auto& director = engine::Director::sharedDirector();
  EXPECT_TRUE(g_bVideoPlay);
  ASSERT_TRUE(film());
  EXPECT_EQ(delegate->viewController->modalViewController(), film());
  EXPECT_EQ(IntroMovieScreen::onScreen(), film().get());
  EXPECT_EQ(film()->movieIdx(), 0);
  ASSERT_TRUE(film()->moviePlayerController());
  EXPECT_TRUE(film()->moviePlayerController()->isPlaying());
  EXPECT_FALSE(director.isAnimating());

  // The frames go on for the film while the director stands still.
  const auto ticks = director.getTickCount();
  step(60);
  EXPECT_EQ(director.getTickCount(), ticks);
  EXPECT_EQ(film()->moviePlayerController()->frameIndex(), 24);
  EXPECT_TRUE(g_bVideoPlay);
}

TEST_F(IntroMovieTest, TheNaturalEndHandsOverToTheTitle) {
  launchWithFilm();
  auto player = std::weak_ptr<platform::MoviePlayer>(film()->moviePlayerController());
  int frames = 0;
  while (g_bVideoPlay && frames < 400) {
    step();
    ++frames;
  }
  // 3.5 s of film at one tick a frame, then the end is told on the next frame.
  EXPECT_EQ(frames, 211);
  EXPECT_TRUE(player.expired());  // the player is released
  expectTitleRunning();
}

TEST_F(IntroMovieTest, ATapSkipsToTheTitle) {
  launchWithFilm();
  step(10);
  ASSERT_TRUE(g_bVideoPlay);
  tap();
  expectTitleRunning();
}

TEST_F(IntroMovieTest, ASkipAsTheFilmEndsHandsOverOnce) {
  launchWithFilm();
  auto player = film()->moviePlayerController();
  while (!player->isFinished()) step();
  player.reset();
  // The end is on its way (told on the next frame) when the tap comes.
  tap();
  expectTitleRunning();
  const auto title = engine::Director::sharedDirector().getRunningScene();
  step(5);
  EXPECT_EQ(engine::Director::sharedDirector().getRunningScene(), title);
}

TEST_F(IntroMovieTest, EnteringTheForegroundDuringTheFilmLeavesTheAnimationStopped) {
  launchWithFilm();
  step(5);
  app().simulateWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  app().simulateWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(engine::Director::sharedDirector().isAnimating());
  EXPECT_TRUE(g_bVideoPlay);
  // The film goes on from where it was and still ends in the title.
  int index = film()->moviePlayerController()->frameIndex();
  step(24);
  EXPECT_GT(film()->moviePlayerController()->frameIndex(), index);
  tap();
  expectTitleRunning();
}

TEST_F(IntroMovieTest, AMissingFilmIsLoggedAndTheTitleFollowsAtOnce) {
  // The build's resources without the film.
  noFilm_ = std::make_unique<testsupport::TempFolder>("quimble-nofilm");
  resources = noFilm_->path();
  for (const auto& f : fs::directory_iterator(QUIMBLE_RESOURCES))
    if (f.path().filename() != "introvid.m4v") fs::create_symlink(f.path(), resources / f.path().filename());
  platform::setResourceDirectoryOverride(resources.string());
  std::vector<std::string> errors;
  platform::setLogSink([&errors](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });

  launchWithFilm();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("introvid.m4v"), std::string::npos) << errors[0];
  step();
  expectTitleRunning();
}

TEST_F(IntroMovieTest, TheFilmFillsTheScreenOfEachDeviceWhateverItsOwnSize) {
  struct Case {
    platform::DeviceProfile device;
    engine::Rect frame;
  };
  const Case cases[] = {
      {platform::DeviceProfile::IPad, {0, 0, 1024, 768}},
      {platform::DeviceProfile::IPhone, {0, 0, 480, 320}},
      {platform::DeviceProfile::IPhoneRetina, {0, 0, 480, 320}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    platform::Device::current().setProfile(c.device);
    auto device = std::make_shared<RecordingDevice>();
    engine::setRenderDevice(device);
    auto film = std::make_shared<IntroMovieScreen>();
    film->viewDidLoad();
    EXPECT_EQ(film->moviePlayerViewFrame(), c.frame);

    film->draw(*device);
    ASSERT_EQ(device->quads.size(), 1u);
    const auto [texture, quad] = device->quads[0];
    EXPECT_EQ(quad, c.frame);
    ASSERT_TRUE(device->sizes.count(texture));
    EXPECT_EQ(device->sizes[texture], (engine::Size{480, 320}));  // the film's own pixels, stretched

    // A new frame of the film goes into the same texture; a repeated one does not.
    film->tick(1.0f / 60);
    film->draw(*device);
    EXPECT_TRUE(device->updates.empty());
    film->tick(1.0f / 60);
    film->tick(1.0f / 60);
    film->draw(*device);
    ASSERT_EQ(device->updates.size(), 1u);
    EXPECT_EQ(device->updates[0].first, texture);
    EXPECT_EQ(device->quads.back().second, c.frame);
    film.reset();
    EXPECT_FALSE(g_bVideoPlay);
  }
}

TEST_F(IntroMovieTest, WithNoControllerTheEndIsLoggedAndTheSceneBelowRunsAgain) {
  std::vector<std::string> errors;
  platform::setLogSink([&errors](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  auto film = std::make_shared<IntroMovieScreen>();
  film->viewDidLoad();
  EXPECT_FALSE(engine::Director::sharedDirector().isAnimating());
  film->onSkip(nullptr);
  EXPECT_FALSE(g_bVideoPlay);
  EXPECT_TRUE(engine::Director::sharedDirector().isAnimating());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no controller"), std::string::npos);
}

}  // namespace
