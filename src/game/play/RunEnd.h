#pragma once
// The end of a run: which end comes first in a tick (the course finished, the
// chaser caught up, a spike eaten), that a run ends only once until it is
// reopened, the level's targets for the stars, and the result the end
// overlays are filled with; and the score and its achievements to Game Center.
class RunEndOverlay;

class RunEnd {
 public:
  enum class Ending { None, Finished, Caught, Spiked };

  // What the end overlays show of the run.
  struct Result {
    int score = 0;
    int playingTime = 0;  // whole seconds of play
    int stage = 0, level = 0;
  };

  // The level's coin and time targets of the star grade.
  void setTargets(int timeForRanking, int coinForRanking);
  int timeForRanking() const { return _timeForRanking; }
  int coinForRanking() const { return _coinForRanking; }
  bool objectiveComplete() const { return objectiveComplete_; }
  void setObjectiveComplete(bool done) { objectiveComplete_ = done; }

  // The end that holds this tick while the run is open, in this order: past
  // the end of the course, the chaser bar below zero, a spike eaten.
  Ending judge(bool pastCourseEnd, bool caught, bool spiked) const;
  // Marks the run ended, as finished or not. False when it already was: a
  // second end in the same tick, or while the first one's overlay is
  // pending, does nothing.
  bool end(bool finished);
  // Retry and next level: the run may end again.
  void reopen() { ended_ = false; }
  bool ended() const { return ended_; }
  bool finished() const { return finished_; }

  // The targets, the time and the score, into an end overlay.
  void fill(RunEndOverlay& overlay, const Result& result) const;
  // The score to Game Center with every score achievement it reaches.
  static void submitScore(int score);

 private:
  bool ended_ = false;
  bool finished_ = false;
  bool objectiveComplete_ = false;
  int _timeForRanking = 0, _coinForRanking = 0;
};
