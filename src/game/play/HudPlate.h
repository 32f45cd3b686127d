#pragma once
// A dark, see-through rounded plate under a HUD label: added to the label as
// a child behind it, it takes the label's size as the text changes and hides
// with it. The skies of the six worlds run from white clouds to deep blue,
// so no one text colour reads on all of them without it.
#include <memory>

#include "engine/Node.h"

class HudPlate : public engine::Node {
 public:
  // Adds a plate behind `label`.
  static void addTo(engine::Node& label);

  std::string className() const override { return "HudPlate"; }
  void draw(engine::RenderDevice& device) override;
};
