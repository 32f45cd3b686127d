#pragma once
// Every picture the generator knows how to draw, by file name. The manifest
// picks which ones are written; a manifest name without a recipe is an error.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace art {

// Pixels per design unit of the device variants: the 1x phone picture, the
// "-hd" picture at twice its size and the iPad picture for the 1024-wide screen.
constexpr double kPhone = 1.0;
constexpr double kHd = 2.0;
constexpr double kPad = 1024.0 / 480.0;

// Draws in design units (y-down); w and h are the picture's design size.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Recipe {
  double designW = 0, designH = 0;
  int pixelW = 0, pixelH = 0;
  DrawFn draw;
  std::string textBody;  // non-empty for text files (sprite-frame lists)
  bool isText = false;
};

struct Variant {
  std::string file;
  double scale;
};

class RecipeBook {
 public:
  // A picture of design size w x h written at scale pixels per unit.
  void add(const std::string& file, double w, double h, double scale, DrawFn fn);
  // A picture of an exact pixel size, drawn in its own pixels.
  void addExact(const std::string& file, int pw, int ph, DrawFn fn);
  void addVariants(const std::vector<Variant>& variants, double w, double h, const DrawFn& fn);
  void addText(const std::string& file, std::string body);
  const Recipe* find(const std::string& file) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Recipe> recipes_;
};

// Renders one recipe into a new ARGB32 surface (the caller destroys it).
cairo_surface_t* render(const Recipe& r);

// Recipe groups, one file each.
void addButtonRecipes(RecipeBook& book);
void addWorldRecipes(RecipeBook& book);
void addAvatarRecipes(RecipeBook& book);
void addHudRecipes(RecipeBook& book);
void addStoreRecipes(RecipeBook& book);
void addScreenRecipes(RecipeBook& book);

inline void addAllRecipes(RecipeBook& book) {
  addButtonRecipes(book);
  addWorldRecipes(book);
  addAvatarRecipes(book);
  addHudRecipes(book);
  addStoreRecipes(book);
  addScreenRecipes(book);
}

}  // namespace art
