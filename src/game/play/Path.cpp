/*
 * Bounds-checked lookup of a hill point: the range test comes before the cast to size_t, which
 * would turn -1 into a huge index.
 */
#include "play/Path.h"

#include <string>

#include "platform/Log.h"

PathPoint Path::getHillKeyPoint(int index) const {
  if (index < 0 || index >= getPathPointCount()) {
    platform::logError("Path: no hill point " + std::to_string(index) + " in a path of " +
                       std::to_string(getPathPointCount()));
    return {};
  }
  return _hillKeyPoints[static_cast<size_t>(index)];
}
