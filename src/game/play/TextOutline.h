#pragma once
// A dark outline round a label's glyphs: the glyphs' coverage widened by a
// few pixels, drawn as a child behind the label, so white text reads over
// the palest sky as well as the deepest. It scales and moves with the label;
// its opacity is its own, so a fade runs on both.
#include <memory>

#include "engine/Sprite.h"

namespace engine {
class LabelTTF;
}

class TextOutline : public engine::Sprite {
 public:
  // Adds an outline `radius` points wide behind `label`'s text as it is now;
  // nullptr (and nothing added) when the text cannot be drawn.
  static TextOutline* addTo(engine::LabelTTF& label, float radius);

  std::string className() const override { return "TextOutline"; }
};
