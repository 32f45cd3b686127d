// The --script parser over any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Log.h"
#include "platform/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

// The text is built from pointer and size, so NUL bytes stay in it. The parse result is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)platform::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  platform::clearLog();
  return 0;
}
