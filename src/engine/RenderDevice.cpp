/*
 * Keeps the program's one current device in a function-local static, created on first use and
 * never left null, and gives batched callers a helper that draws a triangle list with its own
 * blending.
 */
#include "engine/RenderDevice.h"

#include "engine/NullRenderDevice.h"

namespace engine {
namespace {
std::shared_ptr<RenderDevice>& current() {
  static std::shared_ptr<RenderDevice> d = std::make_shared<NullRenderDevice>();
  return d;
}
}  // namespace

RenderDevice& renderDevice() { return *current(); }

void drawBlendedTriangles(RenderDevice& device, TextureHandle texture, BlendFunc blend,
                          const std::vector<float>& positions, const std::vector<float>& texCoords,
                          const std::vector<uint8_t>& colors) {
  device.bindTexture(texture);
  const BlendFunc before = device.blendFunc();
  device.setBlendEnabled(true);
  device.setBlendFunc(blend);
  VertexArrays a;
  a.positions = positions.data();
  a.texCoords = texture ? texCoords.data() : nullptr;
  a.colorsUB = colors.data();
  // Two floats make a vertex, so 12 floats give a count of 6: two triangles.
  device.drawArrays(Primitive::Triangles, a, 0, static_cast<int>(positions.size() / 2));
  if (!(before == blend)) device.setBlendFunc(before);
}

std::shared_ptr<RenderDevice> sharedRenderDevice() { return current(); }

void setRenderDevice(std::shared_ptr<RenderDevice> device) {
  // Null installs a fresh NullRenderDevice, which lets renderDevice dereference without a check.
  current() = device ? std::move(device) : std::make_shared<NullRenderDevice>();
}

}  // namespace engine
