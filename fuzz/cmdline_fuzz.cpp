// The command line: the input is its arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starting with one empty argument, n NUL bytes make n + 1 arguments: a, NUL, NUL, b gives "a",
  // "" and "b".
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  (void)platform::CommandLine::parse(args);
  std::vector<const char*> argv{"quimble"};
  // The pointers lead into `args`, so it must not change from here on.
  for (const auto& a : args) argv.push_back(a.c_str());
  (void)platform::CommandLine::parse(static_cast<int>(argv.size()), argv.data());
  platform::clearLog();
  return 0;
}
