#pragma once
// The statistics of one run over the hills: counters that the hero and the
// play layer report while the run lasts. Nothing in the game reads them
// back; they are kept for their own sake. Every counter starts at 0.
class Island {
 public:
  int islandIndex() const { return islandIndex_; }
  void setIslandIndex(int v) { islandIndex_ = v; }
  int eattedGoldCoinCount() const { return eattedGoldCoinCount_; }
  void setEattedGoldCoinCount(int v) { eattedGoldCoinCount_ = v; }
  int eattedSpeedCoinCount() const { return eattedSpeedCoinCount_; }
  void setEattedSpeedCoinCount(int v) { eattedSpeedCoinCount_ = v; }
  int eattedBigCoinCount() const { return eattedBigCoinCount_; }
  void setEattedBigCoinCount(int v) { eattedBigCoinCount_ = v; }
  int eattedTimeCoinCount() const { return eattedTimeCoinCount_; }
  void setEattedTimeCoinCount(int v) { eattedTimeCoinCount_ = v; }
  int eattedMagnetCoinCount() const { return eattedMagnetCoinCount_; }
  void setEattedMagnetCoinCount(int v) { eattedMagnetCoinCount_ = v; }
  int eattedScore2xCoinCount() const { return eattedScore2xCoinCount_; }
  void setEattedScore2xCoinCount(int v) { eattedScore2xCoinCount_ = v; }
  int perfectSlideCount() const { return perfectSlideCount_; }
  void setPerfectSlideCount(int v) { perfectSlideCount_ = v; }
  int flyCloudCount() const { return flyCloudCount_; }
  void setFlyCloudCount(int v) { flyCloudCount_ = v; }
  int frenzyStateCount() const { return frenzyStateCount_; }
  void setFrenzyStateCount(int v) { frenzyStateCount_ = v; }
  int usedRocketCount() const { return usedRocketCount_; }
  void setUsedRocketCount(int v) { usedRocketCount_ = v; }
  int score() const { return score_; }
  void setScore(int v) { score_ = v; }

 private:
  int islandIndex_ = 0;
  int eattedGoldCoinCount_ = 0;
  int eattedSpeedCoinCount_ = 0;
  int eattedBigCoinCount_ = 0;
  int eattedTimeCoinCount_ = 0;
  int eattedMagnetCoinCount_ = 0;
  int eattedScore2xCoinCount_ = 0;
  int perfectSlideCount_ = 0;
  int flyCloudCount_ = 0;
  int frenzyStateCount_ = 0;
  int usedRocketCount_ = 0;
  int score_ = 0;
};
