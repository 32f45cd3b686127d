// Per-world pictures: the sky and back pictures of play, the hill pictures,
// the level-selection backgrounds and tiles, and the world previews.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Icons.h"
#include "RecipeBook.h"
#include "WorldTheme.h"

namespace art {

namespace {

// The lower half of the sky texture: horizon scenery under the sky.
void skyPicture(cairo_t* cr, const WorldTheme& t, double s) {
  Rng rng(std::string("sky-") + t.tag);
  paintGradient(cr, s, 0, s, t.skyMid, t.skyHorizon);
  paintSkyMotifs(cr, t, s, 0, s * 0.45, rng);
  paintHorizon(cr, t, s, s * 0.72, s * 0.3, rng);
}

// The upper half: more sky, meeting the lower half's top colour.
void backPicture(cairo_t* cr, const WorldTheme& t, double s) {
  Rng rng(std::string("back-") + t.tag);
  paintGradient(cr, s, 0, s, t.skyTop, t.skyMid);
  paintSkyMotifs(cr, t, s, s * 0.05, s * 0.85, rng);
}

void banner(cairo_t* cr, double cx, double cy, double w, double h, const std::string& caption, Color base) {
  glossyPanel(cr, cx - w / 2, cy - h / 2, w, h, h * 0.45, base, darker(base, 0.6), std::max(1.5, h * 0.07));
  text(cr, caption, cx, cy - h * 0.03, h * 0.5, {1, 1, 1}, darker(base, 0.6), h * 0.06, w * 0.9);
}

void levelSelectBackground(cairo_t* cr, const WorldTheme& t, double w, double h) {
  paintScene(cr, t, w, h, 100 + t.world);
  roundedRect(cr, w * 0.05, h * 0.19, w * 0.9, h * 0.78, h * 0.05);
  setColor(cr, {1, 1, 1, 0.28});
  cairo_fill_preserve(cr);
  setColor(cr, {1, 1, 1, 0.6});
  cairo_set_line_width(cr, h * 0.006);
  cairo_stroke(cr);
  // between the back button (left) and the store button (right of 0.66 w)
  banner(cr, w * 0.42, h * 0.095, w * 0.4, h * 0.12, t.title, t.accent);
}

void levelTile(cairo_t* cr, const WorldTheme& t, double w, double h, bool open) {
  // Open tiles are a deep shade of the world's colour: the white level number
  // on them must read at 4.5:1.
  Color base = open ? darker(t.accent, 0.5) : mix(t.accent, rgb(120, 120, 125), 0.75);
  if (open) {
    // no gloss over the middle, where the number stands: only a thin shine at the top
    roundedRect(cr, 3, 6.5, w - 6, h - 8, h * 0.28);
    setColor(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 3, 5, w - 6, h - 8, h * 0.28);
    cairo_clip(cr);
    fillVertical(cr, 3, 5, w - 6, h - 8, lighter(base, 0.1), darker(base, 0.15));
    cairo_restore(cr);
    roundedRect(cr, 3, 5, w - 6, h - 8, h * 0.28);
    setColor(cr, darker(base, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 7, 7, w - 14, h * 0.1, h * 0.05);
    setColor(cr, {1, 1, 1, 0.3});
    cairo_fill(cr);
  } else {
    glossyPanel(cr, 2, 4, w - 4, h - 6, h * 0.28, base, darker(base, 0.55), 2);
  }
  // a little motif of the world in the corner so tiles tell their world
  Rng rng(std::string("tile-") + t.tag);
  cairo_save(cr);
  roundedRect(cr, 4, 6, w - 8, h - 11, h * 0.24);
  cairo_clip(cr);
  switch (t.world) {
    case 1: snowflake(cr, w * 0.85, h * 0.75, h * 0.16, {1, 1, 1, 0.5}, 1); break;
    case 2:
      setColor(cr, {1, 1, 0.8, 0.35});
      cairo_arc(cr, w * 0.85, h * 0.75, h * 0.13, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case 3:
      setColor(cr, {1, 1, 1, 0.25});
      cairo_rectangle(cr, w * 0.78, h * 0.55, w * 0.06, h * 0.4);
      cairo_rectangle(cr, w * 0.86, h * 0.45, w * 0.06, h * 0.5);
      cairo_fill(cr);
      break;
    case 4:
      setColor(cr, {0.4, 0.1, 0.05, 0.35});
      cairo_arc(cr, w * 0.85, h * 0.78, h * 0.12, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case 5:
      starPath(cr, w * 0.86, h * 0.74, h * 0.15, h * 0.06, 5, 0);
      setColor(cr, {1, 1, 0.8, 0.5});
      cairo_fill(cr);
      break;
    default:
      setColor(cr, {1, 1, 1, 0.45});
      cairo_set_line_width(cr, 1);
      cairo_arc(cr, w * 0.86, h * 0.74, h * 0.08, 0, 2 * M_PI);
      cairo_stroke(cr);
      cairo_arc(cr, w * 0.78, h * 0.58, h * 0.05, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

void worldPreview(cairo_t* cr, const WorldTheme& t, double w, double h) {
  double pad = 5, r = 14;
  roundedRect(cr, 2, 3, w - 4, h - 4, r);
  setColor(cr, {0, 0, 0, 0.3});
  cairo_fill(cr);
  cairo_save(cr);
  roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r - 3);
  cairo_clip(cr);
  cairo_translate(cr, pad, pad);
  paintScene(cr, t, w - 2 * pad, h - 2 * pad, 200 + t.world);
  cairo_restore(cr);
  roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r - 3);
  setColor(cr, rgb(255, 255, 255));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r);
  setColor(cr, darker(t.accent, 0.5));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  banner(cr, w / 2, h * 0.86, w * 0.86, h * 0.15, t.title, t.accent);
  cairo_arc(cr, 24, 24, 14, 0, 2 * M_PI);
  setColor(cr, rgb(255, 205, 40));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(130, 80, 0));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  text(cr, std::to_string(t.world), 24, 24, 17, {1, 1, 1}, rgb(130, 80, 0), 1.5);
}

}  // namespace

void addWorldRecipes(RecipeBook& b) {
  for (int world = 1; world <= 6; ++world) {
    const WorldTheme& t = worldTheme(world);
    std::string tag = t.tag;
    auto sky = [&t](cairo_t* cr, double w, double) { skyPicture(cr, t, w); };
    auto back = [&t](cairo_t* cr, double w, double) { backPicture(cr, t, w); };
    b.add("sky_" + tag + ".jpg", 512, 512, 1, sky);
    b.add("sky_" + tag + "-hd.jpg", 512, 512, 2, sky);
    b.add("backTxt_" + tag + ".jpg", 512, 512, 1, back);
    b.add("backTxt_" + tag + "-hd.jpg", 512, 512, 2, back);
    // The iPad draws its hill picture at scale 2 into a 1024 texture, so
    // both hill pictures are 512 pixels: that is what tiles on both.
    auto hills = [&t](cairo_t* cr, double w, double) { paintHillPattern(cr, t, w); };
    b.add("hillsTexture_" + tag + ".jpg", 512, 512, 1, hills);
    b.add("hillsTexture_" + tag + "-hd.jpg", 512, 512, 1, hills);

    auto bg = [&t](cairo_t* cr, double w, double h) { levelSelectBackground(cr, t, w, h); };
    b.addExact("BgLevelSelect_" + tag + ".jpg", 480, 320, bg);
    b.addExact("BgLevelSelect_" + tag + "-iPad.jpg", 1024, 768, bg);
    for (int open = 0; open < 2; ++open) {
      std::string stem = (open ? "LevelOn_" : "LevelOff_") + tag;
      auto tile = [&t, open](cairo_t* cr, double w, double h) { levelTile(cr, t, w, h, open != 0); };
      b.add(stem + ".png", 72, 48, kPhone, tile);
      b.add(stem + "-iPad.png", 72, 48, kPad, tile);
    }
    auto preview = [&t](cairo_t* cr, double w, double h) { worldPreview(cr, t, w, h); };
    b.add(std::string(t.preview) + ".png", 172, 180, kPhone, preview);
    b.add(std::string(t.preview) + "-iPad.png", 172, 180, 420.0 / 180.0, preview);
  }
  // The lock of a locked world, over its preview: the padlock in the middle
  // and, at the top, a cream plate under the unlock coin and price that world
  // selection prints there (white on the preview's border could not be read).
  auto lock = [](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h * 0.52, 43, 0, 2 * M_PI);
    setColor(cr, {0, 0, 0, 0.35});
    cairo_fill(cr);
    padlock(cr, w / 2, h * 0.5, 76);
    roundedRect(cr, 20, 4, 106, 36, 12);
    setColor(cr, rgb(255, 248, 225));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(150, 95, 50));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  };
  b.add("lock.png", 130, 220, kPhone, lock);
  b.add("lock-hd.png", 130, 220, kHd, lock);
  auto smallLock = [](cairo_t* cr, double w, double h) { padlock(cr, w / 2, h * 0.5, w); };
  b.add("LevelSelectLock.png", 26, 30, kPhone, smallLock);
  b.add("LevelSelectLock-iPad.png", 26, 30, kPad, smallLock);
}

}  // namespace art
