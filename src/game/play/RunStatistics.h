#pragma once
// The play layer's statistics records: one Island per rebuild of the hills,
// kept in the order they were started, and the current one that the
// counters go to. Before the first record a counter goes nowhere.
#include <memory>
#include <vector>

#include "play/Island.h"

class RunStatistics {
 public:
  // StartNewIsland: — a new current record with that index, appended to the
  // list. (The hero's and the layer's per-island counters are the layer's
  // to clear.)
  Island& StartNewIsland(int index);

  // objIsland: the current record, nullptr before the first one.
  Island* objIsland() const { return objIsland_.get(); }
  // _islandInfoArray: every record in the order of creation.
  const std::vector<std::shared_ptr<Island>>& islandInfoArray() const { return islandInfoArray_; }

  // Forwarders to the current record; nothing while there is none.
  void setEattedGoldCoinCount(int v);
  void setEattedSpeedCoinCount(int v);
  void setEattedBigCoinCount(int v);
  void setEattedTimeCoinCount(int v);
  void setEattedMagnetCoinCount(int v);
  void setEattedScore2xCoinCount(int v);
  void setPerfectSlideCount(int v);
  void setFlyCloudCount(int v);
  void setFrenzyStateCount(int v);
  void setUsedRocketCount(int v);
  void setScore(int v);

 private:
  std::vector<std::shared_ptr<Island>> islandInfoArray_;
  std::shared_ptr<Island> objIsland_;
};
