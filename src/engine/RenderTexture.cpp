#include "engine/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/ContentScale.h"
#include "engine/RenderDevice.h"
#include "platform/Log.h"

namespace engine {
namespace {
constexpr int kZeroBandBytes = 256 * 1024;
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  if (width <= 0 || height <= 0) {
    platform::logError("RenderTexture: refusing a size of " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  return std::make_shared<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
  float s = contentScaleFactor();
  int pw = static_cast<int>(width * s), ph = static_cast<int>(height * s);
  std::shared_ptr<RenderDevice> device = sharedRenderDevice();
  device_ = device;
  texture_ = Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, pw, ph);
  if (texture_ && !device->isHeadless()) {
    // Starts transparent: a texture drawn into without a clear shows only
    // what was drawn. Zeroed a band of rows at a time: a zeroed copy of the
    // whole texture would double what a big one needs while it is made.
    const int rows = std::clamp(kZeroBandBytes / (pw * 4), 1, ph);
    const std::vector<uint8_t> zero(static_cast<size_t>(pw) * rows * 4, 0);
    for (int y = 0; y < ph; y += rows)
      device->updateTexture(texture_->getName(), 0, y, pw, std::min(rows, ph - y), PixelFormat::RGBA8888, zero.data());
  }
  if (texture_) {
    framebuffer_ = device->createFramebuffer(texture_->getName());
    if (framebuffer_ == 0 && !device->isHeadless())
      platform::logError("RenderTexture: no framebuffer for a " + std::to_string(width) + "x" + std::to_string(height) +
                         " texture; drawing into it does nothing");
  }
  sprite_ = Sprite::createWithTexture(texture_);
  // Framebuffer rows run bottom up: the sprite turns them the right way.
  sprite_->setFlipY(true);
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

RenderTexture::~RenderTexture() {
  if (drawing_) end();
  if (framebuffer_ == 0) return;
  if (auto d = device_.lock()) d->deleteFramebuffer(framebuffer_);
}

void RenderTexture::begin() {
  if (drawing_) return;
  RenderDevice& d = renderDevice();
  d.pushTarget();
  if (framebuffer_ != 0) {
    d.bindFramebuffer(framebuffer_);
    d.setViewport(0, 0, texture_->getPixelsWide(), texture_->getPixelsHigh());
  } else {
    // No framebuffer: an empty scissor box keeps the draws off the screen.
    d.setScissor(true, 0, 0, 0, 0);
  }
  d.setProjectionOrtho(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1024, 1024);
  d.pushMatrix();
  d.loadIdentity();
  drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  if (framebuffer_ != 0) renderDevice().clear(Color4F{r, g, b, a});
}

void RenderTexture::end() {
  if (!drawing_) return;
  RenderDevice& d = renderDevice();
  d.popMatrix();
  if (framebuffer_ == 0) d.setScissor(false);
  d.popTarget();
  drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::visit(RenderDevice& device) {
  if (!visible_ || hiddenByCover(device)) return;
  device.pushMatrix();
  transform(device);
  sprite_->visit(device);
  device.popMatrix();
}

}  // namespace engine
