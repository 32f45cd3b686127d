#pragma once
// The one instance of a shared manager (sharedX / releaseX): made on first
// use and kept for the process; release() destroys it, so the next use makes
// a fresh one, which is also how tests start clean. A manager that other
// threads reach takes the AnyThread form, which locks around the slot; one
// whose destructor needs other shared instances that may already be gone at
// exit takes AtExit::Keep and is then only destroyed by release().
//
// The instance is made with `new T()` so that a manager may keep its
// constructor private and befriend this template.
#include <memory>
#include <mutex>

namespace platform {

enum class Sharing { MainThread, AnyThread };
enum class AtExit { Destroy, Keep };

template <typename T, Sharing S = Sharing::MainThread, AtExit E = AtExit::Destroy>
class SharedInstance {
 public:
  SharedInstance() = delete;

  static T& get() {
    Guard guard;
    auto& p = slot();
    if (!p) p.reset(new T());
    return *p;
  }

  // Hands the instance over (null when none), for a caller that tidies up
  // before it goes; it is destroyed outside the lock, so a destructor that
  // waits for a thread asking for the instance cannot dead-lock.
  static std::unique_ptr<T> take() {
    Guard guard;
    return std::move(slot());
  }

  static void release() { take().reset(); }

  static bool exists() {
    Guard guard;
    return slot() != nullptr;
  }

 private:
  static std::unique_ptr<T>& slot() {
    if constexpr (E == AtExit::Keep) {
      static auto* kept = new std::unique_ptr<T>();
      return *kept;
    } else {
      static std::unique_ptr<T> instance;
      return instance;
    }
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  struct Guard {
    Guard() {
      if constexpr (S == Sharing::AnyThread) mutex().lock();
    }
    ~Guard() {
      if constexpr (S == Sharing::AnyThread) mutex().unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
  };
};

}  // namespace platform
