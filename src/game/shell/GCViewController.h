#pragma once
// A plain view kept out of both portrait orientations; the game makes none.
class GCViewController {
 public:
  virtual ~GCViewController() = default;
  // Every orientation but portrait (1) and portrait upside down (2).
  virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const;
};
