#pragma once
// The crash-report service: started with a key, a user dictionary that goes
// with every report, and whether reports are sent at once or on the next start.
#include <map>
#include <memory>
#include <string>

namespace services {

class CrashReporter {
 public:
  using UserDictionary = std::map<std::string, std::string>;
  virtual ~CrashReporter() = default;

  virtual void start(const std::string& apiKey, const UserDictionary& userDictionary, bool sendImmediately) = 0;
  virtual bool isStarted() const = 0;

  static CrashReporter& shared();
  static void setShared(std::shared_ptr<CrashReporter> service);
};

}  // namespace services
