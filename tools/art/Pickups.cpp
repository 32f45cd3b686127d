/*
 * Paints the pickup pictures with cairo and names the file stem for each kind. drawPickup switches
 * on the kind: badge lays the round base for speed, time and magnet, while the other three bring
 * their own outlines. The helpers take their proportions from the w and h passed in and end by
 * consuming their path, so the next shape starts clean. drawPickupAt goes through drawPickup, so a
 * change to a picture shows at every size.
 */
#include "Pickups.h"

#include <algorithm>
#include <cmath>

#include "Icons.h"

namespace art {

namespace {

// A pickup badge: a coloured disc with a white ring, so each kind reads by colour.
void badge(cairo_t* cr, double w, double h, Color c) {
  // The margin leaves room for the white ring, which straddles the edge: in a 30-point box r is
  // 13.5 and the ring 2.16 wide, so it reaches 14.58 of the 15 available.
  double r = std::min(w, h) / 2 - 1.5;
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.4, h * 0.35, 1, w / 2, h / 2, r);
  Color hi = lighter(c, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference once the pattern is its source, so this drops only ours.
  cairo_pattern_destroy(p);
  setColor(cr, {1, 1, 1});
  cairo_set_line_width(cr, r * 0.16);
  cairo_stroke_preserve(cr);
  setColor(cr, darker(c, 0.5));
  cairo_set_line_width(cr, r * 0.05);
  cairo_stroke(cr);
}

void deadPickup(cairo_t* cr, double w, double h) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  starPath(cr, cx, cy, r - 0.5, r * 0.62, 10, 0);
  fillStroke(cr, rgb(60, 60, 70), rgb(10, 10, 15), r * 0.06);
  cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
  fillStroke(cr, rgb(35, 35, 40), rgb(10, 10, 15), r * 0.05);
  // an angry red eye: the one pickup to dodge
  cairo_arc(cr, cx, cy, r * 0.28, 0, 2 * M_PI);
  setColor(cr, rgb(240, 30, 30));
  cairo_fill(cr);
  cairo_arc(cr, cx + r * 0.05, cy, r * 0.1, 0, 2 * M_PI);
  setColor(cr, rgb(20, 0, 0));
  cairo_fill(cr);
}

void clockFace(cairo_t* cr, double w, double h) {
  badge(cr, w, h, rgb(40, 170, 230));
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fillStroke(cr, {1, 1, 1}, rgb(20, 70, 110), r * 0.12);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - r * 0.75);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r * 0.55, cy + r * 0.1);
  setColor(cr, rgb(20, 40, 60));
  cairo_set_line_width(cr, r * 0.16);
  // The round cap stays set on the context afterwards; the save and restore in drawPickupAt
  // confine it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace

const char* pickupFile(Pickup kind) {
  switch (kind) {
    case Pickup::Speed: return "coin_speed";
    case Pickup::Time: return "coin_time";
    case Pickup::Dead: return "coin_dead";
    case Pickup::DoublePoints: return "coin_gold2x";
    case Pickup::Magnet: return "coin_magnet";
    case Pickup::Booster: return "coin_booster";
  }
  return "";
}

void drawPickup(cairo_t* cr, Pickup kind, double w, double h) {
  switch (kind) {
    case Pickup::Speed: {
      badge(cr, w, h, rgb(250, 120, 20));
      iconSpeed(cr, w / 2, h / 2, w * 0.75);
      break;
    }
    case Pickup::Time: clockFace(cr, w, h); break;
    case Pickup::Dead: deadPickup(cr, w, h); break;
    case Pickup::DoublePoints: {
      cairo_move_to(cr, w / 2, 1);
      cairo_line_to(cr, w - 1, h / 2);
      cairo_line_to(cr, w / 2, h - 1);
      cairo_line_to(cr, 1, h / 2);
      cairo_close_path(cr);
      fillStroke(cr, rgb(160, 70, 230), {1, 1, 1}, w * 0.07);
      text(cr, "2x", w / 2, h / 2, h * 0.42, rgb(255, 230, 60), rgb(70, 20, 110), h * 0.04);
      break;
    }
    case Pickup::Magnet: {
      badge(cr, w, h, rgb(235, 235, 240));
      iconMagnet(cr, w / 2, h / 2 + 1, w * 0.7);
      break;
    }
    case Pickup::Booster: {
      roundedRect(cr, 2, 2, w - 4, h - 4, w * 0.22);
      fillStroke(cr, rgb(60, 190, 80), {1, 1, 1}, w * 0.08);
      // With y pointing down, -0.7 radians (about 40 degrees) aims the rocket up and to the right.
      rocket(cr, w / 2, h / 2, w * 0.8, -0.7, true);
      break;
    }
  }
}

void drawPickupAt(cairo_t* cr, Pickup kind, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx - size / 2, cy - size / 2);
  // Drawing at kPickupSize and scaling keeps fixed insets in proportion: size 15 at (100, 50)
  // moves the origin to (92.5, 42.5) and halves everything. A zero size would put the context into
  // an error state.
  cairo_scale(cr, size / kPickupSize, size / kPickupSize);
  drawPickup(cr, kind, kPickupSize, kPickupSize);
  cairo_restore(cr);
}

}  // namespace art
