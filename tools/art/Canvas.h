#pragma once
// Small drawing helpers over cairo and pango shared by every picture recipe.
// Design coordinates are y-down (cairo's own), in the picture's design units.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int r, int g, int b, double a = 1.0);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double t);
Color darker(Color c, double t);
Color withAlpha(Color c, double a);

// Deterministic random numbers; each picture seeds its own from its name so
// a picture never depends on the order in which others are drawn.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  explicit Rng(const std::string& key);
  uint32_t next();
  double uniform();
  double range(double lo, double hi);
  int below(int n);

 private:
  uint64_t state_;
};

void setColor(cairo_t* cr, Color c);
// Fills the current path and strokes its outline with round joins.
void fillStroke(cairo_t* cr, Color fill, Color line, double lw);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void fillVertical(cairo_t* cr, double x, double y, double w, double h, Color top, Color bottom);
// A raised, glossy rounded panel with a dark border: the game's button face.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color base, Color border,
                 double borderWidth);
// Text centred on (cx, cy) with an outline; size is the font's pixel size in
// design units; shrinks to fit maxWidth when that is positive.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Color fill, Color outline,
          double outlineWidth, double maxWidth = 0, const char* family = "Comfortaa Bold");
void goldCoin(cairo_t* cr, double cx, double cy, double r, double squash = 1.0);
void drawStar(cairo_t* cr, double cx, double cy, double r, Color fill, Color border);
void cloud(cairo_t* cr, double cx, double cy, double w, Color c);
void snowflake(cairo_t* cr, double cx, double cy, double r, Color c, double lineWidth);
void arrow(cairo_t* cr, double cx, double cy, double size, bool right, Color fill, Color border);

bool savePng(cairo_surface_t* surface, const std::string& path);
bool saveJpeg(cairo_surface_t* surface, const std::string& path, int quality);

// Loads a PNG or JPEG into an ARGB32 surface; nullptr when it cannot.
cairo_surface_t* loadImage(const std::string& path);

}  // namespace art
