/*
 * Paints the scenery of the game's worlds with cairo, choosing shapes by the theme's world number
 * and colours from a fixed table. paintScene() stacks sky, motifs, horizon and foreground hills
 * back to front and hands one random generator through them, so adding or moving a random draw
 * shifts what is placed after it. Motifs and horizon are built to join up at the picture's sides,
 * by drawing copies one width apart and by using ridges that repeat.
 */
#include "WorldTheme.h"

#include <cmath>
#include <vector>

namespace art {

namespace {

// worldTheme() finds a row by its place, while the painters switch on the number in its first
// field, so row n must carry number n.
const WorldTheme kThemes[6] = {
    {1, "snow", "Snow Everywhere", "worldSnow", rgb(70, 130, 200), rgb(150, 200, 240), rgb(225, 242, 255),
     rgb(150, 180, 215), rgb(235, 245, 255), rgb(255, 255, 255), rgb(190, 222, 248), rgb(60, 140, 220)},
    {2, "desert", "Desert Wind", "worldDesert Wind", rgb(235, 130, 50), rgb(250, 190, 100), rgb(255, 232, 170),
     rgb(205, 140, 80), rgb(240, 190, 120), rgb(255, 250, 240), rgb(236, 214, 176), rgb(225, 140, 40)},
    {3, "city", "The Big City", "worldBigCity", rgb(40, 50, 90), rgb(110, 120, 160), rgb(230, 180, 150),
     rgb(60, 66, 90), rgb(100, 108, 135), rgb(170, 172, 180), rgb(120, 122, 132), rgb(90, 100, 130)},
    {4, "qv", "Martian Quimbles", "worldQuimbles", rgb(90, 20, 30), rgb(200, 70, 40), rgb(250, 160, 90),
     rgb(150, 50, 30), rgb(205, 95, 55), rgb(235, 120, 70), rgb(200, 80, 50), rgb(210, 70, 40)},
    {5, "magical", "Magical Park", "worldMagical", rgb(70, 30, 120), rgb(170, 90, 200), rgb(255, 190, 230),
     rgb(120, 60, 150), rgb(200, 120, 200), rgb(240, 160, 230), rgb(190, 120, 230), rgb(170, 70, 200)},
    {6, "under", "Under the sea", "worldUnder", rgb(10, 40, 100), rgb(20, 100, 170), rgb(60, 170, 200),
     rgb(15, 80, 110), rgb(40, 130, 150), rgb(240, 225, 170), rgb(120, 200, 190), rgb(20, 120, 190)},
};

// Sums of whole-period sines so that a ridge repeats exactly every w units.
double ridge(double x, double w, double seed, int k1, int k2, int k3) {
  double u = 2 * M_PI * x / w;
  // The weights add up to 1, so the result stays within -1 to 1. The k values must be whole
  // numbers for the ends to meet, and the different seed factors shift the three waves apart.
  return 0.5 * std::sin(k1 * u + seed) + 0.3 * std::sin(k2 * u + seed * 1.7) + 0.2 * std::sin(k3 * u + seed * 2.3);
}

// Leaves a closed path for the caller to fill or clip with. The ridge is mapped to 0 to 1, so the
// crest stays between baseY - height and baseY: 60 to 100 for a base of 100 and a height of 40. As
// y points down, bottom is normally the larger number.
void ridgePath(cairo_t* cr, double w, double baseY, double height, double seed, int k1, int k2, int k3, double bottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, bottom);
  for (int i = 0; i <= 200; ++i) {
    double x = w * i / 200.0;
    cairo_line_to(cr, x, baseY - height * (0.5 + 0.5 * ridge(x, w, seed, k1, k2, k3)));
  }
  cairo_line_to(cr, w, bottom);
  cairo_close_path(cr);
}

// Draws fn at x, x - w and x + w so that scenery wraps round the picture's sides.
template <class Fn>
void wrapped(double x, double w, Fn fn) {
  // With w = 100, a tree at 95 that is 10 wide each side is also drawn at -5, which supplies the
  // part cut off on the right. As fn runs three times, random values must be picked before the
  // call, or the copies would differ.
  fn(x - w);
  fn(x);
  fn(x + w);
}

// Stacks three overlapping tiers, each lower and wider. For a height of 100 they start 100, 75 and
// 50 above the base with half widths of 28, 38 and 48, and the last ends 8 above the base.
void pine(cairo_t* cr, double x, double base, double hgt, Color c, Color snow) {
  for (int i = 0; i < 3; ++i) {
    double top = base - hgt + i * hgt * 0.25, wid = hgt * (0.28 + i * 0.1);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + wid, top + hgt * 0.42);
    cairo_line_to(cr, x - wid, top + hgt * 0.42);
    cairo_close_path(cr);
  }
  setColor(cr, c);
  // One fill for all three tiers: they run in the same direction, so their overlaps stay solid
  // under cairo's default winding rule.
  cairo_fill(cr);
  cairo_move_to(cr, x, base - hgt);
  // At a fifth of the height down, the top tier is 0.133 of hgt wide each side, so the snow cap's
  // 0.12 stays inside it.
  cairo_line_to(cr, x + hgt * 0.12, base - hgt * 0.8);
  cairo_line_to(cr, x - hgt * 0.12, base - hgt * 0.8);
  cairo_close_path(cr);
  setColor(cr, snow);
  cairo_fill(cr);
}

// Each arm is an upright rounded bar plus a flat bar that reaches into the trunk. The left joint
// ends at -0.4 wid, past the trunk's side at -0.5, so no gap shows.
void cactus(cairo_t* cr, double x, double base, double hgt, Color c) {
  double wid = hgt * 0.2;
  setColor(cr, c);
  roundedRect(cr, x - wid / 2, base - hgt, wid, hgt, wid / 2);
  cairo_fill(cr);
  roundedRect(cr, x - wid * 1.6, base - hgt * 0.7, wid * 0.7, hgt * 0.35, wid * 0.35);
  cairo_fill(cr);
  cairo_rectangle(cr, x - wid * 1.6, base - hgt * 0.45, wid * 1.2, wid * 0.6);
  cairo_fill(cr);
  roundedRect(cr, x + wid * 0.9, base - hgt * 0.85, wid * 0.7, hgt * 0.4, wid * 0.35);
  cairo_fill(cr);
  cairo_rectangle(cr, x + wid * 0.3, base - hgt * 0.55, wid * 1.3, wid * 0.6);
  cairo_fill(cr);
}

void lollipopTree(cairo_t* cr, double x, double base, double hgt, Color trunk, Color crown) {
  setColor(cr, trunk);
  cairo_rectangle(cr, x - hgt * 0.05, base - hgt * 0.6, hgt * 0.1, hgt * 0.6);
  cairo_fill(cr);
  // The crown spans 0.4 to 1.0 of the height, so it covers the top of the trunk, which ends at
  // 0.6.
  cairo_arc(cr, x, base - hgt * 0.7, hgt * 0.3, 0, 2 * M_PI);
  setColor(cr, crown);
  cairo_fill(cr);
  cairo_arc(cr, x - hgt * 0.08, base - hgt * 0.78, hgt * 0.11, 0, 2 * M_PI);
  setColor(cr, lighter(crown, 0.4));
  cairo_fill(cr);
}

// The two control points lean opposite ways, which gives the stem its S shape; a negative sway
// mirrors it. The round cap and line width stay set on cr afterwards.
void seaweed(cairo_t* cr, double x, double base, double hgt, Color c, double sway) {
  setColor(cr, c);
  cairo_set_line_width(cr, hgt * 0.08);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x, base);
  cairo_curve_to(cr, x + sway, base - hgt * 0.35, x - sway, base - hgt * 0.65, x + sway * 0.5, base - hgt);
  cairo_stroke(cr);
}

}  // namespace

const WorldTheme& worldTheme(int world) {
  // Numbers outside 1 to 6 fall back to the first world, which keeps the index below within 0 to
  // 5.
  if (world < 1 || world > 6) world = 1;
  return kThemes[world - 1];
}

void paintGradient(cairo_t* cr, double w, double y, double h, Color a, Color b) { fillVertical(cr, 0, y, w, h, a, b); }

// Paints back to front: a far ridge, then nearer ground and scenery, filled down to baseY +
// height. Each world takes a different number of random values, so the generator's state
// afterwards depends on the world.
void paintHorizon(cairo_t* cr, const WorldTheme& t, double w, double baseY, double height, Rng& rng) {
  double seed = rng.range(0, 6.28);
  double bottom = baseY + height;  // everything below is filled too
  switch (t.world) {
    case 1: {  // snowy mountains, then a line of pines
      ridgePath(cr, w, baseY - height * 0.1, height, seed, 3, 5, 8, bottom);
      setColor(cr, t.far);
      cairo_fill(cr);
      ridgePath(cr, w, baseY - height * 0.1, height, seed, 3, 5, 8, bottom);
      cairo_save(cr);
      cairo_clip(cr);
      setColor(cr, t.farLight);
      ridgePath(cr, w, baseY - height * 0.1 - height * 0.02, height, seed, 3, 5, 8, baseY - height * 0.55);
      cairo_fill(cr);
      // Drops the clip, which would otherwise cut the near ridge and the pines to the mountains'
      // outline.
      cairo_restore(cr);
      ridgePath(cr, w, baseY + height * 0.25, height * 0.35, seed + 1, 2, 4, 7, bottom);
      setColor(cr, lighter(t.far, 0.55));
      cairo_fill(cr);
      for (int i = 0; i < 10; ++i) {
        // One pine per tenth of the width, moved by at most 0.6 of a slot, so neighbours stay at
        // least 0.4 apart: 19.2 units when w is 480.
        double x = (i + rng.range(0, 0.6)) * w / 10, hg = height * rng.range(0.25, 0.4);
        wrapped(x, w,
                [&](double px) { pine(cr, px, baseY + height * 0.3, hg, rgb(50, 100, 110), rgb(245, 250, 255)); });
      }
      break;
    }
    case 2: {  // dunes and cacti
      ridgePath(cr, w, baseY, height * 0.7, seed, 2, 3, 5, bottom);
      setColor(cr, t.far);
      cairo_fill(cr);
      ridgePath(cr, w, baseY + height * 0.3, height * 0.5, seed + 2, 1, 3, 4, bottom);
      setColor(cr, t.farLight);
      cairo_fill(cr);
      for (int i = 0; i < 5; ++i) {
        double x = (i + rng.range(0.1, 0.7)) * w / 5, hg = height * rng.range(0.3, 0.5);
        // The near dune's crest lies between 0.2 of height above baseY and 0.3 below it, so a foot
        // at 0.4 below stands in sand.
        wrapped(x, w, [&](double px) { cactus(cr, px, baseY + height * 0.4, hg, rgb(70, 130, 60)); });
      }
      break;
    }
    case 3: {  // a skyline with lit windows, wrapping round the sides
      // The first layer is the tall, dark back row without windows; the second is lower, lighter
      // and lit.
      for (int layer = 0; layer < 2; ++layer) {
        Color c = layer == 0 ? t.far : t.farLight;
        std::vector<double> widths;
        double total = 0;
        // Raw widths are summed first and then scaled to shares of w, so the row is exactly one
        // picture wide and its copies meet. With a total of 25.6, a raw width of 1.6 becomes w /
        // 16.
        for (int i = 0; i < 16; ++i) total += widths.emplace_back(rng.range(1.0, 2.2));
        double x = rng.range(0, w * 0.05);
        for (double share : widths) {
          double bw = share / total * w;
          double bh = height * rng.range(0.35, 1.0) * (layer == 0 ? 1.0 : 0.6);
          double top = baseY + height * 0.3 - bh;
          std::vector<std::pair<double, double>> lit;
          // The minimum of 2 keeps windows visible in small pictures and the loop steps below
          // above zero.
          double cell = std::max(2.0, w * 0.012);
          if (layer == 1)
            for (double wy = top + cell; wy < baseY + height * 0.2; wy += cell * 1.8)
              for (double wx = cell * 0.6; wx < bw - cell * 1.2; wx += cell * 1.6)
                if (rng.uniform() < 0.55) lit.emplace_back(wx, wy);
          wrapped(x, w, [&](double px) {
            setColor(cr, c);
            // Half a percent of w is left free, which shows as a narrow gap between neighbours.
            cairo_rectangle(cr, px, top, bw - w * 0.005, bottom - top);
            cairo_fill(cr);
            setColor(cr, rgb(255, 225, 130, 0.9));
            for (auto [wx, wy] : lit) cairo_rectangle(cr, px + wx, wy, cell * 0.8, cell);
            cairo_fill(cr);
          });
          x += bw;
        }
      }
      break;
    }
    case 4: {  // red mountains with craters
      ridgePath(cr, w, baseY, height, seed, 2, 5, 9, bottom);
      setColor(cr, t.far);
      cairo_fill(cr);
      ridgePath(cr, w, baseY + height * 0.3, height * 0.45, seed + 3, 3, 4, 6, bottom);
      setColor(cr, t.farLight);
      cairo_fill(cr);
      for (int i = 0; i < 7; ++i) {
        double x = rng.range(0, w), y = baseY + height * rng.range(0.35, 0.6), r = height * rng.range(0.05, 0.1);
        wrapped(x, w, [&](double px) {
          cairo_save(cr);
          cairo_translate(cr, px, y);
          // Squashing y turns the circles into flat ellipses. The inner one is 0.8 as large and
          // sits 0.2 r lower, so both touch at the bottom and a dark crescent remains at the top,
          // like a shaded rim.
          cairo_scale(cr, 1, 0.4);
          cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
          setColor(cr, darker(t.farLight, 0.3));
          cairo_fill(cr);
          cairo_arc(cr, 0, r * 0.2, r * 0.8, 0, 2 * M_PI);
          setColor(cr, darker(t.farLight, 0.12));
          cairo_fill(cr);
          cairo_restore(cr);
        });
      }
      break;
    }
    case 5: {  // soft hills and lollipop trees
      ridgePath(cr, w, baseY, height * 0.6, seed, 2, 3, 6, bottom);
      setColor(cr, t.far);
      cairo_fill(cr);
      Color crowns[3] = {rgb(255, 120, 200), rgb(140, 230, 160), rgb(255, 220, 110)};
      for (int i = 0; i < 9; ++i) {
        double x = (i + rng.range(0, 0.7)) * w / 9, hg = height * rng.range(0.5, 0.8);
        // Picked outside the lambda, so that a tree cut by the picture's side has the same crown
        // on both halves.
        Color crown = crowns[rng.below(3)];
        wrapped(x, w, [&](double px) { lollipopTree(cr, px, baseY + height * 0.35, hg, rgb(110, 60, 90), crown); });
      }
      // Painted after the trees, so where the near hill rises above their feet it hides them.
      ridgePath(cr, w, baseY + height * 0.45, height * 0.3, seed + 1, 1, 2, 5, bottom);
      setColor(cr, t.farLight);
      cairo_fill(cr);
      break;
    }
    default: {  // rocks, coral and seaweed
      ridgePath(cr, w, baseY + height * 0.1, height * 0.6, seed, 3, 5, 7, bottom);
      setColor(cr, t.far);
      cairo_fill(cr);
      for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, w), hg = height * rng.range(0.4, 0.9), sway = hg * rng.range(-0.2, 0.2);
        Color c = rng.uniform() < 0.5 ? rgb(40, 150, 90) : rgb(30, 120, 100);
        wrapped(x, w, [&](double px) { seaweed(cr, px, baseY + height * 0.45, hg, c, sway); });
      }
      // Its crest stays above the seaweed's feet, at most 0.4 of height below baseY against their
      // 0.45, so the roots are hidden.
      ridgePath(cr, w, baseY + height * 0.4, height * 0.3, seed + 2, 2, 3, 8, bottom);
      setColor(cr, t.farLight);
      cairo_fill(cr);
      break;
    }
  }
}

// Scatters clouds, stars, rays or bubbles over the band from y to y + h, depending on the world.
// Positions and sizes come from rng before each wrapped() call.
void paintSkyMotifs(cairo_t* cr, const WorldTheme& t, double w, double y, double h, Rng& rng) {
  switch (t.world) {
    case 1:
      for (int i = 0; i < 5; ++i) {
        double x = rng.range(0, w), cy = y + rng.range(0.15, 0.85) * h, cw = w * rng.range(0.12, 0.22);
        wrapped(x, w, [&](double px) { cloud(cr, px, cy, cw, {1, 1, 1, 0.85}); });
      }
      for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, w), cy = y + rng.range(0, h), r = w * rng.range(0.006, 0.014);
        wrapped(x, w, [&](double px) { snowflake(cr, px, cy, r, {1, 1, 1, 0.8}, std::max(0.5, r * 0.18)); });
      }
      break;
    case 2:
    case 3:
      for (int i = 0; i < 4; ++i) {
        double x = rng.range(0, w), cy = y + rng.range(0.2, 0.8) * h, cw = w * rng.range(0.14, 0.24);
        // Two worlds share the clouds: warm white for the desert, greyer and thinner for the city,
        // which then gets stars in the upper 60% of the band.
        Color c = t.world == 2 ? Color{1, 0.97, 0.9, 0.8} : Color{0.85, 0.85, 0.92, 0.45};
        wrapped(x, w, [&](double px) { cloud(cr, px, cy, cw, c); });
      }
      if (t.world == 3)
        for (int i = 0; i < 30; ++i) {
          double x = rng.range(0, w), cy = y + rng.range(0, h * 0.6), r = w * 0.002 + rng.range(0, w * 0.002);
          wrapped(x, w, [&](double px) {
            cairo_arc(cr, px, cy, r, 0, 2 * M_PI);
            setColor(cr, {1, 1, 0.9, 0.8});
            cairo_fill(cr);
          });
        }
      break;
    case 4:
    case 5:
      for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), cy = y + rng.range(0, h), r = w * rng.range(0.003, 0.012);
        Color c = t.world == 5 ? (i % 2 ? rgb(255, 240, 150) : rgb(255, 255, 255)) : rgb(255, 230, 210, 0.9);
        wrapped(x, w, [&](double px) {
          starPath(cr, px, cy, r, r * 0.45, t.world == 5 ? 5 : 4, 0);
          setColor(cr, c);
          cairo_fill(cr);
        });
      }
      if (t.world == 4) {  // a pale moon of the red planet
        // A fixed place that takes nothing from rng. Coming after the stars, the moon covers those
        // behind it.
        double x = w * 0.7, cy = y + h * 0.4, r = w * 0.06;
        wrapped(x, w, [&](double px) {
          cairo_arc(cr, px, cy, r, 0, 2 * M_PI);
          setColor(cr, rgb(240, 200, 170));
          cairo_fill(cr);
          cairo_arc(cr, px + r * 0.3, cy - r * 0.2, r * 0.25, 0, 2 * M_PI);
          setColor(cr, rgb(215, 170, 140));
          cairo_fill(cr);
        });
      }
      break;
    default:
      for (int i = 0; i < 6; ++i) {  // light rays from the surface
        double x = rng.range(0, w), bw = w * rng.range(0.03, 0.07);
        wrapped(x, w, [&](double px) {
          cairo_move_to(cr, px, y);
          cairo_line_to(cr, px + bw, y);
          // The ray leans right and widens from bw at the top to 1.3 bw at the bottom. At 7%
          // white, crossing rays add up to brighter patches.
          cairo_line_to(cr, px + bw * 2.5, y + h);
          cairo_line_to(cr, px + bw * 1.2, y + h);
          cairo_close_path(cr);
          setColor(cr, {1, 1, 1, 0.07});
          cairo_fill(cr);
        });
      }
      for (int i = 0; i < 45; ++i) {
        double x = rng.range(0, w), cy = y + rng.range(0, h), r = w * rng.range(0.004, 0.014);
        wrapped(x, w, [&](double px) {
          cairo_arc(cr, px, cy, r, 0, 2 * M_PI);
          setColor(cr, {0.8, 0.95, 1, 0.55});
          // The lower limit keeps the outlines of the smallest bubbles from fading away.
          cairo_set_line_width(cr, std::max(0.5, r * 0.25));
          cairo_stroke(cr);
          cairo_arc(cr, px - r * 0.35, cy - r * 0.35, r * 0.25, 0, 2 * M_PI);
          setColor(cr, {1, 1, 1, 0.7});
          cairo_fill(cr);
        });
      }
      break;
  }
}

void paintHillPattern(cairo_t* cr, const WorldTheme& t, double size) {
  // Diagonal stripes whose period divides the size tile sideways; the
  // motifs are symmetric so the picture reads the same either way up.
  setColor(cr, t.hillA);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_fill(cr);
  double period = size / 8;
  setColor(cr, t.hillB);
  // Each stripe moves sideways by exactly size on its way down, which is eight periods, so
  // opposite edges match. Stripes -8 to 7 touch the square; the others fall outside and do no
  // harm.
  for (int i = -10; i < 20; ++i) {
    double x0 = i * period;
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x0 + period * 0.5, 0);
    cairo_line_to(cr, x0 + period * 0.5 + size, size);
    cairo_line_to(cr, x0 + size, size);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  // Seeded from the world's tag and not from the scene's generator, so a world's pattern does not
  // depend on what was painted before.
  Rng rng(std::string("hill-") + t.tag);
  for (int i = 0; i < 40; ++i) {
    // wrapped() repeats sideways only, so y keeps 4% away from the top and bottom. The largest
    // motif, world 4's crater, has a radius of 0.02 x 1.5 = 3% of size and is not cut there.
    double x = rng.range(0, size), y = rng.range(size * 0.04, size * 0.96), r = size * rng.range(0.008, 0.02);
    wrapped(x, size, [&](double px) {
      switch (t.world) {
        case 1: snowflake(cr, px, y, r * 1.4, {1, 1, 1, 0.9}, r * 0.25); break;
        case 4:
          cairo_arc(cr, px, y, r * 1.5, 0, 2 * M_PI);
          setColor(cr, darker(t.hillB, 0.2));
          cairo_fill(cr);
          cairo_arc(cr, px, y, r * 1.1, 0, 2 * M_PI);
          setColor(cr, darker(t.hillA, 0.08));
          cairo_fill(cr);
          break;
        case 5:
          starPath(cr, px, y, r * 1.4, r * 0.6, 5, 0);
          setColor(cr, rgb(255, 245, 200, 0.9));
          cairo_fill(cr);
          break;
        case 6:
          cairo_arc(cr, px, y, r, 0, 2 * M_PI);
          setColor(cr, {1, 1, 1, 0.6});
          cairo_set_line_width(cr, r * 0.3);
          cairo_stroke(cr);
          break;
        default:
          cairo_arc(cr, px, y, r * 0.8, 0, 2 * M_PI);
          setColor(cr, darker(t.hillB, 0.15));
          cairo_fill(cr);
          break;
      }
    });
  }
}

// Builds the hill outline, fills it with a repeated tile of the hill pattern and strokes its edge.
// The weights 0.7 and 0.3 keep the crest within amplitude of baseY. With 1.5 and 3.1 waves across
// the width, the two ends need not meet.
void paintForegroundHills(cairo_t* cr, const WorldTheme& t, double w, double h, double baseY, double amplitude,
                          double phase) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= 120; ++i) {
    double x = w * i / 120.0;
    double u = 2 * M_PI * x / w;
    cairo_line_to(cr, x, baseY - amplitude * (std::sin(u * 1.5 + phase) * 0.7 + std::sin(u * 3.1 + phase * 2) * 0.3));
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  // fill with the hill picture itself, tinted as the game tints it
  double tile = std::max(64.0, h * 0.8);
  // The tile is 0.8 of the picture's height, cut to whole pixels: 256 for a height of 320, 614 for
  // 768.
  cairo_surface_t* pat = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(tile),
                                                    static_cast<int>(tile));
  cairo_t* pc = cairo_create(pat);
  // Lets the pattern be drawn as 512 units square whatever the tile's pixel size.
  cairo_scale(pc, tile / 512.0, tile / 512.0);
  paintHillPattern(pc, t, 512);
  if (t.world == 2) {
    // Multiplying by the sand colour darkens the pixels already in the tile; a plain paint would
    // replace them. The operator is set on the tile's own context, so it ends with that.
    cairo_set_operator(pc, CAIRO_OPERATOR_MULTIPLY);
    setColor(pc, rgb(238, 207, 161));
    cairo_paint(pc);
  }
  cairo_destroy(pc);
  // Saving does not touch the path in cairo, so the outline built above is still there to fill.
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(pat);
  // The tile is narrower than the picture, and without repeating, the hills beyond its edge would
  // stay unpainted.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  setColor(cr, {0, 0, 0, 0.5});
  cairo_set_line_width(cr, std::max(1.0, h * 0.008));
  cairo_stroke(cr);
  cairo_restore(cr);
  // Releases this function's own references; the restore above has already put back the caller's
  // source.
  cairo_pattern_destroy(p);
  cairo_surface_destroy(pat);
  cairo_path_destroy(path);
}

void paintScene(cairo_t* cr, const WorldTheme& t, double w, double h, uint64_t seed) {
  Rng rng(seed);
  paintGradient(cr, w, 0, h * 0.75, t.skyTop, t.skyHorizon);
  setColor(cr, t.skyHorizon);
  // Starts 1% of the height above the end of the gradient and has its last colour, so no seam
  // shows between them.
  cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
  cairo_fill(cr);
  paintSkyMotifs(cr, t, w, 0, h * 0.5, rng);
  // The horizon is filled down to 0.62 + 0.25 = 0.87 of the height. The foreground crest lies at
  // 0.8 plus or minus 0.07, so its lowest dip just reaches that edge and hides it.
  paintHorizon(cr, t, w, h * 0.62, h * 0.25, rng);
  // The phase is drawn last, so it depends on how many values the sky and horizon used.
  paintForegroundHills(cr, t, w, h, h * 0.8, h * 0.07, rng.range(0, 6));
}

}  // namespace art
