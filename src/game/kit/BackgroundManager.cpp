/*
 * Draws the title picture and then blends a translucent blue quad over it; the order matters,
 * because the quad tints only what is already drawn.
 */
#include "kit/BackgroundManager.h"

#include <memory>

#include "engine/RenderDevice.h"
#include "engine/Sprite.h"
#include "kit/ResourceManager.h"
#include "platform/SharedInstance.h"

namespace {
using Shared = platform::SharedInstance<BackgroundManager>;
}

BackgroundManager& BackgroundManager::sharedBackgroundManager() { return Shared::get(); }
void BackgroundManager::releaseBackgroundManager() { Shared::release(); }

BackgroundManager::BackgroundManager() : resManager(&ResourceManager::sharedResourceManager()) {}

void BackgroundManager::draw() {
  auto title = resManager->getTextureWithName("title");
  title->setPosition(240, 160);
  title->visit(engine::renderDevice());
  drawMaskColor();
}

void BackgroundManager::drawMaskColor() {
  auto& device = engine::renderDevice();
  // The corners run in a zigzag, as a triangle strip needs to fill the square.
  static const float vertices[] = {0, 0, 512, 0, 0, 512, 512, 512};
  // One RGBA group per vertex; four equal groups give an even tint of blue 0.5 at alpha 0.5.
  static const float colors[] = {0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f};
  device.setBlendEnabled(true);
  device.bindTexture(0);
  device.setBlendFunc(engine::kBlendAlpha);
  engine::VertexArrays arrays;
  arrays.positions = vertices;
  arrays.colorsF = colors;
  device.drawArrays(engine::Primitive::TriangleStrip, arrays, 0, 4);
}
