/*
 * Draws small symbols around a centre point, with offsets and line widths given as fractions of
 * one size, so a symbol scales as a whole. One group paints in a colour chosen by the caller, and
 * the rest bring their own colours. The functions build a path, then fill or stroke it, which
 * leaves the path empty for whatever is drawn next. They also expect an empty path on entry, since
 * a leftover one would be painted too. Several leave their line width, cap or join set in the
 * context, so later strokes should set what they rely on.
 */
#include "Icons.h"

#include <cmath>

namespace art {

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
  cairo_line_to(cr, cx - s * 0.22, cy - s * 0.14);
  cairo_line_to(cr, cx + s * 0.02, cy - s * 0.38);
  cairo_line_to(cr, cx + s * 0.02, cy + s * 0.38);
  cairo_line_to(cr, cx - s * 0.22, cy + s * 0.14);
  cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The two sound waves share a centre and have radii 0.16 s and 0.32 s. Separate strokes keep
  // cairo from linking the end of one arc to the start of the next.
  for (int i = 1; i <= 2; ++i) {
    cairo_arc(cr, cx + s * 0.05, cy, s * 0.16 * i, -0.8, 0.8);
    cairo_stroke(cr);
  }
}

void iconPodium(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  // The three blocks have different tops but one floor at 0.35 s below the centre: 0 + 0.35, -0.3
  // + 0.65 and -0.12 + 0.47. Change a top and its height together.
  cairo_rectangle(cr, cx - s * 0.4, cy, s * 0.24, s * 0.35);
  cairo_rectangle(cr, cx - s * 0.12, cy - s * 0.3, s * 0.24, s * 0.65);
  cairo_rectangle(cr, cx + s * 0.16, cy - s * 0.12, s * 0.24, s * 0.47);
  cairo_fill(cr);
  starPath(cr, cx, cy - s * 0.42, s * 0.12, s * 0.05, 5, 0);
  cairo_fill(cr);
}

void iconTrophy(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  cairo_move_to(cr, cx - s * 0.28, cy - s * 0.38);
  cairo_line_to(cr, cx + s * 0.28, cy - s * 0.38);
  cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.02, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.1);
  cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.28, cy + s * 0.02, cx - s * 0.28, cy - s * 0.38);
  cairo_fill(cr);
  // The stem starts 0.02 s above the bottom of the bowl, so no gap opens between them.
  cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.08, s * 0.1, s * 0.18);
  cairo_rectangle(cr, cx - s * 0.2, cy + s * 0.26, s * 0.4, s * 0.1);
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 0.06);
  cairo_arc(cr, cx - s * 0.3, cy - s * 0.22, s * 0.12, M_PI * 0.5, M_PI * 1.5);
  cairo_stroke(cr);
  // The negative arc runs from the bottom through the right side to the top, mirroring the left
  // handle. A plain cairo_arc with these angles would bulge left, into the cup.
  cairo_arc_negative(cr, cx + s * 0.3, cy - s * 0.22, s * 0.12, M_PI * 0.5, -M_PI * 0.5);
  cairo_stroke(cr);
}

void iconPause(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  // roundedRect starts its own sub-path, so both bars wait for a single fill. They lie 0.09 s to
  // 0.28 s either side of the centre.
  roundedRect(cr, cx - s * 0.28, cy - s * 0.32, s * 0.19, s * 0.64, s * 0.05);
  roundedRect(cr, cx + s * 0.09, cy - s * 0.32, s * 0.19, s * 0.64, s * 0.05);
  cairo_fill(cr);
}

void iconCross(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  cairo_set_line_width(cr, s * 0.16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - s * 0.26, cy - s * 0.26);
  cairo_line_to(cr, cx + s * 0.26, cy + s * 0.26);
  cairo_move_to(cr, cx + s * 0.26, cy - s * 0.26);
  cairo_line_to(cr, cx - s * 0.26, cy + s * 0.26);
  // Both diagonals are stroked together, so a translucent colour is not doubled where they cross.
  cairo_stroke(cr);
}

void iconCheck(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  cairo_set_line_width(cr, s * 0.17);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx - s * 0.3, cy);
  cairo_line_to(cr, cx - s * 0.08, cy + s * 0.24);
  cairo_line_to(cr, cx + s * 0.32, cy - s * 0.26);
  cairo_stroke(cr);
}

void iconSocial(cairo_t* cr, double cx, double cy, double s, Color c) {
  // An outline width of 0 skips the outline pass, so the transparent colour goes unused, and a
  // maxWidth of 0 turns shrinking off. If the named font is not installed, Pango substitutes
  // another and the letter's shape changes.
  text(cr, "f", cx + s * 0.02, cy, s * 0.85, c, {0, 0, 0, 0}, 0, 0, "DejaVu Sans Bold");
}

void iconQuestion(cairo_t* cr, double cx, double cy, double s, Color c) {
  text(cr, "?", cx, cy, s * 0.75, c, {0, 0, 0, 0}, 0);
}

void iconBack(cairo_t* cr, double cx, double cy, double s, Color c) {
  setColor(cr, c);
  cairo_set_line_width(cr, s * 0.14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx + s * 0.3, cy + s * 0.2);
  cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.15, cx, cy - s * 0.18, cx - s * 0.2, cy - s * 0.18);
  cairo_stroke(cr);
  // The head spans x from -0.38 s to -0.14 s, and the shaft ends at -0.2 s, so the shaft's round
  // cap disappears beneath the head.
  cairo_move_to(cr, cx - s * 0.38, cy - s * 0.18);
  cairo_line_to(cr, cx - s * 0.14, cy - s * 0.38);
  cairo_line_to(cr, cx - s * 0.14, cy + s * 0.02);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Built lying along the x axis with its nose towards +x, then turned by angle in radians; with y
// down, -pi / 2 points it up. With L = 100 the nose is at 50, the tail at -40 and the fins reach
// 34 to either side. The flame extends to -68, so a rocket with a flame needs more room behind the
// centre than in front.
void rocket(cairo_t* cr, double cx, double cy, double L, double angle, bool flame) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  double r = L * 0.17;
  if (flame) {
    // The flame starts at -0.35 L, ahead of the tail at -0.4 L, so the body drawn later covers its
    // blunt end.
    cairo_move_to(cr, -L * 0.35, -r * 0.6);
    cairo_curve_to(cr, -L * 0.55, -r * 0.5, -L * 0.62, 0, -L * 0.68, 0);
    cairo_curve_to(cr, -L * 0.62, 0, -L * 0.55, r * 0.5, -L * 0.35, r * 0.6);
    cairo_close_path(cr);
    setColor(cr, rgb(255, 160, 30));
    cairo_fill(cr);
  }
  // fins
  cairo_move_to(cr, -L * 0.2, -r);
  cairo_line_to(cr, -L * 0.42, -r * 2.0);
  cairo_line_to(cr, -L * 0.4, -r * 0.3);
  cairo_close_path(cr);
  cairo_move_to(cr, -L * 0.2, r);
  cairo_line_to(cr, -L * 0.42, r * 2.0);
  cairo_line_to(cr, -L * 0.4, r * 0.3);
  cairo_close_path(cr);
  fillStroke(cr, rgb(220, 40, 40), rgb(90, 10, 10), L * 0.03);
  // body
  cairo_move_to(cr, -L * 0.4, -r);
  cairo_line_to(cr, L * 0.2, -r);
  cairo_curve_to(cr, L * 0.36, -r, L * 0.5, -r * 0.3, L * 0.5, 0);
  cairo_curve_to(cr, L * 0.5, r * 0.3, L * 0.36, r, L * 0.2, r);
  cairo_line_to(cr, -L * 0.4, r);
  cairo_close_path(cr);
  fillStroke(cr, rgb(235, 235, 245), rgb(70, 70, 90), L * 0.03);
  // The red nose is painted over the finished body and follows its tip, so it needs no outline of
  // its own.
  cairo_move_to(cr, L * 0.28, -r * 0.88);
  cairo_curve_to(cr, L * 0.4, -r * 0.7, L * 0.5, -r * 0.3, L * 0.5, 0);
  cairo_curve_to(cr, L * 0.5, r * 0.3, L * 0.4, r * 0.7, L * 0.28, r * 0.88);
  cairo_close_path(cr);
  setColor(cr, rgb(220, 40, 40));
  cairo_fill(cr);
  cairo_arc(cr, L * 0.05, 0, r * 0.45, 0, 2 * M_PI);
  fillStroke(cr, rgb(110, 200, 255), rgb(70, 70, 90), L * 0.025);
  cairo_restore(cr);
}

void iconHat(cairo_t* cr, double cx, double cy, double s) {
  roundedRect(cr, cx - s * 0.22, cy - s * 0.35, s * 0.44, s * 0.5, s * 0.04);
  fillStroke(cr, rgb(50, 50, 60), rgb(10, 10, 20), s * 0.04);
  cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.02, s * 0.44, s * 0.08);
  setColor(cr, rgb(220, 40, 40));
  cairo_fill(cr);
  // The brim comes last because it starts 0.02 s above the bottom of the crown and hides that
  // edge.
  roundedRect(cr, cx - s * 0.4, cy + s * 0.13, s * 0.8, s * 0.1, s * 0.05);
  fillStroke(cr, rgb(50, 50, 60), rgb(10, 10, 20), s * 0.04);
}

void iconGlasses(cairo_t* cr, double cx, double cy, double s) {
  for (int i = -1; i <= 1; i += 2) {
    roundedRect(cr, cx + i * s * 0.2 - s * 0.17, cy - s * 0.12, s * 0.34, s * 0.24, s * 0.1);
    fillStroke(cr, rgb(30, 30, 40), rgb(0, 0, 0), s * 0.05);
  }
  setColor(cr, rgb(0, 0, 0));
  cairo_set_line_width(cr, s * 0.05);
  // The lenses' inner edges are 0.03 s from the centre, so a bridge reaching 0.04 s touches both.
  cairo_move_to(cr, cx - s * 0.04, cy - s * 0.06);
  cairo_line_to(cr, cx + s * 0.04, cy - s * 0.06);
  cairo_stroke(cr);
  for (int i = -1; i <= 1; i += 2) {
    // Multiplying by i mirrors the glints, which slant down towards the nose. They reuse the line
    // width set for the bridge.
    cairo_move_to(cr, cx + i * s * 0.26, cy - s * 0.09);
    cairo_line_to(cr, cx + i * s * 0.16, cy - s * 0.02);
    setColor(cr, {1, 1, 1, 0.6});
    cairo_stroke(cr);
  }
}

void iconFlag(cairo_t* cr, double cx, double cy, double s) {
  setColor(cr, rgb(90, 60, 30));
  cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.4, s * 0.06, s * 0.8);
  cairo_fill(cr);
  // The cloth begins at -0.24 s, exactly the pole's right edge (-0.3 + 0.06), so moving or
  // widening the pole means moving this point as well.
  cairo_move_to(cr, cx - s * 0.24, cy - s * 0.38);
  cairo_curve_to(cr, cx, cy - s * 0.45, cx + s * 0.1, cy - s * 0.3, cx + s * 0.36, cy - s * 0.36);
  cairo_line_to(cr, cx + s * 0.36, cy + s * 0.02);
  cairo_curve_to(cr, cx + s * 0.1, cy + s * 0.08, cx, cy - s * 0.06, cx - s * 0.24, cy);
  cairo_close_path(cr);
  fillStroke(cr, rgb(230, 50, 50), rgb(120, 20, 20), s * 0.04);
  starPath(cr, cx + s * 0.06, cy - s * 0.18, s * 0.1, s * 0.045, 5, 0);
  setColor(cr, rgb(255, 240, 120));
  cairo_fill(cr);
}

void iconShirt(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.14, cy - s * 0.34);
  cairo_line_to(cr, cx - s * 0.4, cy - s * 0.2);
  cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
  cairo_line_to(cr, cx - s * 0.22, cy - s * 0.08);
  cairo_line_to(cr, cx - s * 0.22, cy + s * 0.36);
  cairo_line_to(cr, cx + s * 0.22, cy + s * 0.36);
  cairo_line_to(cr, cx + s * 0.22, cy - s * 0.08);
  cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.4, cy - s * 0.2);
  cairo_line_to(cr, cx + s * 0.14, cy - s * 0.34);
  // The outline runs down the left side and up the right with mirrored x values. This last curve
  // closes it along the neckline, dipping about 0.075 s below the shoulders.
  cairo_curve_to(cr, cx + s * 0.08, cy - s * 0.24, cx - s * 0.08, cy - s * 0.24, cx - s * 0.14, cy - s * 0.34);
  cairo_close_path(cr);
  fillStroke(cr, rgb(60, 140, 230), rgb(20, 50, 100), s * 0.04);
}

void iconFace(cairo_t* cr, double cx, double cy, double s) {
  cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * M_PI);
  fillStroke(cr, rgb(255, 150, 40), rgb(120, 60, 10), s * 0.05);
  for (int i = 0; i < 2; ++i) {
    // The eyes are shifted right of the centre and the pupils a further 0.02 s, so the face looks
    // to the right.
    cairo_arc(cr, cx + s * (0.02 + i * 0.16), cy - s * 0.06, s * 0.08, 0, 2 * M_PI);
    setColor(cr, rgb(255, 255, 255));
    cairo_fill(cr);
    cairo_arc(cr, cx + s * (0.04 + i * 0.16), cy - s * 0.05, s * 0.04, 0, 2 * M_PI);
    setColor(cr, rgb(20, 20, 20));
    cairo_fill(cr);
  }
  // With y down, angles between 0 and pi trace the lower half of a circle, which makes a smile;
  // trimming 0.2 at both ends shortens it.
  cairo_arc(cr, cx + s * 0.12, cy + s * 0.12, s * 0.1, 0.2, M_PI - 0.2);
  setColor(cr, rgb(90, 30, 10));
  cairo_set_line_width(cr, s * 0.04);
  cairo_stroke(cr);
}

void iconMagnet(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.22);
  cairo_arc_negative(cr, cx, cy - s * 0.02, s * 0.24, 0, M_PI);
  setColor(cr, rgb(220, 40, 40));
  cairo_stroke(cr);
  setColor(cr, rgb(220, 40, 40));
  cairo_rectangle(cr, cx - s * 0.35, cy - s * 0.3, s * 0.22, s * 0.28);
  cairo_rectangle(cr, cx + s * 0.13, cy - s * 0.3, s * 0.22, s * 0.28);
  cairo_fill(cr);
  // The pale tips reach 0.02 s into the red bars and are painted after them, so no seam shows.
  setColor(cr, rgb(230, 230, 240));
  cairo_rectangle(cr, cx - s * 0.35, cy - s * 0.4, s * 0.22, s * 0.12);
  cairo_rectangle(cr, cx + s * 0.13, cy - s * 0.4, s * 0.22, s * 0.12);
  cairo_fill(cr);
}

void iconCoins(cairo_t* cr, double cx, double cy, double s) {
  goldCoin(cr, cx - s * 0.14, cy + s * 0.08, s * 0.26);
  // Drawn second, this coin overlaps the lower left one and appears in front.
  goldCoin(cr, cx + s * 0.14, cy - s * 0.08, s * 0.26);
}

void iconWings(cairo_t* cr, double cx, double cy, double s) {
  for (int i = 0; i < 3; ++i) {
    // The three feathers share a root, and i lifts their tips from 0.1 s to 0.22 s and 0.34 s
    // above the centre. They are filled and outlined together after the loop.
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.1);
    cairo_curve_to(cr, cx - s * 0.2, cy - s * (0.1 + i * 0.1), cx - s * 0.35, cy - s * (0.2 + i * 0.08), cx - s * 0.42,
                   cy - s * (0.1 + i * 0.12));
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.2);
    cairo_close_path(cr);
  }
  fillStroke(cr, rgb(255, 255, 255), rgb(60, 90, 140), s * 0.03);
  // The arrow reaches 0.6 s to the right while the feathers reach 0.42 s to the left, so the icon
  // is not centred on cx.
  cairo_move_to(cr, cx + s * 0.35, cy - s * 0.35);
  cairo_line_to(cr, cx + s * 0.1, cy - s * 0.05);
  cairo_line_to(cr, cx + s * 0.22, cy - s * 0.05);
  cairo_line_to(cr, cx + s * 0.22, cy + s * 0.35);
  cairo_line_to(cr, cx + s * 0.48, cy + s * 0.35);
  cairo_line_to(cr, cx + s * 0.48, cy - s * 0.05);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.05);
  cairo_close_path(cr);
  fillStroke(cr, rgb(80, 200, 80), rgb(20, 80, 20), s * 0.03);
}

void iconSpeed(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx + s * 0.08, cy - s * 0.42);
  cairo_line_to(cr, cx - s * 0.22, cy + s * 0.05);
  cairo_line_to(cr, cx - s * 0.02, cy + s * 0.05);
  cairo_line_to(cr, cx - s * 0.1, cy + s * 0.42);
  cairo_line_to(cr, cx + s * 0.24, cy - s * 0.08);
  cairo_line_to(cr, cx + s * 0.04, cy - s * 0.08);
  cairo_close_path(cr);
  fillStroke(cr, rgb(255, 210, 40), rgb(150, 80, 0), s * 0.04);
}

void padlock(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.12);
  // With y down, pi to 2 pi passes over the top. Both legs run down to cy, below the body's upper
  // edge at -0.04 s, so the body drawn next hides their ends.
  cairo_arc(cr, cx, cy - s * 0.12, s * 0.2, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + s * 0.2, cy);
  cairo_move_to(cr, cx - s * 0.2, cy);
  cairo_line_to(cr, cx - s * 0.2, cy - s * 0.12);
  setColor(cr, rgb(150, 150, 165));
  cairo_stroke(cr);
  roundedRect(cr, cx - s * 0.32, cy - s * 0.04, s * 0.64, s * 0.48, s * 0.08);
  fillStroke(cr, rgb(245, 190, 40), rgb(120, 80, 10), s * 0.05);
  // The round hole and the slot beneath it overlap and are filled together as one keyhole.
  cairo_arc(cr, cx, cy + s * 0.14, s * 0.07, 0, 2 * M_PI);
  cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.14, s * 0.06, s * 0.14);
  setColor(cr, rgb(90, 60, 10));
  cairo_fill(cr);
}

}  // namespace art
