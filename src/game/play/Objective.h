#pragma once
// One level's settings: the chaser's speed and rise, the spikes, the targets
// of the star ranking. Every number starts at 0.
#include <cstdint>
#include <optional>
#include <vector>

class Objective {
 public:
  int8_t mannerForIsland() const { return _mannerForIsland; }
  void setMannerForIsland(int8_t v) { _mannerForIsland = v; }
  int amountOfCoins() const { return _amountOfCoins; }
  void setAmountOfCoins(int v) { _amountOfCoins = v; }
  int chaserSpeed() const { return _chaserSpeed; }
  void setChaserSpeed(int v) { _chaserSpeed = v; }
  int timeForRanking() const { return _timeForRanking; }
  void setTimeForRanking(int v) { _timeForRanking = v; }
  int coinForRanking() const { return _coinForRanking; }
  void setCoinForRanking(int v) { _coinForRanking = v; }
  int numOfSpikes() const { return _numOfSpikes; }
  void setNumOfSpikes(int v) { _numOfSpikes = v; }
  int chaserSpeedIncrease() const { return _chaserSpeedIncrease; }
  void setChaserSpeedIncrease(int v) { _chaserSpeedIncrease = v; }

  // The target list: made empty, never filled by any level file.
  const std::vector<int>& targetArray() const { return _tagetArray; }
  void setTargetArray(std::vector<int> targets) { _tagetArray = std::move(targets); }
  int countOfTargetArray() const { return static_cast<int>(_tagetArray.size()); }
  // Empty outside the list.
  std::optional<int> GetObjectAtIndexOfTargetArray(int index) const {
    if (index < 0 || index >= countOfTargetArray()) return std::nullopt;
    return _tagetArray[static_cast<size_t>(index)];
  }

 private:
  int8_t _mannerForIsland = 0;
  int _amountOfCoins = 0;
  int _chaserSpeed = 0;
  int _timeForRanking = 0;
  int _coinForRanking = 0;
  int _numOfSpikes = 0;
  std::vector<int> _tagetArray;
  int _chaserSpeedIncrease = 0;
};
