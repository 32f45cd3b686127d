/*
 * Draws the quimble and what it can wear as cairo paths in one y-up frame centred on the body, so
 * that pieces drawn separately line up when laid over each other. Shapes are chosen by item
 * number; for hats, glasses and suits the last item is the default case, so a number out of range
 * draws that item instead of nothing. Work passes through the cairo context: a path is left by one
 * call and painted by the next, and later shapes cover earlier ones, so the order of calls is part
 * of the picture. Screen positions are looked up apart from the drawing.
 */
#include "AvatarPieces.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "Canvas.h"

namespace art {

namespace {

// Indexed by character number, in the same order as the cases of feature(), so reordering one
// without the other gives a character another's colour.
const Color kCharColors[kCharacters] = {rgb(255, 150, 40), rgb(70, 150, 240),  rgb(90, 200, 80), rgb(250, 130, 190),
                                        rgb(250, 215, 50), rgb(160, 100, 220), rgb(235, 70, 60), rgb(40, 190, 180)};

// Leaves an ellipse in the current path and paints nothing; the caller fills or strokes it. The
// matrix is put back before returning, and cairo keeps a path across a restore, so a later stroke
// has an even width instead of being squashed with the circle. Both radii must be nonzero, since a
// scale by zero is an error in cairo.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // Without a fresh sub-path, cairo_arc would draw a straight line from any current point to the
  // start of the ellipse.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// The wing is drawn pointing towards -x from its shoulder at (-8, -2) and turned about that point.
// Because it points left in a y-up frame, a negative lift raises it: at -0.7 the tip (-24, 2) goes
// to about (-17, 17) from the shoulder, while 0.35 brings it to about 6 below.
void wing(cairo_t* cr, Color c, double lift) {
  cairo_save(cr);
  cairo_translate(cr, -8, -2);
  cairo_rotate(cr, lift);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -8, 4, -20, 6, -24, 2);
  cairo_curve_to(cr, -20, -2, -16, -6, -2, -6);
  cairo_close_path(cr);
  fillStroke(cr, lighter(c, 0.25), darker(c, 0.55), 1.3);
  cairo_restore(cr);
}

// The pupil is shifted to +x, which gives the gaze its direction. It stays inside the white: its
// centre is about 0.35 r out and its radius 0.5 r, so it reaches 0.85 r. wide stretches just the
// height of the white, leaving pupil and glint as they are.
void eye(cairo_t* cr, double x, double y, double r, bool wide) {
  ellipse(cr, x, y, r, r * (wide ? 1.15 : 1.0));
  fillStroke(cr, {1, 1, 1}, rgb(40, 30, 30), 1.1);
  cairo_arc(cr, x + r * 0.35, y - r * 0.05, r * 0.5, 0, 2 * M_PI);
  setColor(cr, rgb(25, 20, 30));
  cairo_fill(cr);
  // The glint lies about 0.29 r from the pupil's centre and is 0.18 r in radius, so at 0.47 r it
  // just stays within the pupil's 0.5 r.
  cairo_arc(cr, x + r * 0.5, y + r * 0.2, r * 0.18, 0, 2 * M_PI);
  setColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

// Draws what sets one character apart from the next. Most cases root their shape inside the body's
// circle and count on drawBody painting the body over the root; the spots and stripes lie on the
// body and have to come after it.
void feature(cairo_t* cr, int c, Color col) {
  Color dark = darker(col, 0.5);
  switch (c) {
    case 0:  // a tuft of hair
      // The three locks stand side by side, with roots from -6 to -2, -2 to 2 and 2 to 6, and are
      // filled as one path. The roots at y 26 disappear under the body, whose top is at 29.
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -2 + i * 4, 26);
        cairo_curve_to(cr, -4 + i * 6, 34, i * 7, 37, 2 + i * 8, 36);
        cairo_curve_to(cr, i * 4, 32, i * 3, 30, 2 + i * 4, 26);
        cairo_close_path(cr);
      }
      fillStroke(cr, darker(col, 0.15), dark, 1.1);
      break;
    case 1:  // round ears
      for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, 2 + s * 15, 26, 8, 0, 2 * M_PI);
        fillStroke(cr, col, dark, 1.3);
        cairo_arc(cr, 2 + s * 15, 26, 4.5, 0, 2 * M_PI);
        setColor(cr, lighter(col, 0.5));
        cairo_fill(cr);
      }
      break;
    case 2:  // an antenna
      cairo_move_to(cr, 4, 27);
      cairo_curve_to(cr, 6, 34, 10, 36, 12, 40);
      setColor(cr, dark);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      cairo_arc(cr, 12.5, 41, 3.5, 0, 2 * M_PI);
      fillStroke(cr, rgb(255, 230, 60), dark, 1.1);
      break;
    case 3:  // a curl and rosy cheeks
      // This is the curl alone, an open arc of 1.6 pi. The cheeks are painted in drawBody, because
      // the body would cover them if they were drawn here.
      cairo_arc(cr, 4, 31, 4, M_PI, 2.6 * M_PI);
      setColor(cr, dark);
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
      break;
    case 4:  // spots
      // No clip is needed as long as each spot's distance from the centre plus its radius stays
      // under kBodyRadius; the outermost, at (-6, 20), reaches about 24 of 29.
      for (auto [x, y, r] :
           std::vector<std::array<double, 3>>{{-14, 12, 4}, {-18, -4, 3}, {-6, 20, 3}, {-8, -14, 2.5}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColor(cr, darker(col, 0.25));
        cairo_fill(cr);
      }
      break;
    case 5:  // little horns
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 2 + s * 9 - 4, 25);
        cairo_curve_to(cr, 2 + s * 10, 32, 2 + s * 13, 35, 2 + s * 15, 36);
        cairo_line_to(cr, 2 + s * 9 + 4, 25);
        cairo_close_path(cr);
        fillStroke(cr, rgb(250, 245, 225), rgb(120, 100, 80), 1.1);
      }
      break;
    case 6:  // stripes on the back
      // The stripes are arcs about (10, 2) that run past the body's edge, so they are clipped to
      // its circle. The restore at the end lifts the clip again, or it would also cut the wing and
      // whatever else is drawn later.
      cairo_save(cr);
      cairo_arc(cr, 0, 0, kBodyRadius, 0, 2 * M_PI);
      cairo_clip(cr);
      setColor(cr, darker(col, 0.25));
      cairo_set_line_width(cr, 4);
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 10, 2, 30 + i * 7, M_PI * 0.75, M_PI * 1.2);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
      break;
    default:  // a fin on the back
      // Both ends of the root, (-12, 24) and (-22, 16), are about 27 from the centre and so hidden
      // by the body.
      cairo_move_to(cr, -12, 24);
      cairo_curve_to(cr, -16, 32, -24, 36, -30, 34);
      cairo_curve_to(cr, -28, 26, -26, 20, -22, 16);
      cairo_close_path(cr);
      fillStroke(cr, darker(col, 0.15), dark, 1.2);
      break;
  }
}

}  // namespace

// Paints from back to front: feature, feet, body, belly, cheeks, eyes, mouth and wing. The frame
// changes the height of the eyes, the mouth and the angle of the wing; the rest is the same in
// each frame, so that the frames can follow one another without a jump.
void drawBody(cairo_t* cr, int c, BodyFrame frame) {
  Color col = kCharColors[c % kCharacters];
  Color dark = darker(col, 0.55);
  bool fly = frame == BodyFrame::Fly1 || frame == BodyFrame::Fly2;
  // Characters 4 and 6 wear their feature on the skin, so it waits until the body is painted. This
  // test and the one after the body must name the same characters, or a feature is drawn twice or
  // not at all.
  if (c != 6 && c != 4) feature(cr, c, col);
  // feet
  for (int s = -1; s <= 1; s += 2) {
    // The feet stand at x -6 and 14. Their upper parts are covered by the body, which leaves the
    // toes showing down to y -31.
    ellipse(cr, 4 + s * 10, -27, 7, 4);
    fillStroke(cr, darker(col, 0.2), dark, 1.2);
  }
  // the body
  cairo_arc(cr, 0, 0, kBodyRadius, 0, 2 * M_PI);
  // The inner circle sits up and to the right at (8, 12), which puts the highlight there. The
  // outer one has radius 30.45, a little more than the body's 29, so the shading goes on to the
  // rim.
  cairo_pattern_t* p = cairo_pattern_create_radial(8, 12, 3, 0, 0, kBodyRadius * 1.05);
  Color hi = lighter(col, 0.45), lo = darker(col, 0.2);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.6, col.r, col.g, col.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // cairo_set_source took a reference of its own, so this gives up just the creator's one. Without
  // it a pattern would leak with each body drawn.
  cairo_pattern_destroy(p);
  setColor(cr, dark);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  if (c == 6 || c == 4) feature(cr, c, col);
  // belly
  ellipse(cr, 10, -12, 14, 11);
  setColor(cr, withAlpha(lighter(col, 0.55), 0.8));
  cairo_fill(cr);
  if (c == 3)
    for (double x : {4.0, 26.0}) {
      ellipse(cr, x, -2, 4, 2.5);
      setColor(cr, rgb(255, 90, 120, 0.6));
      cairo_fill(cr);
    }
  // eyes, looking the way the quimble slides
  bool wide = fly || frame == BodyFrame::Mouth2;
  // The eye further along +x is smaller, 5.8 against 6.5, which turns the face that way. The
  // lenses in drawGlasses are placed and sized to match this pair.
  eye(cr, 7, 9, 6.5, wide);
  eye(cr, 20, 8, 5.8, wide);
  // mouth
  setColor(cr, rgb(90, 20, 20));
  switch (frame) {
    case BodyFrame::Plain:
      // With y up, the arc must run clockwise from -0.4 through -pi/2 to about -2.54 to pass along
      // the bottom and give a smile. A plain cairo_arc between the same angles would go over the
      // top instead.
      cairo_arc_negative(cr, 18, 0, 5, -0.4, -M_PI + 0.6);
      cairo_set_line_width(cr, 1.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      break;
    case BodyFrame::Mouth1:
      ellipse(cr, 19, -5, 4, 3.5);
      fillStroke(cr, rgb(120, 20, 30), rgb(70, 10, 10), 1.2);
      break;
    case BodyFrame::Mouth2:
      ellipse(cr, 19, -6, 6.5, 6);
      fillStroke(cr, rgb(120, 20, 30), rgb(70, 10, 10), 1.2);
      // The tongue spans y -11.5 to -7.5, inside the mouth's -12 to 0, and has to follow it to be
      // seen.
      ellipse(cr, 19, -9.5, 3.5, 2);
      setColor(cr, rgb(240, 90, 100));
      cairo_fill(cr);
      break;
    default:
      // Both flying frames come here. They share this mouth and the wide eyes and differ only in
      // the wing.
      cairo_move_to(cr, 12, -2);
      cairo_curve_to(cr, 14, -9, 24, -9, 26, -1);
      cairo_close_path(cr);
      fillStroke(cr, rgb(120, 20, 30), rgb(70, 10, 10), 1.2);
      break;
  }
  wing(cr, col, frame == BodyFrame::Fly1 ? -0.7 : frame == BodyFrame::Fly2 ? 0.35 : 0.1);
}

// Hats are placed against the top of the body at y 29 and mostly start a little below it, so that
// they sit on the head instead of floating. Items run from 0 to kHats - 1.
void drawHat(cairo_t* cr, int item) {
  const Color ink = rgb(30, 25, 30);
  switch (item) {
    case 0:  // cap
      cairo_move_to(cr, -12, 23);
      // A curve reaches only three quarters of the way to its control points: from y 23 towards 44
      // the crown tops out at 38.75, which is why the button goes at 38. The same sum holds for
      // the other rounded crowns.
      cairo_curve_to(cr, -12, 44, 26, 44, 26, 23);
      cairo_close_path(cr);
      fillStroke(cr, rgb(220, 40, 40), ink, 1.4);
      ellipse(cr, 30, 23, 12, 3);
      fillStroke(cr, rgb(190, 30, 30), ink, 1.4);
      cairo_arc(cr, 7, 38, 2.5, 0, 2 * M_PI);
      setColor(cr, rgb(255, 255, 255));
      cairo_fill(cr);
      break;
    case 1:  // beanie with pompom
      cairo_move_to(cr, -14, 24);
      cairo_curve_to(cr, -14, 48, 32, 48, 32, 24);
      cairo_close_path(cr);
      fillStroke(cr, rgb(60, 120, 220), ink, 1.4);
      roundedRect(cr, -15, 20, 48, 8, 3);
      fillStroke(cr, rgb(240, 240, 250), ink, 1.2);
      // The crown peaks at 24 / 4 + 48 * 3 / 4 = 42, and a pompom of radius 5 centred at 47 just
      // touches it.
      cairo_arc(cr, 9, 47, 5, 0, 2 * M_PI);
      fillStroke(cr, rgb(250, 250, 255), ink, 1.2);
      break;
    case 2:  // top hat
      roundedRect(cr, -4, 24, 28, 44, 2);
      fillStroke(cr, rgb(40, 40, 50), ink, 1.4);
      cairo_rectangle(cr, -4, 30, 28, 7);
      setColor(cr, rgb(210, 40, 50));
      cairo_fill(cr);
      // The brim comes last to hide the bottom of the tube. It reaches up to y 29 and so stays
      // clear of the red band, which starts at 30.
      ellipse(cr, 10, 25, 22, 4);
      fillStroke(cr, rgb(50, 50, 60), ink, 1.4);
      break;
    case 3:  // chef's hat
      roundedRect(cr, -6, 22, 28, 14, 2);
      fillStroke(cr, rgb(250, 250, 250), rgb(120, 120, 130), 1.3);
      for (auto [x, y, r] : std::vector<std::array<double, 3>>{{-4, 44, 10}, {8, 52, 12}, {20, 44, 10}, {8, 42, 10}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillStroke(cr, rgb(250, 250, 250), rgb(120, 120, 130), 1.3);
      }
      // Each puff above has its own outline, and these cross in the middle of the hat. A disc
      // without an outline covers the crossings and merges the puffs into one cloud.
      cairo_arc(cr, 8, 46, 10, 0, 2 * M_PI);
      setColor(cr, rgb(250, 250, 250));
      cairo_fill(cr);
      break;
    case 4:  // wizard's hat
      cairo_move_to(cr, -10, 26);
      cairo_curve_to(cr, 0, 40, 4, 60, 16, 74);
      cairo_curve_to(cr, 16, 60, 24, 40, 30, 26);
      cairo_close_path(cr);
      fillStroke(cr, rgb(110, 50, 190), ink, 1.4);
      ellipse(cr, 10, 25, 22, 4.5);
      fillStroke(cr, rgb(90, 40, 160), ink, 1.4);
      for (auto [x, y] : std::vector<std::pair<double, double>>{{6, 36}, {14, 48}, {9, 58}}) {
        starPath(cr, x, y, 3.5, 1.5, 5, 0);
        setColor(cr, rgb(255, 230, 80));
        cairo_fill(cr);
      }
      break;
    case 5:  // party cone
      cairo_move_to(cr, -6, 25);
      cairo_line_to(cr, 10, 62);
      cairo_line_to(cr, 26, 25);
      cairo_close_path(cr);
      fillStroke(cr, rgb(255, 210, 40), ink, 1.4);
      // The cone's path is built a second time, now as a clip, so that the slanted stripes can
      // simply run from x -10 to 30 and be cut at its sides.
      cairo_save(cr);
      cairo_move_to(cr, -6, 25);
      cairo_line_to(cr, 10, 62);
      cairo_line_to(cr, 26, 25);
      cairo_close_path(cr);
      cairo_clip(cr);
      setColor(cr, rgb(240, 60, 130));
      for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -10, 26 + i * 10);
        cairo_line_to(cr, 30, 34 + i * 10);
        cairo_line_to(cr, 30, 38 + i * 10);
        cairo_line_to(cr, -10, 30 + i * 10);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      // The clip has to go before the pompom, which sits on the tip and would otherwise be cut to
      // the shape of the cone.
      cairo_restore(cr);
      cairo_arc(cr, 10, 63, 4, 0, 2 * M_PI);
      fillStroke(cr, rgb(80, 200, 250), ink, 1.1);
      break;
    case 6:  // a flower behind the eye
      for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        // Six petals at steps of 60 degrees. Their centres are 6 apart and their radius is 4.5, so
        // neighbours overlap; the middle disc of radius 4 then covers the gap of 1.5 left at the
        // centre.
        cairo_arc(cr, 26 + std::cos(a) * 6, 20 + std::sin(a) * 6, 4.5, 0, 2 * M_PI);
        fillStroke(cr, rgb(255, 120, 170), rgb(160, 40, 90), 1.0);
      }
      cairo_arc(cr, 26, 20, 4, 0, 2 * M_PI);
      fillStroke(cr, rgb(255, 220, 60), rgb(160, 110, 0), 1.0);
      break;
    case 7:  // cowboy hat
      cairo_move_to(cr, -4, 26);
      // The two halves of the crown bulge above their meeting point at (10, 42), which forms the
      // crease.
      cairo_curve_to(cr, -6, 50, 6, 46, 10, 42);
      cairo_curve_to(cr, 14, 46, 26, 50, 24, 26);
      cairo_close_path(cr);
      fillStroke(cr, rgb(160, 100, 50), ink, 1.4);
      cairo_move_to(cr, -22, 32);
      cairo_curve_to(cr, -10, 20, 30, 20, 42, 32);
      cairo_curve_to(cr, 30, 26, -10, 26, -22, 32);
      cairo_close_path(cr);
      fillStroke(cr, rgb(140, 85, 40), ink, 1.4);
      cairo_rectangle(cr, -4, 27, 28, 4);
      setColor(cr, rgb(70, 40, 20));
      cairo_fill(cr);
      break;
    case 8:  // viking helmet
      // The horns are mirrored about x 3, the middle of the dome, and are drawn first so that the
      // dome covers their roots.
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 3 + s * 18, 28);
        cairo_curve_to(cr, 3 + s * 28, 32, 3 + s * 32, 42, 3 + s * 28, 52);
        cairo_curve_to(cr, 3 + s * 26, 42, 3 + s * 22, 38, 3 + s * 14, 36);
        cairo_close_path(cr);
        fillStroke(cr, rgb(250, 245, 220), rgb(110, 90, 60), 1.2);
      }
      cairo_move_to(cr, -21, 18);
      cairo_curve_to(cr, -20, 46, 26, 46, 27, 18);
      cairo_close_path(cr);
      fillStroke(cr, rgb(170, 175, 185), ink, 1.4);
      roundedRect(cr, -22, 15, 50, 6, 2);
      fillStroke(cr, rgb(200, 160, 60), ink, 1.2);
      break;
    case 9:  // crown
      cairo_move_to(cr, -8, 24);
      cairo_line_to(cr, -10, 46);
      cairo_line_to(cr, -2, 36);
      cairo_line_to(cr, 8, 50);
      cairo_line_to(cr, 18, 36);
      cairo_line_to(cr, 26, 46);
      cairo_line_to(cr, 24, 24);
      cairo_close_path(cr);
      fillStroke(cr, rgb(255, 200, 30), rgb(140, 90, 0), 1.4);
      for (auto [x, col] : std::vector<std::pair<double, Color>>{
               {0, rgb(220, 30, 50)}, {8, rgb(40, 120, 230)}, {16, rgb(40, 180, 80)}}) {
        cairo_arc(cr, x, 30, 2.5, 0, 2 * M_PI);
        setColor(cr, col);
        cairo_fill(cr);
      }
      break;
    case 10:  // bow
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 8, 33);
        cairo_curve_to(cr, 8 + s * 6, 44, 8 + s * 16, 44, 8 + s * 15, 33);
        cairo_curve_to(cr, 8 + s * 16, 22, 8 + s * 6, 22, 8, 33);
        cairo_close_path(cr);
        fillStroke(cr, rgb(255, 100, 170), rgb(150, 30, 90), 1.3);
      }
      // The knot hides the point at (8, 33) where the two loops meet.
      cairo_arc(cr, 8, 33, 3.5, 0, 2 * M_PI);
      fillStroke(cr, rgb(230, 70, 140), rgb(150, 30, 90), 1.2);
      break;
    case 11:  // santa hat
      cairo_move_to(cr, -12, 26);
      cairo_curve_to(cr, -6, 50, 20, 64, 40, 56);
      cairo_curve_to(cr, 30, 50, 30, 40, 28, 26);
      cairo_close_path(cr);
      fillStroke(cr, rgb(220, 30, 40), ink, 1.4);
      // A corner radius of 4.5 is half the height of 9, so the trim gets fully round ends.
      roundedRect(cr, -14, 20, 44, 9, 4.5);
      fillStroke(cr, rgb(250, 250, 250), rgb(150, 150, 160), 1.2);
      cairo_arc(cr, 41, 55, 5, 0, 2 * M_PI);
      fillStroke(cr, rgb(250, 250, 250), rgb(150, 150, 160), 1.2);
      break;
    default:  // bunny ears
      for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 8 + s * 8, 52, 6, 22);
        fillStroke(cr, rgb(250, 250, 250), rgb(120, 110, 120), 1.3);
        ellipse(cr, 8 + s * 8, 54, 3, 16);
        setColor(cr, rgb(255, 170, 200));
        cairo_fill(cr);
      }
      // The ears end at y 52 - 22 = 30, and the band, from 24 to 31, covers their lower ends.
      roundedRect(cr, -6, 24, 28, 7, 3.5);
      fillStroke(cr, rgb(240, 90, 160), ink, 1.1);
      break;
  }
}

void drawGlasses(cairo_t* cr, int item) {
  const Color ink = rgb(20, 20, 25);
  // Joins two lenses at height y. It is called after the lenses so that it lies over their rims.
  auto bridge = [&](double y) {
    cairo_move_to(cr, 12.5, y);
    cairo_line_to(cr, 15, y);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  };
  // The side arm runs from the lens back to x -4, rising by 3. It is called before the lenses,
  // which then cover its front end.
  auto temple = [&](double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, -4, y + 3);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  };
  switch (item) {
    case 0:  // round spectacles
      temple(0, 9);
      for (auto [x, r] : std::vector<std::pair<double, double>>{{7, 7}, {20.5, 6.2}}) {
        cairo_arc(cr, x, 9, r, 0, 2 * M_PI);
        fillStroke(cr, rgb(200, 230, 255, 0.35), ink, 1.8);
      }
      bridge(10);
      break;
    case 1:  // star-shaped party glasses
      temple(-1, 10);
      for (auto [x, r] : std::vector<std::pair<double, double>>{{6, 10}, {21, 9}}) {
        starPath(cr, x, 10, r, r * 0.55, 5, 0);
        fillStroke(cr, rgb(255, 80, 170), rgb(120, 20, 80), 1.4);
        cairo_arc(cr, x, 10, r * 0.38, 0, 2 * M_PI);
        setColor(cr, rgb(60, 20, 60, 0.85));
        cairo_fill(cr);
      }
      break;
    case 2:  // wrap-around shades
      temple(0, 10);
      cairo_move_to(cr, 0, 14);
      cairo_curve_to(cr, 8, 16, 20, 16, 28, 13);
      cairo_curve_to(cr, 28, 4, 22, 2, 20, 3);
      cairo_curve_to(cr, 16, 4, 14, 6, 13, 6);
      cairo_curve_to(cr, 11, 4, 6, 2, 2, 4);
      cairo_close_path(cr);
      fillStroke(cr, rgb(25, 25, 35), ink, 1.2);
      cairo_move_to(cr, 4, 12);
      cairo_line_to(cr, 10, 13);
      setColor(cr, {1, 1, 1, 0.5});
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case 3:  // ski goggles pushed up on the head
      // The strap starts on the edge of the body, about 28.8 from the centre, and ends at (6, 26),
      // beneath the frame that is drawn next.
      cairo_move_to(cr, -24, 16);
      cairo_curve_to(cr, -10, 24, 0, 26, 6, 26);
      setColor(cr, rgb(60, 60, 70));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      roundedRect(cr, 4, 16, 26, 13, 6);
      fillStroke(cr, rgb(255, 150, 30), ink, 1.6);
      cairo_move_to(cr, 9, 25);
      cairo_line_to(cr, 25, 25);
      setColor(cr, {1, 1, 1, 0.7});
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      break;
    default:  // heart sunglasses
      temple(-1, 11);
      for (auto [x, s] : std::vector<std::pair<double, double>>{{6.5, 1.0}, {21, 0.9}}) {
        cairo_save(cr);
        cairo_translate(cr, x, 10);
        cairo_scale(cr, s, s);
        cairo_move_to(cr, 0, -6);
        cairo_curve_to(cr, -4, -3, -9, 0, -7, 5);
        cairo_curve_to(cr, -5, 9, -1, 7, 0, 4);
        cairo_curve_to(cr, 1, 7, 5, 9, 7, 5);
        cairo_curve_to(cr, 9, 0, 4, -3, 0, -6);
        cairo_close_path(cr);
        // The scale is undone before painting, so the smaller lens keeps the same outline width as
        // the larger one; the path itself survives the restore.
        cairo_restore(cr);
        fillStroke(cr, rgb(220, 30, 60), rgb(100, 0, 20), 1.4);
      }
      bridge(12);
      break;
  }
}

namespace {

// kind selects the pattern in flagCloth; a is the ground that fills the cloth, and b and c go over
// it. Some patterns leave c unused.
struct FlagStyle {
  int kind;
  Color a, b, c;
};

// Flags are derived from their number instead of being listed. The pattern repeats after ten
// items, so 4, 14 and 24 share one, while the colours come from a generator seeded with the item
// alone. Another draw, or the same draws in another order, would recolour the existing flags.
FlagStyle flagStyle(int item) {
  static const Color pal[] = {rgb(220, 40, 40),  rgb(255, 255, 255), rgb(30, 80, 190),  rgb(40, 160, 70),
                              rgb(255, 205, 30), rgb(20, 20, 20),    rgb(250, 130, 30), rgb(100, 180, 240),
                              rgb(140, 30, 60),  rgb(120, 60, 180)};
  Rng rng(0x51a9 + item * 7919);
  FlagStyle s;
  s.kind = item % 10;
  // j is i plus 1 to 9, modulo 10, so it cannot equal i. k is j plus 1 to 8, which leaves out j
  // and also the entry just before j.
  int i = rng.below(10), j = (i + 1 + rng.below(9)) % 10, k = (j + 1 + rng.below(8)) % 10;
  // Moving k on by one cannot land on j: that would need j to be i + 1, and then i is the entry
  // just before j, which k never takes. With i 3 and j 7, a k of 3 becomes 4; with i 3 and j 4, k
  // is never 3.
  if (k == i) k = (k + 1) % 10;
  s.a = pal[i];
  s.b = pal[j];
  s.c = pal[k];
  return s;
}

// Paints one pattern into the given box, with y as the top edge and the pole on the x + w side.
// The clip lets a pattern overrun the box, and it adds to any clip already set, which is how the
// pennant gets its shape.
void flagCloth(cairo_t* cr, const FlagStyle& s, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  auto rect = [&](double rx, double ry, double rw, double rh, Color c) {
    cairo_rectangle(cr, rx, ry, rw, rh);
    setColor(cr, c);
    cairo_fill(cr);
  };
  rect(x, y, w, h, s.a);
  switch (s.kind) {
    case 0:
      // The third that is not painted stays in the ground colour a, so the three stripes need two
      // rectangles.
      rect(x + w / 3, y, w / 3, h, s.b);
      rect(x + 2 * w / 3, y, w / 3, h, s.c);
      break;
    case 1:
      rect(x, y + h / 3, w, h / 3, s.b);
      rect(x, y, w, h / 3, s.c);
      break;
    case 2:
      rect(x + w * 0.28, y, w * 0.16, h, s.b);
      rect(x, y + h * 0.42, w, h * 0.16, s.b);
      break;
    case 3:
      cairo_arc(cr, x + w / 2, y + h / 2, h * 0.3, 0, 2 * M_PI);
      setColor(cr, s.b);
      cairo_fill(cr);
      break;
    case 4:
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + w, y + h);
      cairo_line_to(cr, x, y + h);
      cairo_close_path(cr);
      setColor(cr, s.b);
      cairo_fill(cr);
      break;
    case 5:
      rect(x, y, w, h / 2, s.b);
      starPath(cr, x + w * 0.3, y + h * 0.7, h * 0.2, h * 0.08, 5, 0);
      setColor(cr, s.c);
      cairo_fill(cr);
      break;
    case 6:
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
          if ((r + c) % 2) rect(x + c * w / 4, y + r * h / 3, w / 4, h / 3, s.b);
      break;
    case 7:
      cairo_move_to(cr, x + w, y);
      cairo_line_to(cr, x + w * 0.55, y + h / 2);
      cairo_line_to(cr, x + w, y + h);
      cairo_close_path(cr);
      setColor(cr, s.b);
      cairo_fill(cr);
      break;
    case 8:
      rect(x + w * 0.4, y, w * 0.2, h, s.b);
      rect(x, y + h * 0.38, w, h * 0.24, s.b);
      break;
    default:
      // Stripes 0, 2 and 4 of five are painted, and a shows in the two between. The corner field
      // is 0.6 h tall, exactly three stripes.
      for (int i = 0; i < 5; i += 2) rect(x, y + i * h / 5, w, h / 5, s.b);
      rect(x + w * 0.55, y, w * 0.45, h * 0.6, s.c);
      break;
  }
  cairo_restore(cr);
}

}  // namespace

void drawFlag(cairo_t* cr, int item) {
  // The pole stands behind the quimble's back; bigger flags fly higher.
  bool big = item >= 16;
  double poleX = -4, top = big ? 66 : 62;
  // The pole's foot at (-4, 22) is inside the body's circle, so the body hides it when painted
  // over the flag.
  cairo_rectangle(cr, poleX - 1.2, 22, 2.4, top - 22);
  setColor(cr, rgb(120, 80, 40));
  cairo_fill(cr);
  cairo_arc(cr, poleX, top + 1.5, 2.5, 0, 2 * M_PI);
  setColor(cr, rgb(255, 205, 40));
  cairo_fill(cr);
  FlagStyle s = flagStyle(item);
  double w = big ? 36 : 30, h = big ? 24 : 20;
  // This save is closed in both branches. Each restores before it lays the outline path, so the
  // shared stroke at the end is neither clipped nor flipped.
  cairo_save(cr);
  if (item == 14) {  // the long pennant
    cairo_move_to(cr, poleX, top - 2);
    cairo_line_to(cr, poleX - 66, top - 11);
    cairo_line_to(cr, poleX, top - 20);
    cairo_close_path(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    flagCloth(cr, s, poleX - 66, top - 20, 66, 18);
    cairo_restore(cr);
    cairo_move_to(cr, poleX, top - 2);
    cairo_line_to(cr, poleX - 66, top - 11);
    cairo_line_to(cr, poleX, top - 20);
    cairo_close_path(cr);
  } else {
    // y is up here, so the cloth is flipped to keep its pattern the right way
    cairo_translate(cr, 0, 2 * (top - 1) - h);
    // Together with the shift this maps y to 2 * (top - 1) - h - y, which swaps the edges of the
    // cloth and leaves it in place. For a small flag, with top 62 and h 20, that is 102 - y: 41
    // becomes 61 and 61 becomes 41.
    cairo_scale(cr, 1, -1);
    flagCloth(cr, s, poleX - w, top - 1 - h, w, h);
    cairo_restore(cr);
    cairo_rectangle(cr, poleX - w, top - 1 - h, w, h);
  }
  setColor(cr, rgb(40, 30, 30));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

// Most suits are made in three steps: clothe() saves the state and clips to the body, the
// trimmings are painted, and edge() restores the state and draws the outline. A case that calls
// clothe() must end with edge() or a restore of its own, or the clip stays on for later drawing.
void drawSuit(cairo_t* cr, int item) {
  const Color ink = rgb(30, 25, 30);
  auto region = [&] {  // the back and the lower body, leaving the face free
    cairo_new_path(cr);
    cairo_move_to(cr, -40, 6);
    cairo_line_to(cr, 0, -8);
    cairo_line_to(cr, 40, -15);
    cairo_line_to(cr, 40, -40);
    cairo_line_to(cr, -40, -40);
    cairo_close_path(cr);
  };
  auto clothe = [&](Color c) {
    cairo_save(cr);
    // The radius of 30.2 takes in the body's own outline, which reaches 29.9, so no rim of it
    // shows round the cloth.
    cairo_arc(cr, 0, 0, kBodyRadius + 1.2, 0, 2 * M_PI);
    cairo_clip(cr);
    region();
    setColor(cr, c);
    cairo_fill(cr);
  };
  // Draws the neckline along the upper border of region(), whose three points must match these.
  // The restore closes the save made in clothe(); the outer line comes after it, as the clip would
  // cut away half its width.
  auto edge = [&](Color c) {
    cairo_move_to(cr, -40, 6);
    cairo_line_to(cr, 0, -8);
    cairo_line_to(cr, 40, -15);
    setColor(cr, c);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_arc(cr, 0, 0, kBodyRadius + 1.2, M_PI * 0.9, M_PI * 1.95);
    setColor(cr, ink);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  };
  switch (item) {
    case 0:  // red sweater with a white stripe
      clothe(rgb(210, 40, 50));
      cairo_move_to(cr, -40, -6);
      cairo_line_to(cr, 40, -24);
      setColor(cr, rgb(250, 250, 250));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      edge(rgb(150, 20, 30));
      break;
    case 1:  // tuxedo with a bow tie
      clothe(rgb(35, 35, 45));
      edge(rgb(10, 10, 15));
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 8, -9);
        cairo_line_to(cr, 8 + s * 7, -5);
        cairo_line_to(cr, 8 + s * 7, -13);
        cairo_close_path(cr);
      }
      fillStroke(cr, rgb(220, 30, 40), ink, 1.0);
      break;
    case 2:  // hero suit with belt and emblem
      clothe(rgb(40, 90, 210));
      cairo_rectangle(cr, -40, -19, 80, 5);
      setColor(cr, rgb(255, 210, 40));
      cairo_fill(cr);
      edge(rgb(20, 40, 120));
      starPath(cr, -8, -8, 6, 2.6, 5, 0);
      fillStroke(cr, rgb(255, 210, 40), ink, 1.0);
      break;
    case 3:  // overalls
      clothe(rgb(60, 110, 180));
      for (double x : {-12.0, 14.0}) {
        // The straps rise above the neckline over bare skin. That works because the clip is the
        // body's circle, not region().
        cairo_rectangle(cr, x - 2, -14, 4, 40);
        setColor(cr, rgb(45, 85, 150));
        cairo_fill(cr);
      }
      edge(rgb(30, 60, 110));
      for (double x : {-12.0, 14.0}) {
        cairo_arc(cr, x, -14, 2, 0, 2 * M_PI);
        setColor(cr, rgb(255, 210, 40));
        cairo_fill(cr);
      }
      break;
    case 4:  // sailor stripes
      clothe(rgb(250, 250, 255));
      setColor(cr, rgb(30, 70, 170));
      for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, -40, 2 - i * 8);
        cairo_line_to(cr, 40, -16 - i * 8);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
      }
      edge(rgb(30, 70, 170));
      break;
    case 5:  // leafy skirt
      // A transparent colour paints nothing: the call is made for its save and clip, which keep
      // the leaves within the body. There is no edge(), so the case restores the state itself
      // before the waistband.
      clothe({0, 0, 0, 0});
      // Nine leaves from x -26 to 26, each 8 wide at steps of 6.5, so each overlaps the one
      // before. Their tops fall from y -12 to -17.2 to follow the slant of the body.
      for (int i = 0; i < 9; ++i) {
        double x = -26 + i * 6.5;
        cairo_move_to(cr, x - 4, -12 - (x + 26) * 0.1);
        cairo_curve_to(cr, x - 5, -22, x - 2, -30, x, -32);
        cairo_curve_to(cr, x + 2, -30, x + 5, -22, x + 4, -12 - (x + 26) * 0.1);
        cairo_close_path(cr);
        setColor(cr, i % 2 ? rgb(70, 170, 60) : rgb(110, 200, 70));
        cairo_fill(cr);
      }
      cairo_restore(cr);
      roundedRect(cr, -30, -15, 58, 5, 2.5);
      fillStroke(cr, rgb(240, 120, 160), ink, 1.0);
      break;
    default:  // a cape flying behind
      // The cape reaches out to x -56, far beyond the circle that clothe() clips to, so it is
      // drawn without it.
      cairo_move_to(cr, -2, 18);
      cairo_curve_to(cr, -20, 18, -40, 10, -56, -4);
      cairo_curve_to(cr, -46, -10, -44, -16, -50, -26);
      cairo_curve_to(cr, -36, -22, -22, -14, -10, -6);
      cairo_close_path(cr);
      fillStroke(cr, rgb(220, 30, 50), rgb(110, 0, 20), 1.4);
      cairo_arc(cr, -2, 16, 3.5, 0, 2 * M_PI);
      fillStroke(cr, rgb(255, 210, 40), ink, 1.0);
      break;
  }
}

// Neither row nor item is checked: an item must be inside its table, and a row above 4 or below 0
// is read as a suit. The iPad numbers are a separate set and not twice the iPhone ones, so both
// have to be changed when a piece moves.
PiecePoint piecePoint(int row, int item, bool iPad) {
  static const int charX[2][8] = {{292, 294, 292, 290, 292, 294, 294, 294}, {624, 632, 624, 630, 630, 630, 630, 630}};
  static const int charY[2][8] = {{146, 151, 145, 150, 149, 150, 150, 150}, {360, 375, 358, 372, 370, 360, 360, 360}};
  static const int glassX[2][5] = {{313, 306, 316, 317, 312}, {668, 654, 675, 678, 665}};
  static const int glassY[2][5] = {{150, 153, 150, 168, 155}, {370, 376, 370, 413, 382}};
  static const int hatX[2][13] = {{302, 302, 302, 300, 302, 302, 321, 302, 295, 300, 300, 300, 300},
                                  {645, 645, 645, 645, 645, 638, 692, 645, 632, 645, 645, 645, 645}};
  static const int hatY[2][13] = {{183, 186, 197, 199, 196, 190, 159, 190, 172, 190, 180, 195, 200},
                                  {450, 465, 462, 480, 480, 465, 382, 465, 417, 465, 445, 465, 475}};
  static const int suitX[2][7] = {{275, 281, 280, 284, 280, 280, 265}, {586, 600, 598, 605, 598, 598, 565}};
  static const int suitY[2][7] = {{135, 134, 135, 136, 135, 136, 146}, {340, 330, 340, 340, 340, 340, 360}};
  int d = iPad ? 1 : 0;
  switch (row) {
    case 0: return {charX[d][item], charY[d][item]};
    case 1: {
      int x;
      // The tests go from special to general: 14, the long pennant, also lies within 8 to 33 and
      // has to be caught first. On the iPad, items 4 and 5 have an x of their own; on the iPhone
      // they take the common 276.
      if (item == 14) x = iPad ? 550 : 257;
      else if (item == 2 || (item >= 8 && item <= 33)) x = iPad ? 580 : 272;
      else if (iPad && (item == 4 || item == 5)) x = 585;
      else x = iPad ? 588 : 276;
      // The break after item 15 matches big in drawFlag, so changing one means changing the other.
      // Item 20 on the iPad gives (580, 475), item 3 on the iPhone (276, 187).
      int y = item <= 15 ? (iPad ? 460 : 187) : (iPad ? 475 : 194);
      return {x, y};
    }
    case 2: return {glassX[d][item], glassY[d][item]};
    case 3: return {hatX[d][item], hatY[d][item]};
    default: return {suitX[d][item], suitY[d][item]};
  }
}

}  // namespace art
