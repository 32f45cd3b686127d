// The one instance of a shared manager: made on first use, kept until
// released, fresh after a release, and made once however many threads ask.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/SharedInstance.h"

namespace {

// Counts constructions and destructions. The counters live in this base, so MainOnly and Threaded
// share them and a test must reset them before it counts.
struct Counted {
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> destroyed{0};
  Counted() {
    ++made;
    // Widens the window in which a second thread could make another one.
    std::this_thread::yield();
  }
  ~Counted() { ++destroyed; }
  int value = 0;
};

struct MainOnly : Counted {};
struct Threaded : Counted {};

// Only the befriended template can construct this type, which shows that a manager may keep its
// constructor private.
class Private {
 public:
  int value = 7;

 private:
  friend class platform::SharedInstance<Private>;
  Private() = default;
};

template <typename T, platform::Sharing S>
void checkLifeCycle() {
  using Shared = platform::SharedInstance<T, S>;
  // Release comes before the reset, because destroying a leftover instance would itself raise the
  // destroyed count.
  Shared::release();
  Counted::made = Counted::destroyed = 0;
  EXPECT_FALSE(Shared::exists());

  T& first = Shared::get();
  first.value = 42;
  EXPECT_TRUE(Shared::exists());
  EXPECT_EQ(&Shared::get(), &first);
  EXPECT_EQ(Counted::made, 1);

  Shared::release();
  EXPECT_FALSE(Shared::exists());
  EXPECT_EQ(Counted::destroyed, 1);
  // This get makes the second instance; the 42 stored in the first must not show up in it.
  EXPECT_EQ(Shared::get().value, 0) << "a release must leave a fresh instance for the next use";
  EXPECT_EQ(Counted::made, 2);

  // Ownership moves to the caller: the slot is empty at once, but the destroyed count goes from 1
  // to 2 only at the reset below.
  auto taken = Shared::take();
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(Shared::exists());
  EXPECT_EQ(Counted::destroyed, 1) << "a taken instance lives as long as its taker holds it";
  taken.reset();
  EXPECT_EQ(Counted::destroyed, 2);
  // Taking from an empty slot gives null and makes no instance.
  EXPECT_EQ(Shared::take(), nullptr);
  Shared::release();  // nothing to release: no harm
}

TEST(SharedInstance, MadeOnFirstUseKeptUntilReleasedAndFreshAfter) {
  {
    SCOPED_TRACE("main thread");
    checkLifeCycle<MainOnly, platform::Sharing::MainThread>();
  }
  {
    SCOPED_TRACE("any thread");
    checkLifeCycle<Threaded, platform::Sharing::AnyThread>();
  }
  EXPECT_EQ(platform::SharedInstance<Private>::get().value, 7);
}

TEST(SharedInstance, ManyThreadsAskingAtOnceGetOneInstance) {
  using Shared = platform::SharedInstance<Threaded, platform::Sharing::AnyThread>;
  for (int round = 0; round < 20; ++round) {
    Shared::release();
    Counted::made = 0;
    // Holds the threads in a spin until all eight exist, so their first calls to get fall close
    // together.
    std::atomic<bool> go{false};
    std::vector<Threaded*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
      threads.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        seen[i] = &Shared::get();
      });
    go = true;
    // Each thread writes only its own slot, and the slots are read after the join, so the vector
    // needs no lock.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::made, 1) << "round " << round;
    for (Threaded* p : seen) EXPECT_EQ(p, seen.front());
  }
  Shared::release();
}

}  // namespace
