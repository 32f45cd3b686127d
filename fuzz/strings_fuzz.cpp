// The string-table reader over any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Log.h"
#include "platform/StringTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

// Both the parsed table and `clean` are ignored: an input counts as handled once the parse
// returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool clean = false;
  (void)platform::StringTable::parse(std::vector<uint8_t>(data, data + size), "fuzz.strings", &clean);
  platform::clearLog();
  return 0;
}
