// Pictures of play: the HUD, the pickups, the hero's overlays and the
// pause, game-over and level-complete overlays.
#include <cmath>
#include <string>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "Icons.h"
#include "Pickups.h"
#include "RecipeBook.h"

namespace art {

namespace {

// Registers one drawing under two names, so both files share a recipe in the same design units:
// stem magnet with suffix -hd gives magnet.png at kPhone and magnet-hd.png at the scale passed in.
void both(RecipeBook& b, const std::string& stem, const std::string& big, double w, double h, double scale,
          const DrawFn& fn) {
  b.add(stem + ".png", w, h, kPhone, fn);
  b.add(stem + big + ".png", w, h, scale, fn);
}

// The 2-unit margin leaves room for the shadow, which reaches half a unit below the box given to
// glossyPanel. On a picture 80 high the box ends at 78 and the shadow at 78.5.
void panel(cairo_t* cr, double w, double h, Color base) {
  glossyPanel(cr, 2, 2, w - 4, h - 4, h * 0.3, base, darker(base, 0.6), std::max(2.0, h * 0.05));
}

// A caption picture: big outlined letters, the way the game prints its news.
DrawFn captionPicture(std::string caption, Color fill, Color line) {
  // Capturing by value gives the returned function its own caption and colours, since the
  // parameters are gone once this call ends.
  return [=](cairo_t* cr, double w, double h) {
    // The shadow goes down first, offset right and down. It has the same size and width limit as
    // the letters, so a long caption shrinks both alike. The limit leaves 4 units at either side,
    // enough for the outline, which is 3 at h = 50.
    text(cr, caption, w / 2 + 1.5, h / 2 + 2.5, h * 0.62, {0, 0, 0, 0.35}, {0, 0, 0, 0.35}, h * 0.06, w - 8);
    text(cr, caption, w / 2, h / 2, h * 0.62, fill, line, h * 0.06, w - 8);
  };
}

void chaser(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h * 0.52, r = std::min(w, h) * 0.4;
  // a storm cloud with angry eyes, the thing that catches the quimble
  for (int i = 0; i < 7; ++i) {
    double a = i * 2 * M_PI / 7;
    // The puffs and the middle circle share one fill and stroke. The stroke follows whole circles,
    // so arcs also show inside the body.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.62, r * 0.42, 0, 2 * M_PI);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  fillStroke(cr, rgb(80, 50, 110), rgb(30, 10, 45), r * 0.07);
  // s mirrors the eye about the centre. Its outer corner sits 0.2 r above the middle and its inner
  // one only 0.02 r, and that slant makes the look angry.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * r * 0.55, cy - r * 0.2);
    cairo_line_to(cr, cx + s * r * 0.08, cy - r * 0.02);
    cairo_line_to(cr, cx + s * r * 0.45, cy + r * 0.12);
    cairo_close_path(cr);
    fillStroke(cr, rgb(255, 230, 60), rgb(60, 20, 0), r * 0.04);
  }
  cairo_move_to(cr, cx - r * 0.4, cy + r * 0.38);
  // Heights alternate between 0.28 r and 0.38 r below the centre, giving a zigzag with three peaks
  // between the mouth's corners.
  for (int i = 0; i < 5; ++i) cairo_line_to(cr, cx - r * 0.4 + (i + 0.5) * r * 0.16, cy + r * (i % 2 ? 0.38 : 0.28));
  cairo_line_to(cr, cx + r * 0.4, cy + r * 0.38);
  setColor(cr, {1, 1, 1});
  cairo_set_line_width(cr, r * 0.07);
  cairo_stroke(cr);
  // a lightning bolt below
  cairo_move_to(cr, cx + r * 0.2, cy + r * 0.75);
  cairo_line_to(cr, cx - r * 0.05, cy + r * 1.05);
  cairo_line_to(cr, cx + r * 0.1, cy + r * 1.05);
  cairo_line_to(cr, cx - r * 0.1, cy + r * 1.25);
  setColor(cr, rgb(255, 230, 60));
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
}

void fireFrame(cairo_t* cr, double w, double h, int frame) {
  // Seeding from the frame number makes the frames differ, while no frame depends on which others
  // were drawn before it.
  Rng rng(0xf17e + frame);
  double cy = h / 2, tubeX = w * 0.7;
  // flames: three tongues whose lengths flicker from frame to frame
  const Color cols[3] = {rgb(255, 90, 20, 0.85), rgb(255, 170, 30, 0.9), rgb(255, 245, 150)};
  for (int i = 0; i < 3; ++i) {
    // Later tongues are shorter and thinner and paint over earlier ones. At w = 96 the tube starts
    // at 67.2 and the first flame is at most 63.8 long, so its tip stays inside the left edge.
    double len = tubeX * (0.95 - i * 0.25) * rng.range(0.8, 1.0), half = h * (0.32 - i * 0.08);
    cairo_move_to(cr, tubeX, cy - half);
    cairo_curve_to(cr, tubeX - len * 0.5, cy - half * 1.2, tubeX - len * 0.8, cy - half * rng.range(0.1, 0.5),
                   tubeX - len, cy + rng.range(-1, 1));
    // The lower edge continues from the current point, so it meets the random tip without the tip
    // having to be stored.
    cairo_curve_to(cr, tubeX - len * 0.8, cy + half * rng.range(0.1, 0.5), tubeX - len * 0.5, cy + half * 1.2, tubeX,
                   cy + half);
    cairo_close_path(cr);
    setColor(cr, cols[i]);
    cairo_fill(cr);
  }
  roundedRect(cr, tubeX - 2, cy - h * 0.22, w - tubeX, h * 0.44, h * 0.08);
  fillStroke(cr, rgb(200, 205, 215), rgb(60, 60, 70), 1.2);
  cairo_rectangle(cr, tubeX + (w - tubeX) * 0.45, cy - h * 0.22, (w - tubeX) * 0.18, h * 0.44);
  setColor(cr, rgb(220, 40, 40));
  cairo_fill(cr);
}

void magnetAura(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
  // The first stop is transparent and cairo extends it inward, so the middle stays clear. The
  // strongest ring lies at 0.4 + 0.75 * 0.6 = 0.85 r, close to the dashes at 0.82 r.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.4, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.3, 0.3, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.3, 0.35, 0.28);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.3, 0.35, 0);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, r * 0.05);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4 + 0.3;
    // Dashes start every 0.785 radians and run for 0.45, which leaves the gaps. Stroking inside
    // the loop empties the path; otherwise cairo would join one arc to the next.
    cairo_arc(cr, cx, cy, r * 0.82, a, a + 0.45);
    setColor(cr, i % 2 ? rgb(255, 80, 80, 0.9) : rgb(90, 160, 255, 0.9));
    cairo_stroke(cr);
  }
}

void nest(cairo_t* cr, double w, double h) {
  // the nest the quimble sleeps in at the start of a level
  Rng rng(0x4e57);
  double cx = w / 2, top = h * 0.3;
  cairo_move_to(cr, w * 0.04, top);
  cairo_curve_to(cr, w * 0.1, h * 0.98, w * 0.9, h * 0.98, w * 0.96, top);
  cairo_close_path(cr);
  fillStroke(cr, rgb(150, 95, 45), rgb(80, 45, 15), 1.5);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 40; ++i) {
    double x = rng.range(w * 0.06, w * 0.9), y = rng.range(top, h * 0.85), len = rng.range(w * 0.08, w * 0.2);
    double a = rng.range(-0.5, 0.5);
    cairo_move_to(cr, x, y);
    // A straw may start at 0.9 w and be 0.2 w long, so its end is held at 0.95 w to keep it within
    // the picture.
    cairo_line_to(cr, std::min(w * 0.95, x + std::cos(a) * len), y + std::sin(a) * len);
    setColor(cr, i % 3 ? rgb(110, 70, 30) : rgb(200, 150, 80));
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, top);
  // The flattening applies only while the arc is added. The path survives the restore, so the
  // stroke below has an even width instead of thinning at top and bottom.
  cairo_scale(cr, 1, 0.22);
  cairo_arc(cr, 0, 0, w * 0.44, 0, 2 * M_PI);
  cairo_restore(cr);
  fillStroke(cr, rgb(90, 55, 20), rgb(60, 35, 10), 1.2);
}

void quimbleFace(cairo_t* cr, double cx, double cy, double size, int character, BodyFrame f) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  double k = size / (kBodyRadius * 2.6);
  // The negative y scale points the axis up for drawBody. size spans 2.6 body radii, so a circle
  // of kBodyRadius fills about 77 percent of it.
  cairo_scale(cr, k, -k);
  drawBody(cr, character, f);
  cairo_restore(cr);
}

}  // namespace

void addHudRecipes(RecipeBook& b) {
  // pickups, with "-hd" for the iPad
  for (int i = 1; i <= 9; ++i) {
    // Nine frames cover a half turn in 20-degree steps; a tenth would equal the first, so the spin
    // loops. Frames 4 and 7 come out at 0.5 and still show goldCoin's Q, while frames 5 and 6, at
    // about 0.17, do not.
    double squash = std::max(0.12, std::fabs(std::cos((i - 1) * M_PI / 9)));
    both(b, "coin_gold" + std::to_string(i), "-hd", 26, 26, kHd,
         [squash](cairo_t* cr, double w, double h) { goldCoin(cr, w / 2, h / 2, w / 2 - 1.5, squash); });
  }
  for (Pickup kind : kPowerUps)
    both(b, pickupFile(kind), "-hd", kPickupSize, kPickupSize, kHd,
         [kind](cairo_t* cr, double w, double h) { drawPickup(cr, kind, w, h); });
  both(b, "coin_dead", "-hd", 34, 34, kHd, [](cairo_t* cr, double w, double h) { drawPickup(cr, Pickup::Dead, w, h); });

  // the hero's overlays and the particle
  both(b, "magnet", "-hd", 80, 80, kHd, magnetAura);
  for (int f = 0; f < 5; ++f)
    both(b, "fireeffect" + std::to_string(f), "-hd", 96, 40, kHd,
         [f](cairo_t* cr, double w, double h) { fireFrame(cr, w, h, f); });
  b.add("feverParticle.png", 32, 32, kPhone, [](cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Painting the whole square is enough: beyond radius w / 2 cairo continues the last stop,
    // which is transparent, so the corners stay empty.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  });
  both(b, "nester", "-hd", 100, 56, kHd, nest);

  // HUD
  both(b, "help_touchme", "-hd", 140, 74, kHd, [](cairo_t* cr, double w, double h) {
    panel(cr, w, h, rgb(40, 130, 230));
    double cx = w * 0.2, cy = h * 0.48;
    cairo_arc(cr, cx, cy, h * 0.26, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    roundedRect(cr, cx - h * 0.08, cy - h * 0.2, h * 0.16, h * 0.5, h * 0.08);
    setColor(cr, rgb(255, 220, 180));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(120, 70, 40));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    text(cr, "HOLD TO\nDIVE!", w * 0.62, h / 2, h * 0.24, {1, 1, 1}, rgb(20, 50, 100), 1.2, w * 0.6);
  });
  both(b, "life_bar", "-hd", 206, 24, kHd, [](cairo_t* cr, double w, double h) {
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillStroke(cr, rgb(40, 30, 50, 0.85), rgb(255, 255, 255), 2);
  });
  // Ten units smaller each way than life_bar, so when centred it leaves 5 units all round. The
  // colours are tied to positions along the bar, red at the left and green at the right.
  both(b, "life_bar1", "-hd", 196, 14, kHd, [](cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.25, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.8, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.85, 0.25);
    roundedRect(cr, 0, 0, w, h, h / 2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    roundedRect(cr, h * 0.4, 1.5, w - h * 0.8, h * 0.3, h * 0.15);
    setColor(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
  });
  both(b, "Evil", "-hd", 72, 72, kHd, chaser);
  both(b, "smallCoin", "-iPad", 18, 18, kPad,
       [](cairo_t* cr, double w, double h) { goldCoin(cr, w / 2, h / 2, w / 2 - 0.5); });

  // pause overlay
  both(b, "PauseTxt", "-iPad", 220, 48, kPad, captionPicture("PAUSED", {1, 1, 1}, rgb(30, 60, 140)));
  both(b, "PauseQvBg", "-iPad", 300, 80, kPad, [](cairo_t* cr, double w, double h) {
    panel(cr, w, h, rgb(60, 110, 200));
    quimbleFace(cr, w * 0.14, h * 0.5, h * 0.95, 0, BodyFrame::Plain);
    quimbleFace(cr, w * 0.86, h * 0.5, h * 0.95, 1, BodyFrame::Plain);
    text(cr, "Take a breather", w / 2, h * 0.36, h * 0.22, {1, 1, 1}, rgb(20, 40, 100), 1.2, w * 0.55);
  });

  // game over and level complete
  both(b, "GameOverTxt", "-iPad", 250, 50, kPad, captionPicture("GAME OVER", rgb(255, 90, 70), rgb(90, 10, 10)));
  both(b, "GameOverQvBg", "-iPad", 300, 80, kPad, [](cairo_t* cr, double w, double h) {
    panel(cr, w, h, rgb(120, 60, 150));
    quimbleFace(cr, w * 0.16, h * 0.5, h * 0.95, 0, BodyFrame::Mouth2);
    cairo_save(cr);
    // chaser draws in a 72-unit square, scaled here to 0.9 h. The offset centres it at 0.84 w,
    // mirroring the face at 0.16 w: with w 300 and h 80 the square starts at (216, 4).
    cairo_translate(cr, w * 0.84 - h * 0.45, h * 0.05);
    cairo_scale(cr, h * 0.9 / 72, h * 0.9 / 72);
    chaser(cr, 72, 72);
    cairo_restore(cr);
    text(cr, "Caught!", w / 2, h * 0.36, h * 0.26, {1, 1, 1}, rgb(50, 10, 70), 1.2, w * 0.5);
  });
  both(b, "GameOverScoreBg", "-iPad", 260, 44, kPad, [](cairo_t* cr, double w, double h) {
    roundedRect(cr, 2, 2, w - 4, h - 4, h * 0.45);
    // opaque: the yellow score on it must read over any sky
    fillStroke(cr, rgb(20, 20, 40), rgb(255, 205, 40), 2.5);
  });
  both(b, "LevelComLabel", "-iPad", 330, 50, kPad,
       captionPicture("LEVEL COMPLETE!", rgb(255, 220, 60), rgb(140, 60, 0)));
  // A five-pointed star reaches r upwards but only about 0.81 r downwards, so its centre is
  // lowered to look balanced. With r = 25 and the centre at 29, the tips run from 4 to about 49 in
  // a height of 54.
  both(b, "LCStarOn", "-iPad", 56, 54, kPad, [](cairo_t* cr, double w, double h) {
    drawStar(cr, w / 2, h / 2 + 2, w / 2 - 3, rgb(255, 205, 30), rgb(150, 80, 0));
  });
  // Shares LCStarOn's size and geometry, so swapping one picture for the other does not move the
  // star.
  both(b, "LCStarOff", "-iPad", 56, 54, kPad, [](cairo_t* cr, double w, double h) {
    drawStar(cr, w / 2, h / 2 + 2, w / 2 - 3, rgb(110, 110, 125, 0.85), rgb(50, 50, 60));
  });
  both(b, "LevelStarOn1", "-iPad", 20, 20, kPad, [](cairo_t* cr, double w, double h) {
    drawStar(cr, w / 2, h / 2 + 1, w / 2 - 1, rgb(255, 205, 30), rgb(150, 80, 0));
  });
  both(b, "LevelStarOn2", "-iPad", 20, 20, kPad, [](cairo_t* cr, double w, double h) {
    // world 1's star stands out on snow: golden with a darker rim
    drawStar(cr, w / 2, h / 2 + 1, w / 2 - 1, rgb(255, 180, 20), rgb(120, 50, 0));
  });
  both(b, "LevelStarOff", "-iPad", 20, 20, kPad, [](cairo_t* cr, double w, double h) {
    drawStar(cr, w / 2, h / 2 + 1, w / 2 - 1, rgb(90, 90, 105, 0.8), rgb(40, 40, 50));
  });
}

}  // namespace art
