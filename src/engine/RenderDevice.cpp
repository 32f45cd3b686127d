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

std::shared_ptr<RenderDevice> sharedRenderDevice() { return current(); }

void setRenderDevice(std::shared_ptr<RenderDevice> device) {
  current() = device ? std::move(device) : std::make_shared<NullRenderDevice>();
}

}  // namespace engine
