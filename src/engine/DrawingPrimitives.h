#pragma once
// Untextured lines, polygons, circles, points and filled rectangles in the
// current colour, through the render device (for debug drawing and simple
// shapes). The colour is RenderDevice::setColor's.
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace engine {

void drawPoint(RenderDevice& device, Vec2 p);
void drawPoints(RenderDevice& device, const std::vector<Vec2>& points);
void drawLine(RenderDevice& device, Vec2 from, Vec2 to);
void drawPoly(RenderDevice& device, const std::vector<Vec2>& vertices, bool closePolygon, bool fill = false);
// `segments` straight pieces; `drawLineToCenter` adds the radius at `angle` (radians).
void drawCircle(RenderDevice& device, Vec2 center, float radius, float angle, int segments, bool drawLineToCenter);
void drawSolidRect(RenderDevice& device, Vec2 origin, Vec2 destination, Color4F color);

}  // namespace engine
