// The bitmap-font description parser over any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/LabelBMFont.h"
#include "platform/Log.h"

// Called once before the first input, so the quiet setting covers the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

// The explicit size keeps NUL bytes in the text; the input has no terminator to rely on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::BMFontConfiguration font;
  std::string error;
  (void)engine::BMFontConfiguration::parse(std::string(reinterpret_cast<const char*>(data), size), font, error);
  platform::clearLog();
  return 0;
}
