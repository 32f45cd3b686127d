#pragma once
// Analytics kept on the machine: every event and error is appended as one
// JSON line to "events.jsonl" in the data folder.
#include "services/Analytics.h"

namespace services {

class LocalAnalytics : public Analytics {
 public:
  static constexpr const char* kEventsFile = "events.jsonl";

  void startSession(const std::string& apiKey) override;
  bool isSessionStarted() const override { return started_; }
  void logEvent(const std::string& name) override;
  void logEventWithParameters(const std::string& name, const Parameters& parameters) override;
  void logError(const std::string& name, const std::string& message, const std::string& failure) override;

 private:
  bool started_ = false;
};

}  // namespace services
