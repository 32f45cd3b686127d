/*
 * Checks how the view picks a swap interval, using a fake driver call that accepts a chosen set
 * and logs each request. With sync wanted the order is -1, 1, 0, ending at the first one accepted;
 * without it, only 0 is asked for.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/GLView.h"
#include "platform/Log.h"

namespace {

// A driver that accepts some swap intervals and records what it was asked.
std::set<int> g_accepted;
std::vector<int> g_asked;
// Zero means accepted. The state is global because a plain function pointer cannot carry any.
int fakeSetInterval(int interval) {
  g_asked.push_back(interval);
  return g_accepted.count(interval) ? 0 : -1;
}

TEST(GLViewSync, AsksForAdaptiveThenPlainSyncAndSettlesForWhatTheDriverGives) {
  platform::setLogQuiet(true);
  struct Case {
    const char* what;
    bool vsync;
    std::set<int> accepted;
    int got;
    std::vector<int> asked;
  } cases[] = {
      {"adaptive offered", true, {-1, 0, 1}, -1, {-1}},
      {"plain only", true, {0, 1}, 1, {-1, 1}},
      {"no sync at all", true, {0}, 0, {-1, 1, 0}},
      {"not wanted (offscreen)", false, {-1, 0, 1}, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_accepted = c.accepted;
    g_asked.clear();
    EXPECT_EQ(engine::GLView::chooseSwapInterval(c.vsync, &fakeSetInterval), c.got);
    EXPECT_EQ(g_asked, c.asked);
  }
  platform::setLogQuiet(false);
}

}  // namespace
