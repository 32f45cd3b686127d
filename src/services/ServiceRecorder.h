#pragma once
// Every call the game makes into an online service, kept in memory for tests
// and appended as one JSON line to "services.jsonl" in the data folder, so
// the order of the start-up can be read from outside. Keys and secrets never
// reach it: callers pass them through secret().
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

struct ServiceCall {  // NOLINT(bugprone-exception-escape): moving nlohmann::json does not throw
  int64_t seq = 0;
  std::string service;
  std::string call;
  nlohmann::json args;
};

class ServiceRecorder {
 public:
  static ServiceRecorder& shared();

  void record(const std::string& service, const std::string& call, nlohmann::json args = nlohmann::json::object());
  std::vector<ServiceCall> calls() const;
  std::vector<ServiceCall> calls(const std::string& service) const;
  // Just the call names of one service, in order.
  std::vector<std::string> callNames(const std::string& service) const;
  void clear();

  // What is recorded in place of a key, an id that works as one, or a token.
  static std::string secret(const std::string& value) { return value.empty() ? "<empty>" : "<key set>"; }
  // JSON text that survives bad UTF-8 in what the game passed.
  static std::string dumpLine(const nlohmann::json& j);
  // Appends one line to a file of the data folder; a failure is logged once
  // per file and otherwise ignored.
  static void appendLine(const std::string& fileName, const nlohmann::json& j);

 private:
  mutable std::mutex mutex_;
  std::deque<ServiceCall> calls_;
  int64_t seq_ = 0;
};

}  // namespace services
