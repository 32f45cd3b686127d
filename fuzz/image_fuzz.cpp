// The picture decoder (PNG, JPEG) over any bytes.
#include <cstddef>
#include <cstdint>

#include "engine/Image.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

// The full decode runs whatever the size probe returns, so bytes the probe turns down still reach
// the decoder. Each input gets a fresh image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  (void)engine::Image::probeSize(data, size, width, height);
  engine::Image image;
  (void)image.initWithData(data, size);
  platform::clearLog();
  return 0;
}
