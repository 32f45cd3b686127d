#pragma once
// The intro film's pictures: the quimble slides down the snowy hills, flies
// off a crest and the game's name drops in above it. Drawn with the same
// painters as the game's own pictures, frame by frame from the time alone,
// so any frame can be drawn on its own and every run draws the same.
#include <cairo.h>

namespace movie {

class IntroFilm {
 public:
  static constexpr int kWidth = 480, kHeight = 320, kFps = 24;
  static constexpr int kFrames = 84;  // 3.5 s

  IntroFilm();
  ~IntroFilm();
  IntroFilm(const IntroFilm&) = delete;
  IntroFilm& operator=(const IntroFilm&) = delete;

  // Paints frame `index` (0 .. kFrames-1) over the whole of `cr`, which is
  // kWidth x kHeight design units.
  void drawFrame(cairo_t* cr, int index) const;

 private:
  double groundY(double worldX) const;
  double groundSlope(double worldX) const;
  void drawHills(cairo_t* cr, double scroll) const;
  void drawCoins(cairo_t* cr, double scroll, double heroWorldX) const;
  void drawHero(cairo_t* cr, double t, double scroll) const;
  void drawTitle(cairo_t* cr, double t) const;

  cairo_surface_t* sky_ = nullptr;      // gradient and motifs, still
  cairo_surface_t* horizon_ = nullptr;  // distant scenery, one repeat wide
  cairo_pattern_t* hillFill_ = nullptr;
};

}  // namespace movie
