#pragma once
// Crash reports kept on the machine: once started, an uncaught exception is
// written as one JSON line to "crashes.jsonl" in the data folder (with the
// user dictionary) before the program ends as it would have.
#include "services/CrashReporter.h"

namespace services {

class LocalCrashReporter : public CrashReporter {
 public:
  static constexpr const char* kCrashesFile = "crashes.jsonl";

  void start(const std::string& apiKey, const UserDictionary& userDictionary, bool sendImmediately) override;
  bool isStarted() const override { return started_; }

 private:
  bool started_ = false;
};

}  // namespace services
