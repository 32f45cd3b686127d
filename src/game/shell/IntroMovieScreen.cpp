#include "shell/IntroMovieScreen.h"

#include <algorithm>
#include <any>
#include <iterator>

#include "engine/Director.h"
#include "engine/RenderDevice.h"
#include "engine/Texture2D.h"
#include "platform/Bundle.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/MoviePlayer.h"
#include "platform/NotificationCenter.h"
#include "shell/Globals.h"
#include "shell/RootViewController.h"

namespace {
IntroMovieScreen* g_onScreen = nullptr;
}  // namespace

IntroMovieScreen::IntroMovieScreen(std::string nibName, std::string bundle)
    : nibName_(std::move(nibName)), bundle_(std::move(bundle)) {}

IntroMovieScreen::~IntroMovieScreen() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (g_onScreen == this) {
    // Gone in the middle of the film: nothing plays any more.
    g_onScreen = nullptr;
    g_bVideoPlay = false;
  }
}

std::shared_ptr<IntroMovieScreen> IntroMovieScreen::presentOver(RootViewController& root) {
  auto screen = std::make_shared<IntroMovieScreen>();
  screen->setController(&root);
  root.presentModalViewController(screen, false);
  return screen;
}

IntroMovieScreen* IntroMovieScreen::onScreen() { return g_onScreen; }

void IntroMovieScreen::viewDidLoad() {
  if (viewLoaded_) return;
  viewLoaded_ = true;

  g_bVideoPlay = true;
  movieIdx_ = 0;

  // A missing or broken film leaves a player that ends at once (logged), so
  // the title follows straight away.
  std::string path = platform::Bundle::mainBundle().pathForResource("introvid", "m4v");
  moviePlayerController_ = platform::MoviePlayer::create(path);

  std::weak_ptr<platform::MoviePlayer> player = moviePlayerController_;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::kMoviePlaybackDidFinishNotification, [this, player](const platform::Notification& n) {
        // Only this screen's own player.
        const auto* object = std::any_cast<std::shared_ptr<platform::MoviePlayer>>(&n.object);
        if (object && *object && *object == player.lock()) moviePlaybackComplete(n);
      });

  // No controls; the film is stretched over the whole screen whatever its aspect.
  bool pad = platform::Device::current().isPad();
  playerViewFrame_ = pad ? engine::Rect{0, 0, 1024, 768} : engine::Rect{0, 0, 480, 320};
  playerViewShown_ = true;
  g_onScreen = this;

  engine::Director::sharedDirector().stopAnimation();
  moviePlayerController_->play();
  // No navigation bar and no skip button of an interface file: a tap on the film skips.
}

void IntroMovieScreen::removePlayerView() {
  playerViewShown_ = false;
  frameTexture_.reset();
  uploadedFrame_ = -1;
  if (g_onScreen == this) g_onScreen = nullptr;
}

void IntroMovieScreen::moviePlaybackComplete(const platform::Notification& notification) {
  auto self = weak_from_this().lock();  // Return: lets go of this screen
  const auto* object = std::any_cast<std::shared_ptr<platform::MoviePlayer>>(&notification.object);
  std::shared_ptr<platform::MoviePlayer> player = object ? *object : moviePlayerController_;
  platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kMoviePlaybackDidFinishNotification);
  removePlayerView();
  if (player == moviePlayerController_) moviePlayerController_.reset();

  g_bVideoPlay = false;
  handOver();
}

void IntroMovieScreen::onSkip(void* /*sender*/) {
  if (!moviePlayerController_) return;  // the film is over already
  auto self = weak_from_this().lock();
  g_bVideoPlay = false;

  platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kMoviePlaybackDidFinishNotification);
  moviePlayerController_->pause();
  removePlayerView();
  moviePlayerController_.reset();

  handOver();
}

void IntroMovieScreen::handOver() {
  if (!controller_) {
    // No one to return to: at least let the scene under the film run again.
    platform::logError("intro film: no controller to return to; the engine's animation is started again");
    engine::Director::sharedDirector().startAnimation();
    return;
  }
  RootViewController* controller = controller_;
  controller->Return(true);
  controller->replaceScreen();
}

void IntroMovieScreen::tick(float dt) {
  if (moviePlayerController_) moviePlayerController_->advance(dt);
}

void IntroMovieScreen::draw(engine::RenderDevice& device) {
  if (!playerViewShown_) return;
  const auto& player = moviePlayerController_;
  if (player && player->frameIndex() >= 0 && !player->frameRGBA().empty()) {
    if (!frameTexture_) {
      frameTexture_ = engine::Texture2D::createWithData(player->frameRGBA().data(), engine::PixelFormat::RGBA8888,
                                                        player->width(), player->height(), {}, false, 1);
      uploadedFrame_ = player->frameIndex();
    } else if (uploadedFrame_ != player->frameIndex()) {
      device.updateTexture(frameTexture_->getName(), 0, 0, player->width(), player->height(),
                           engine::PixelFormat::RGBA8888, player->frameRGBA().data());
      uploadedFrame_ = player->frameIndex();
    }
  }

  const engine::Rect& f = playerViewFrame_;
  const float x0 = f.origin.x, y0 = f.origin.y, x1 = f.maxX(), y1 = f.origin.y + f.size.height;
  const float positions[] = {x0, y0, x1, y0, x0, y1, x1, y1};
  engine::VertexArrays arrays;
  arrays.positions = positions;
  float texCoords[8];
  if (frameTexture_) {
    // Row 0 of the picture is its top: v runs down the screen.
    const float s = frameTexture_->getMaxS(), t = frameTexture_->getMaxT();
    const float tc[] = {0, t, s, t, 0, 0, s, 0};
    std::copy(std::begin(tc), std::end(tc), texCoords);
    arrays.texCoords = texCoords;
    device.bindTexture(frameTexture_->getName());
    device.setColor({1, 1, 1, 1});
  } else {
    device.bindTexture(0);  // no picture (yet): black
    device.setColor({0, 0, 0, 1});
  }
  device.setBlendEnabled(false);  // the film is opaque
  device.drawArrays(engine::Primitive::TriangleStrip, arrays, 0, 4);
  device.setBlendEnabled(true);
  device.setColor({1, 1, 1, 1});
}
