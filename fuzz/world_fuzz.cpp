// The level reader over any bytes: a world file from outside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Log.h"
#include "play/DataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DataManager reader;
  reader.loadWorldText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  for (int level = 1; level <= DataManager::kLevelCount; ++level) {
    if (!reader.isLevelValid(level)) continue;
    // What play reads of a level it accepts.
    auto path = reader.GetObjectAtIndexOfPathsArray(level - 1);
    for (int i = 0; i < path->getPathPointCount(); ++i) (void)path->getHillKeyPoint(i);
  }
  platform::clearLog();
  return 0;
}
