// Pictures of the store: its frame and side panels, the avatar preview box,
// the upgrade bars and labels, the rocket-pack boxes and the coin icons.
#include <cmath>
#include <string>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "Icons.h"
#include "RecipeBook.h"
#include "WorldTheme.h"

namespace art {

namespace {

const Color kCream = rgb(255, 248, 225), kWood = rgb(150, 95, 50), kInk = rgb(60, 35, 20);

void both(RecipeBook& b, const std::string& stem, double w, double h, double padScale, const DrawFn& fn) {
  b.add(stem + ".png", w, h, kPhone, fn);
  b.add(stem + "-iPad.png", w, h, padScale, fn);
}

void storeBackground(cairo_t* cr, double w, double h) {
  fillVertical(cr, 0, 0, w, h, rgb(120, 70, 170), rgb(60, 140, 220));
  Rng rng(0x5703e);
  for (int i = 0; i < 26; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h), r = h * rng.range(0.01, 0.03);
    starPath(cr, x, y, r, r * 0.45, 5, rng.range(0, 1));
    setColor(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
  }
  for (int i = 0; i < 8; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h);
    goldCoin(cr, x, y, h * 0.025);
  }
}

// The content panel right of the tabs, laid out in fractions of the screen.
void storeBox(cairo_t* cr, double w, double h) {
  double x = w * 0.254, y = h * 0.025, bw = w * 0.73, bh = h * 0.95;
  roundedRect(cr, x + 2, y + 3, bw, bh, h * 0.04);
  setColor(cr, {0, 0, 0, 0.25});
  cairo_fill(cr);
  roundedRect(cr, x, y, bw, bh, h * 0.04);
  setColor(cr, withAlpha(kCream, 0.93));
  cairo_fill_preserve(cr);
  setColor(cr, kWood);
  cairo_set_line_width(cr, h * 0.012);
  cairo_stroke(cr);
}

// The left column: the wallet slot on top and the selected tab's backing.
void sidePanel(cairo_t* cr, double w, double h, int selected, const double tabTop[3], double tabX, double tabW,
               double tabH) {
  roundedRect(cr, 0, 0, w * 0.92, h, w * 0.1);
  setColor(cr, rgb(70, 40, 110, 0.8));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(255, 255, 255, 0.7));
  cairo_set_line_width(cr, w * 0.02);
  cairo_stroke(cr);
  roundedRect(cr, w * 0.05, w * 0.05, w * 0.82, tabTop[0] - w * 0.12, w * 0.08);
  setColor(cr, rgb(30, 15, 50, 0.7));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    bool on = i == selected;
    roundedRect(cr, tabX - w * 0.05, tabTop[i] - w * 0.04, on ? w * 1.0 - (tabX - w * 0.05) : tabW + w * 0.1,
                tabH + w * 0.08, w * 0.08);
    setColor(cr, on ? withAlpha(kCream, 0.95) : Color{1, 1, 1, 0.15});
    cairo_fill(cr);
  }
}

void previewBox(cairo_t* cr, double w, double h) {
  roundedRect(cr, 2, 2, w - 4, h - 4, w * 0.08);
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, w * 0.05, w / 2, h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.85, 1.0);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, kWood);
  cairo_set_line_width(cr, w * 0.02);
  cairo_stroke(cr);
  // a little floor the quimble stands on
  cairo_save(cr);
  cairo_translate(cr, w * 0.53, h * 0.72);
  cairo_scale(cr, 1, 0.2);
  cairo_arc(cr, 0, 0, w * 0.3, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, {0.2, 0.3, 0.5, 0.18});
  cairo_fill(cr);
}

const Color kRowColors[4] = {rgb(250, 130, 30), rgb(50, 140, 235), rgb(225, 50, 50), rgb(240, 180, 20)};

void upgradeBar(cairo_t* cr, double w, double h, int row, int level) {
  Color c = kRowColors[row];
  double r = h / 2 - 2;
  roundedRect(cr, 2, 2, w - 4, h - 4, h / 2);
  setColor(cr, rgb(60, 40, 30, 0.2));
  cairo_fill(cr);
  cairo_arc(cr, h / 2, h / 2, r, 0, 2 * M_PI);
  setColor(cr, c);
  cairo_fill_preserve(cr);
  setColor(cr, darker(c, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  switch (row) {
    case 0: iconSpeed(cr, h / 2, h / 2, h * 0.7); break;
    case 1: iconWings(cr, h / 2 - h * 0.05, h / 2, h * 0.6); break;
    case 2: iconMagnet(cr, h / 2, h / 2 + 1, h * 0.6); break;
    default: iconCoins(cr, h / 2, h / 2, h * 0.7); break;
  }
  double x0 = h + 6, segW = (w - x0 - 6) / 6, segH = h * 0.5;
  for (int i = 0; i < 6; ++i) {
    bool on = i < level;
    roundedRect(cr, x0 + i * segW + 1.5, (h - segH) / 2, segW - 3, segH, segH * 0.3);
    Color f = on ? c : rgb(220, 215, 205);
    setColor(cr, f);
    cairo_fill_preserve(cr);
    setColor(cr, on ? darker(c, 0.5) : rgb(150, 140, 130));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (on) {
      roundedRect(cr, x0 + i * segW + 4, (h - segH) / 2 + 2.5, segW - 8, segH * 0.3, segH * 0.15);
      setColor(cr, {1, 1, 1, 0.4});
      cairo_fill(cr);
    }
  }
}

void rocketBox(cairo_t* cr, double w, double h, int rockets) {
  // The box hangs from its top-left corner right under the store's rocket
  // count: its border starts a little lower so the count stands clear of it.
  cairo_translate(cr, 0, 4);
  h -= 4;
  roundedRect(cr, 2, 2, w - 4, h - 4, 12);
  fillVertical(cr, 2, 2, w - 4, h - 4, rgb(255, 250, 235), rgb(240, 220, 180));
  roundedRect(cr, 2, 2, w - 4, h - 4, 12);
  setColor(cr, kWood);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  std::string caption = std::to_string(rockets) + (rockets == 1 ? " ROCKET" : " ROCKETS");
  roundedRect(cr, 8, 6, w - 16, 22, 8);
  setColor(cr, rgb(220, 50, 50));
  cairo_fill(cr);
  text(cr, caption, w / 2, 17, 13, {1, 1, 1}, rgb(100, 10, 10), 1.2, w - 24);
  int shown = rockets == 1 ? 1 : rockets == 5 ? 2 : rockets == 10 ? 3 : 4;
  for (int i = 0; i < shown; ++i) {
    double t = shown == 1 ? 0.5 : static_cast<double>(i) / (shown - 1);
    rocket(cr, w * (0.25 + 0.5 * t), 46 - std::sin(t * M_PI) * 4, 34, -M_PI / 2 + (t - 0.5) * 0.8, i == shown / 2);
  }
  std::string count = std::to_string(rockets);
  count.insert(count.begin(), 'x');
  text(cr, count, w * 0.84, 52, 13, rgb(255, 205, 40), rgb(120, 60, 0), 1.5);
}

void invitation(cairo_t* cr, double w, double h) {
  glossyPanel(cr, 4, 4, w - 8, h - 8, 22, rgb(250, 150, 30), rgb(120, 60, 0), 4);
  roundedRect(cr, 14, 44, w - 28, h - 58, 14);
  setColor(cr, withAlpha(kCream, 0.95));
  cairo_fill(cr);
  text(cr, "NEW IN THE STORE!", w / 2, 25, 22, {1, 1, 1}, rgb(120, 60, 0), 2, w - 40);
  cairo_save(cr);
  cairo_translate(cr, w * 0.22, h * 0.6);
  cairo_scale(cr, 1.2, -1.2);
  drawBody(cr, 4, BodyFrame::Fly1);
  drawHat(cr, 7);
  drawGlasses(cr, 2);
  cairo_restore(cr);
  text(cr, "Dress up your quimble\nwith hats, glasses,\nflags and suits!\n\nVisit the store now?", w * 0.64, h * 0.58,
       14, kInk, {0, 0, 0, 0}, 0, w * 0.58);
}

}  // namespace

void addStoreRecipes(RecipeBook& b) {
  b.addExact("BgMain.png", 480, 320, storeBackground);
  b.addExact("BgMain-iPad.jpg", 1024, 768, storeBackground);
  b.addExact("BgBox.png", 480, 320, storeBox);
  b.addExact("BgBox-iPad.png", 1024, 768, storeBox);
  for (int n = 1; n <= 3; ++n) {
    // tabs stand at (35, 272), (35, 206), (35, 140) with their top-left corner;
    // the side picture's own top-left corner is (11, 313) (iPad (23, 751))
    b.addExact("BgSide" + std::to_string(n) + ".png", 118, 306, [n](cairo_t* cr, double w, double h) {
      const double tops[3] = {41, 107, 173};
      sidePanel(cr, w, h, n - 1, tops, 24, 84, 58);
    });
    b.addExact("BgSide" + std::to_string(n) + "-iPad.png", 250, 700, [n](cairo_t* cr, double w, double h) {
      const double tops[3] = {90, 252, 411};
      sidePanel(cr, w, h, n - 1, tops, 34, 179, 124);
    });
  }
  // The rocket beside the store's rocket count, small enough to leave the
  // count (centred 27 points to its right) on the cream.
  both(b, "rocket", 44, 44, kPad,
       [](cairo_t* cr, double w, double h) { rocket(cr, w * 0.42, h / 2, w * 0.8, -0.7, true); });
  b.addExact("BgCharacter.png", 188, 188, previewBox);
  b.addExact("BgCharacter-iPad.png", 439, 439, previewBox);
  both(b, "smallCoins", 26, 22, kPad, [](cairo_t* cr, double w, double h) {
    for (int i = 0; i < 3; ++i) goldCoin(cr, w * 0.38 + i * w * 0.12, h * 0.62 - i * h * 0.14, h * 0.36, 1.0);
  });
  both(b, "powerupCoin", 22, 22, kPad, [](cairo_t* cr, double w, double h) { goldCoin(cr, w / 2, h / 2, w / 2 - 1); });
  both(b, "worldCoin", 26, 26, kPad, [](cairo_t* cr, double w, double h) { goldCoin(cr, w / 2, h / 2, w / 2 - 1); });

  // upgrade rows: bars for levels 0..6 (drawn at 0.8 on the iPhone, 1 on the
  // iPad), hung from their top-left corner; 26 pixels keep the coins row,
  // whose top is 32 points (iPad 76) up, inside the store's frame, and 270
  // leave room for the buy buttons on their right.
  constexpr double kBarPad = 0.8 * kPad;
  for (int row = 0; row < 4; ++row)
    for (int level = 0; level <= 6; ++level)
      both(b, "silder" + std::to_string(row + 1) + "_" + std::to_string(level), 270, 26, kBarPad,
           [row, level](cairo_t* cr, double w, double h) { upgradeBar(cr, w, h, row, level); });
  // The speed row shows "LabelFlyHighter" and the height row "LabelFlyFaster":
  // each label says what the row it stands on buys.
  const std::pair<const char*, const char*> labels[] = {{"LabelFlyHighter", "FLY FASTER"},
                                                        {"LabelFlyFaster", "FLY HIGHER"},
                                                        {"LabelStrongerMagnet", "STRONGER MAGNET"},
                                                        {"LabelGetMore", "GET MORE COINS"}};
  for (int i = 0; i < 4; ++i) {
    std::string caption = labels[i].second;
    Color c = kRowColors[i];
    double barW = i == 2 ? 250 : i == 3 ? 230 : 190;
    both(b, labels[i].first, barW, 26, kBarPad, [caption, c](cairo_t* cr, double w, double h) {
      text(cr, caption, w / 2, h / 2, h * 0.72, c, rgb(50, 25, 10), h * 0.07, w - 4);
    });
  }
  const int packs[4] = {1, 5, 10, 25};
  for (int i = 0; i < 4; ++i) {
    int n = packs[i];
    both(b, "BgBox" + std::to_string(i + 1), 134, 128, 312.0 / 134.0,
         [n](cairo_t* cr, double w, double h) { rocketBox(cr, w, h, n); });
  }
  both(b, "newBg", 360, 230, kPad, invitation);
}

}  // namespace art
