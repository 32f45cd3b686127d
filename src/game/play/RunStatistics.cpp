/*
 * Holds the current record twice, as the list's last entry and as objIsland_, both owning one
 * object, so a value set through a forwarder shows in the list at once. Forwarders pass the value
 * on as given and add nothing up. Once a new record starts, they no longer reach the earlier ones.
 */
#include "play/RunStatistics.h"

Island& RunStatistics::StartNewIsland(int index) {
  objIsland_ = std::make_shared<Island>();
  objIsland_->setIslandIndex(index);
  // The list stores pointers, so growing it leaves the references returned by earlier calls valid.
  islandInfoArray_.push_back(objIsland_);
  return *objIsland_;
}

void RunStatistics::setEattedGoldCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedGoldCoinCount(v);
}
void RunStatistics::setEattedSpeedCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedSpeedCoinCount(v);
}
void RunStatistics::setEattedBigCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedBigCoinCount(v);
}
void RunStatistics::setEattedTimeCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedTimeCoinCount(v);
}
void RunStatistics::setEattedMagnetCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedMagnetCoinCount(v);
}
void RunStatistics::setEattedScore2xCoinCount(int v) {
  if (objIsland_) objIsland_->setEattedScore2xCoinCount(v);
}
void RunStatistics::setPerfectSlideCount(int v) {
  if (objIsland_) objIsland_->setPerfectSlideCount(v);
}
void RunStatistics::setFlyCloudCount(int v) {
  if (objIsland_) objIsland_->setFlyCloudCount(v);
}
void RunStatistics::setFrenzyStateCount(int v) {
  if (objIsland_) objIsland_->setFrenzyStateCount(v);
}
void RunStatistics::setUsedRocketCount(int v) {
  if (objIsland_) objIsland_->setUsedRocketCount(v);
}
void RunStatistics::setScore(int v) {
  if (objIsland_) objIsland_->setScore(v);
}
