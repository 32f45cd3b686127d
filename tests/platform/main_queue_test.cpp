/*
 * Posts tasks from several threads and from inside a running task, and checks when drain() runs
 * them and in what order. One drain() takes the tasks that were waiting when it began and returns
 * their number, counting one that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "testsupport/LogCapture.h"

using platform::MainQueue;

namespace {

class MainQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    MainQueue::clear();
  }
  void TearDown() override { MainQueue::clear(); }
};

TEST_F(MainQueueTest, TasksFromOtherThreadsRunOnDrainInTheirOrder) {
  std::vector<int> order;  // touched by drain() only, on this thread
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &order] {
      // The number carries both thread and position: task 37 of thread 2 pushes 2037, and dividing
      // by 1000 gives the thread back.
      for (int i = 0; i < 100; ++i) MainQueue::post([t, i, &order] { order.push_back(t * 1000 + i); });
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(order.size(), 0u);  // nothing runs before the main loop drains
  EXPECT_EQ(MainQueue::drain(), 400);
  ASSERT_EQ(order.size(), 400u);
  // The order between threads depends on scheduling, so none is demanded.
  for (int t = 0; t < 4; ++t) {  // each thread's own tasks keep their order
    int last = -1;
    for (int v : order)
      if (v / 1000 == t) {
        EXPECT_GT(v, last);
        last = v;
      }
  }
}

TEST_F(MainQueueTest, WorkPostedWhileDrainingWaitsAndAThrowingTaskDoesNotStopTheRest) {
  std::vector<std::string> ran;
  MainQueue::post([&] {
    ran.push_back("first");
    MainQueue::post([&] { ran.push_back("posted inside"); });
  });
  MainQueue::post([] { throw std::runtime_error("answer broken"); });
  MainQueue::post([&] { ran.push_back("after the throw"); });
  platform::clearLog();
  // Three were waiting; the one posted by the first task is left for the next drain.
  EXPECT_EQ(MainQueue::drain(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the throw"}));
  EXPECT_TRUE(testsupport::logged("answer broken"));
  EXPECT_EQ(MainQueue::drain(), 1);
  EXPECT_EQ(ran.back(), "posted inside");
}

}  // namespace
