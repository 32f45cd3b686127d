/*
 * Builds colours, makes repeatable random numbers and draws shapes and text into a cairo context,
 * then moves pixels between surfaces and image files. roundedRect and starPath only append
 * geometry, so a caller can gather several outlines before a painter fills or strokes them and
 * uses up the path. Colour, line width, cap and join belong to the shared context and stay changed
 * after a call unless the function saves and restores it. Saving and loading convert between
 * cairo's premultiplied 32-bit pixels and plain colour bytes.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

Color rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// Interpolates all four channels, from a at t = 0 to b at t = 1. Nothing is clamped, so a t
// outside that range can push channels outside 0 to 1.
Color mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White borrows the colour's own alpha, so the mix changes the tint and leaves transparency alone.
Color lighter(Color c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Color darker(Color c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Color withAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

Rng::Rng(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) { next(); }

Rng::Rng(const std::string& key)
    : Rng([&] {
        uint64_t h = 1469598103934665603ULL;  // FNV-1a
        // Reading characters as unsigned keeps bytes above 127 from sign-extending into the hash,
        // so a name gives the same seed whether plain char is signed or not.
        for (unsigned char ch : key) h = (h ^ ch) * 1099511628211ULL;
        return h;
      }()) {}

uint32_t Rng::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t x = static_cast<uint32_t>(((state_ >> 18) ^ state_) >> 27);
  uint32_t rot = static_cast<uint32_t>(state_ >> 59);
  // Rotates x right by the state's top five bits. The mask makes the left shift 0 when rot is 0,
  // because shifting a 32-bit value by 32 is undefined.
  return (x >> rot) | (x << ((32 - rot) & 31));
}

double Rng::uniform() { return next() / 4294967296.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// A bound of zero or less returns 0 without drawing, so the sequence does not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillStroke(cairo_t* cr, Color fill, Color line, double lw) {
  setColor(cr, fill);
  // Preserving the path lets the stroke reuse it. The stroke straddles the outline: half of lw
  // covers the fill, half lies outside.
  cairo_fill_preserve(cr);
  setColor(cr, line);
  cairo_set_line_width(cr, lw);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs overlap. A 20 by 10 box asked
  // for radius 8 gets 5 and becomes a pill.
  r = std::min({r, w / 2, h / 2});
  // A fresh sub-path stops cairo from joining an earlier current point to the first arc. The
  // straight sides come from cairo_arc itself, which links each corner to the one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so five points give ten vertices 36 degrees apart. Taking off a
    // quarter turn puts the first tip straight up when rotation is 0.
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double rr = (i % 2 == 0) ? outer : inner;
    double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double x, double y, double w, double h, Color top, Color bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_rectangle(cr, x, y, w, h);
  // The context takes its own reference to the pattern, so the local one can be released after the
  // fill.
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color base, Color border,
                 double borderWidth) {
  // soft drop shadow
  roundedRect(cr, x + 1, y + 2.5, w - 2, h - 2, r);
  setColor(cr, {0, 0, 0, 0.25});
  cairo_fill(cr);
  // Insetting by half the border keeps the stroke's outer edge inside the box, and the 2 taken off
  // the height leaves a strip where the shadow shows below.
  roundedRect(cr, x + borderWidth / 2, y + borderWidth / 2, w - borderWidth, h - borderWidth - 2, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  Color top = lighter(base, 0.35), bottom = darker(base, 0.18);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, border);
  cairo_set_line_width(cr, borderWidth);
  cairo_stroke(cr);
  // gloss on the upper half
  double inset = borderWidth + 1.5;
  roundedRect(cr, x + inset, y + inset, w - 2 * inset, (h - 2) * 0.42, std::max(1.0, r - inset));
  setColor(cr, {1, 1, 1, 0.28});
  cairo_fill(cr);
}

// Call this with an empty path: Pango places the layout at the current point, and saving the
// context does not set the path aside. Newlines in s give lines centred on one another.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Color fill, Color outline,
          double outlineWidth, double maxWidth, const char* family) {
  if (s.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* fd = pango_font_description_from_string(family);
  pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, s.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  double k = 1.0;
  if (maxWidth > 0 && logical.width > maxWidth) k = maxWidth / logical.width;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  // The transforms apply last to first: the text's middle moves to the origin, is shrunk by k,
  // then goes to (cx, cy). Height is centred on the ink, not on the font's line box.
  cairo_translate(cr, -logical.width / 2.0 - logical.x, -(ink.y + ink.height / 2.0));
  pango_cairo_layout_path(cr, layout);
  if (outlineWidth > 0) {
    setColor(cr, outline);
    // An opaque fill hides the inner half of the stroke, hence the doubling, and dividing by k
    // cancels the shrink. With outlineWidth 1.2 and k 0.5 the pen is 4.8, which scales to 2.4 and
    // shows 1.2.
    cairo_set_line_width(cr, outlineWidth * 2 / k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
  pango_font_description_free(fd);
  g_object_unref(layout);
}

void goldCoin(cairo_t* cr, double cx, double cy, double r, double squash) {
  // A zero scale would make the matrix singular and put the context into an error state, so an
  // edge-on coin keeps 8 percent of its width.
  squash = std::max(0.08, squash);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, squash, 1.0);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  setColor(cr, rgb(176, 110, 10));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 0.3, r * 0.1, 0, 0, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.80, 0.15);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.58, 0.05);
  cairo_arc(cr, 0, 0, r * 0.86, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_arc(cr, 0, 0, r * 0.6, 0, 2 * M_PI);
  setColor(cr, rgb(214, 150, 20, 0.9));
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  // an embossed Q for the game's currency
  if (squash > 0.45) text(cr, "Q", 0, 0, r * 0.95, rgb(200, 128, 10), rgb(255, 240, 160), r * 0.04);
  cairo_restore(cr);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, Color fill, Color border) {
  starPath(cr, cx, cy, r, r * 0.48, 5, 0);
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, border);
  cairo_set_line_width(cr, std::max(1.0, r * 0.12));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  starPath(cr, cx - r * 0.12, cy - r * 0.15, r * 0.45, r * 0.2, 5, 0);
  setColor(cr, {1, 1, 1, 0.35});
  cairo_fill(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double w, Color c) {
  setColor(cr, c);
  double r = w / 4;
  // The puffs and the base form one path filled once, so a translucent colour does not build up
  // where they overlap. The sub-paths keep cairo from drawing lines between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - r * 1.1, cy, r * 0.8, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - r * 0.4, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + r * 1.1, cy, r * 0.75, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  roundedRect(cr, cx - r * 1.9, cy - r * 0.2, r * 3.8, r * 0.95, r * 0.45);
  cairo_fill(cr);
}

void snowflake(cairo_t* cr, double cx, double cy, double r, Color c, double lineWidth) {
  setColor(cr, c);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3;
    double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, ex, ey);
    for (int s = -1; s <= 1; s += 2) {
      double mx = cx + std::cos(a) * r * 0.6, my = cy + std::sin(a) * r * 0.6;
      cairo_move_to(cr, mx, my);
      cairo_line_to(cr, mx + std::cos(a + s * 0.8) * r * 0.3, my + std::sin(a + s * 0.8) * r * 0.3);
    }
  }
  cairo_stroke(cr);
}

void arrow(cairo_t* cr, double cx, double cy, double size, bool right, Color fill, Color border) {
  // d mirrors the x offsets, so one outline serves both directions and the tip lies half of size
  // from the centre.
  double d = right ? 1 : -1;
  cairo_new_path(cr);
  cairo_move_to(cr, cx + d * size * 0.5, cy);
  cairo_line_to(cr, cx - d * size * 0.1, cy - size * 0.5);
  cairo_line_to(cr, cx - d * size * 0.1, cy - size * 0.22);
  cairo_line_to(cr, cx - d * size * 0.5, cy - size * 0.22);
  cairo_line_to(cr, cx - d * size * 0.5, cy + size * 0.22);
  cairo_line_to(cr, cx - d * size * 0.1, cy + size * 0.22);
  cairo_line_to(cr, cx - d * size * 0.1, cy + size * 0.5);
  cairo_close_path(cr);
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, border);
  cairo_set_line_width(cr, std::max(1.0, size * 0.08));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

bool savePng(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool saveJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> rgbBytes(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // JPEG pictures are opaque: composite any transparency over black
      unsigned char* o = &rgbBytes[(static_cast<size_t>(y) * w + x) * 3];
      // Colour is stored already multiplied by alpha, so dropping alpha equals blending over
      // black: half-transparent white is 0x80808080 and comes out as grey 128.
      o[0] = (p >> 16) & 0xff;
      o[1] = (p >> 8) & 0xff;
      o[2] = p & 0xff;
    }
  }
  return stbi_write_jpg(path.c_str(), w, h, 3, rgbBytes.data(), quality) != 0;
}

// The caller owns the returned surface and has to destroy it.
cairo_surface_t* loadImage(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Asking for four channels yields RGBA whatever the file holds; n only reports the file's own
  // count.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
      uint32_t a = p[3];
      // stb gives straight alpha while cairo wants premultiplied colour. A red of 200 at alpha 128
      // becomes 100, as the division rounds down.
      uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  stbi_image_free(px);
  return s;
}

}  // namespace art
