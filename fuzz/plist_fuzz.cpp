// The property-list reader (XML and binary) and the defaults made from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/AppSettings.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  // Only a list that was read goes on to the conversion to defaults, their check and the XML
  // writer; for other inputs the run ends with the reader.
  if (auto list = platform::PropertyList::readMemory(bytes, "fuzz.plist")) {
    (void)platform::PropertyList::toDefaults(*list);
    (void)AppSettings::checkDefaults(*list);
    (void)platform::PropertyList::writeXml(*list);
  }
  platform::clearLog();
  return 0;
}
