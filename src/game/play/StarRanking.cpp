#include "play/StarRanking.h"

#include <cstdint>

int StarRanking::gradeFor(int coins, int coinTarget, int playSeconds, int timeTarget) {
  // The coin and time parts count in halves (0.5 -> 1, 1.0 -> 2, 1.5 -> 3);
  // the thresholds are integer divisions cut toward zero, in 64 bits so a
  // huge target from a level file cannot overflow.
  const int64_t tc = coinTarget, tt = timeTarget;
  int coinHalves = 3;
  if (coins >= tc) coinHalves = 1;
  else if (coins >= (2 * tc) / 3) coinHalves = 2;
  int timeHalves = 3;
  if (playSeconds < tt) timeHalves = 1;
  else if (playSeconds < (3 * tt) / 2) timeHalves = 2;
  // The sum rounded to the nearest whole grade, halves away from zero.
  return (coinHalves + timeHalves + 1) / 2;
}

int StarRanking::litStars(int grade) {
  switch (grade) {
    case kThreeStars: return 3;
    case kTwoStars: return 2;
    case kOneStar: return 1;
    default: return 0;
  }
}
