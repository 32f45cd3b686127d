// "gamecenter.json" of the data folder, as any bytes: read at start, its
// boards and achievements loaded and reported to.
#include "DataFolder.h"
#include "platform/MainQueue.h"
#include "services/GameCenter.h"
#include "services/ServiceRecorder.h"

// Each input is written as gamecenter.json, then the shared GameCenter is taken through sign-in,
// score and achievement loads and two reports, all without callbacks. The shared object is reset
// only after the file is in place, so what it reads at start comes from this input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzzdata::folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using services::LeaderboardTimeScope;
  fuzzdata::put("gamecenter.json", data, size);
  services::GameCenter::setShared(nullptr);
  auto& gc = services::GameCenter::shared();
  gc.authenticateLocalPlayer(nullptr);
  for (auto scope : {LeaderboardTimeScope::AllTime, LeaderboardTimeScope::Week, LeaderboardTimeScope::Today})
    gc.loadScores("qv2leaderboard", scope, 1, 10, nullptr);
  gc.loadAchievements(nullptr);
  gc.reportScore("qv2leaderboard", 1234, nullptr);
  gc.reportAchievement({"a", 50.0, {}}, nullptr);
  // At most five rounds, so a run ends even if drained work keeps queueing more.
  for (int i = 0; i < 5 && platform::MainQueue::pending() > 0; ++i) platform::MainQueue::drain();
  services::ServiceRecorder::shared().clear();
  platform::clearLog();
  return 0;
}
