#pragma once
// Draws a label at once, within the current drawing pass, at a point of a
// 480-high layout (y downward), with an alignment: 1 centre, 2 right, any
// other value left. On the pad the point is laid onto its screen.
#include <string>

namespace engine {
class Node;
}

class CCUtils {
 public:
  CCUtils() = delete;
  // drawFont:str:x:y:align: — a text or bitmap-font label; null does nothing.
  static void drawFont(engine::Node* label, const std::string& str, float x, float y, int align);
};
