/*
 * Turns points, lines, polygons, circles and rectangles into flat x,y float lists and sends each
 * non-empty list to the device as one untextured draw call. The public functions build the list,
 * and drawShape switches texturing off and draws it. Only drawSolidRect sets the colour, and it
 * leaves that colour current for later shapes.
 */
#include "engine/DrawingPrimitives.h"

#include <cmath>

namespace engine {
namespace {
void drawShape(RenderDevice& device, Primitive mode, const std::vector<float>& xy) {
  if (xy.empty()) return;
  device.bindTexture(0);
  VertexArrays a;
  a.positions = xy.data();
  device.drawArrays(mode, a, 0, static_cast<int>(xy.size() / 2));
}
std::vector<float> flatten(const std::vector<Vec2>& pts) {
  std::vector<float> xy;
  xy.reserve(pts.size() * 2);
  for (Vec2 p : pts) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  return xy;
}
}  // namespace

void drawPoint(RenderDevice& device, Vec2 p) { drawShape(device, Primitive::Points, {p.x, p.y}); }

void drawPoints(RenderDevice& device, const std::vector<Vec2>& points) {
  drawShape(device, Primitive::Points, flatten(points));
}

void drawLine(RenderDevice& device, Vec2 from, Vec2 to) {
  drawShape(device, Primitive::Lines, {from.x, from.y, to.x, to.y});
}

// Fewer than two vertices draw nothing, and a fill asked for with exactly two falls back to an
// outline. The fan shares vertices[0], so it suits convex polygons.
void drawPoly(RenderDevice& device, const std::vector<Vec2>& vertices, bool closePolygon, bool fill) {
  if (vertices.size() < 2) return;
  if (fill && vertices.size() >= 3) drawShape(device, Primitive::TriangleFan, flatten(vertices));
  else drawShape(device, closePolygon ? Primitive::LineLoop : Primitive::LineStrip, flatten(vertices));
}

void drawCircle(RenderDevice& device, Vec2 center, float radius, float angle, int segments, bool drawLineToCenter) {
  if (segments < 3) segments = 3;
  std::vector<float> xy;
  // Runs to i == segments so that the last point repeats the first and the strip closes: 4
  // segments give 5 points.
  for (int i = 0; i <= segments; ++i) {
    float a = angle + 2 * kPi * i / segments;
    xy.push_back(center.x + radius * std::cos(a));
    xy.push_back(center.y + radius * std::sin(a));
  }
  if (drawLineToCenter) {
    xy.push_back(center.x);
    xy.push_back(center.y);
  }
  drawShape(device, Primitive::LineStrip, xy);
}

void drawSolidRect(RenderDevice& device, Vec2 origin, Vec2 destination, Color4F color) {
  device.setColor(color);
  drawShape(device, Primitive::TriangleStrip,
            {origin.x, origin.y, destination.x, origin.y, origin.x, destination.y, destination.x, destination.y});
}

}  // namespace engine
