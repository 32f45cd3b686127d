#pragma once
// One level's hill points in order (the level file gives only their heights).
#include <vector>

#include "play/PathPoint.h"

class Path {
 public:
  void addPoint(const PathPoint& point) { _hillKeyPoints.push_back(point); }
  int getPathPointCount() const { return static_cast<int>(_hillKeyPoints.size()); }
  // The point at `index`; (0, 0) and a logged error outside 0..count - 1.
  PathPoint getHillKeyPoint(int index) const;
  const std::vector<PathPoint>& points() const { return _hillKeyPoints; }

 private:
  std::vector<PathPoint> _hillKeyPoints;
};
