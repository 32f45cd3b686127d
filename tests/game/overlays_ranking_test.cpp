#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "play/StarRanking.h"

namespace {

TEST(StarRanking, GradeOverCoinsAndTime) {
  struct Case {
    int coins, coinTarget, seconds, timeTarget, grade;
  };
  const Case cases[] = {
      // coin target 10, time target 60
      {10, 10, 59, 60, 1},
      {10, 10, 60, 60, 2},
      {10, 10, 90, 60, 2},  // one target met: never below two stars
      {6, 10, 89, 60, 2},   // 6 >= 20/3 = 6, 89 < 90: both narrowly missed
      {6, 10, 90, 60, 3},
      {5, 10, 30, 60, 2},
      {5, 10, 60, 60, 3},
      {5, 10, 90, 60, 3},
      {0, 10, 0, 60, 2},
      // time target 45: 3 * 45 / 2 = 67 with the fraction cut
      {10, 10, 66, 45, 2},
      {6, 10, 66, 45, 2},
      {6, 10, 67, 45, 3},
      // coin target 0: every run meets it
      {0, 0, 59, 60, 1},
      {0, 0, 1000, 60, 2},
      // time target 0: never met, so two stars at best
      {10, 10, 0, 0, 2},
      {0, 0, 0, 0, 2},
      {6, 10, 0, 0, 3},
      // huge targets from a level file do not overflow the thresholds
      {INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX, 1},
      {INT_MAX / 3 * 2, INT_MAX, INT_MAX, INT_MAX, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StarRanking::gradeFor(c.coins, c.coinTarget, c.seconds, c.timeTarget), c.grade)
        << c.coins << " of " << c.coinTarget << " coins, " << c.seconds << " of " << c.timeTarget << " s";
  }
}

TEST(StarRanking, OnlyTheThreeGradesLightStars) {
  const std::pair<int, int> cases[] = {{1, 3}, {2, 2}, {3, 1}, {0, 0}, {4, 0}, {-1, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
  for (auto [grade, lit] : cases) EXPECT_EQ(StarRanking::litStars(grade), lit) << "grade " << grade;
}

}  // namespace
