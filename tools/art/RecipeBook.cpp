/*
 * Keeps drawing functions and text bodies in one map keyed by file name, and turns a picture
 * recipe into pixels on demand. The picture adders all end in add(), which fixes the pixel size.
 */
#include "RecipeBook.h"

#include <cmath>
#include <stdexcept>

namespace art {

void RecipeBook::add(const std::string& file, double w, double h, double scale, DrawFn fn) {
  Recipe r;
  r.designW = w;
  r.designH = h;
  // 200 x 60 at kPad becomes 427 x 128; the floor of 1 avoids an empty surface.
  r.pixelW = std::max(1, static_cast<int>(std::lround(w * scale)));
  r.pixelH = std::max(1, static_cast<int>(std::lround(h * scale)));
  r.draw = std::move(fn);
  if (!recipes_.emplace(file, std::move(r)).second) throw std::logic_error("two recipes for " + file);
}

void RecipeBook::addExact(const std::string& file, int pw, int ph, DrawFn fn) { add(file, pw, ph, 1.0, std::move(fn)); }

void RecipeBook::addVariants(const std::vector<Variant>& variants, double w, double h, const DrawFn& fn) {
  for (const auto& v : variants) add(v.file, w, h, v.scale, fn);
}

void RecipeBook::addText(const std::string& file, std::string body) {
  Recipe r;
  r.isText = true;
  r.textBody = std::move(body);
  if (!recipes_.emplace(file, std::move(r)).second) throw std::logic_error("two recipes for " + file);
}

const Recipe* RecipeBook::find(const std::string& file) const {
  auto it = recipes_.find(file);
  return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> RecipeBook::names() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : recipes_) out.push_back(k);
  return out;
}

// Needs a picture recipe: a text one has no draw function and a zero design size.
cairo_surface_t* render(const Recipe& r) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.pixelW, r.pixelH);
  cairo_t* cr = cairo_create(s);
  // Uses the rounded size, so the design box fills the surface exactly: 427 / 200 = 2.135.
  cairo_scale(cr, r.pixelW / r.designW, r.pixelH / r.designH);
  r.draw(cr, r.designW, r.designH);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

}  // namespace art
