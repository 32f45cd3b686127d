#pragma once
// The analytics service: a session started with a key, events by name with
// optional string parameters, and errors.
#include <map>
#include <memory>
#include <string>

namespace services {

class Analytics {
 public:
  using Parameters = std::map<std::string, std::string>;
  virtual ~Analytics() = default;

  virtual void startSession(const std::string& apiKey) = 0;
  virtual bool isSessionStarted() const = 0;
  virtual void logEvent(const std::string& name) = 0;
  virtual void logEventWithParameters(const std::string& name, const Parameters& parameters) = 0;
  // An error by name with a message and what failed (an exception's text).
  virtual void logError(const std::string& name, const std::string& message, const std::string& failure) = 0;

  // The service of the running program (a LocalAnalytics unless replaced);
  // setShared(nullptr) starts a fresh local one on the next shared().
  static Analytics& shared();
  static void setShared(std::shared_ptr<Analytics> service);
};

}  // namespace services
