#pragma once
// The star grade of a finished level, as the game stores it: 1 is three
// stars, 2 two stars, 3 one star; any other stored value shows none.
class StarRanking {
 public:
  StarRanking() = delete;

  static constexpr int kThreeStars = 1;
  static constexpr int kTwoStars = 2;
  static constexpr int kOneStar = 3;

  // The grade of a run that took `coins` coins in `playSeconds` whole
  // seconds, against the level's coin and time targets.
  static int gradeFor(int coins, int coinTarget, int playSeconds, int timeTarget);

  // Lit stars for a stored grade: 3, 2 or 1 for grades 1, 2, 3; 0 for any
  // other value (a broken or foreign setting never picks a star).
  static int litStars(int grade);
};
