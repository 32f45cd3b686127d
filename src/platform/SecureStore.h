#pragma once
// The secure store for secrets (the Facebook session's token and date): the
// desktop's Secret Service through libsecret when one answers on the session
// bus, otherwise memory only for the life of the process. A secret is never
// written to a clear-text file, and never to the log.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class SecureStore {
 public:
  enum class Backend { Memory, SecretService };

  // Picks the backend on first use and logs which one (never a value).
  static SecureStore& shared();
  // Tests: replaces the shared store with a fresh one on `wanted` (memory
  // keeps tests off the developer's real keyring); nullopt picks as at start.
  static void resetShared(std::optional<Backend> wanted);

  // A store on the given backend; SecretService falls back to memory
  // when no service answers.
  explicit SecureStore(Backend wanted);
  ~SecureStore();
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  Backend backend() const { return backend_; }

  void set(const std::string& key, const std::string& value);
  std::optional<std::string> get(const std::string& key);
  void remove(const std::string& key);

  // Dates are kept as text (milliseconds since 1970).
  void setDate(const std::string& key, std::chrono::system_clock::time_point date);
  std::optional<std::chrono::system_clock::time_point> getDate(const std::string& key);

  // True when a session bus is there to ask (no bus is ever started for it).
  static bool sessionBusAvailable();

 private:
  Backend backend_ = Backend::Memory;
  std::mutex mutex_;
  std::map<std::string, std::string> memory_;  // the memory backend, and the service's fallback
};

}  // namespace platform
