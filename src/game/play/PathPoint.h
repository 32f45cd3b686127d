#pragma once
// One point of a hill path or of the hills' key points, in points.

class PathPoint {
 public:
  PathPoint() = default;
  PathPoint(float x_, float y_) : x(x_), y(y_) {}
  bool operator==(const PathPoint& o) const = default;

  float x = 0;
  float y = 0;
};
