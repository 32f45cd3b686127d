// Menu screens: the title, world selection, help, the options screen with its
// sliders and sprite frames, and the loading picture.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "Icons.h"
#include "Pickups.h"
#include "RecipeBook.h"
#include "WorldTheme.h"

namespace art {

namespace {

const Color kInk = rgb(40, 30, 60);

// Letter 3 sits on cx and the others step out by 0.62 of the size, so at size 54 the outer centres
// are about 201 apart. The sine lifts and drops each letter by at most 0.08 of the size. The loop
// count, the letters and the colour table must all stay at seven.
void logo(cairo_t* cr, double cx, double cy, double size) {
  static const char* letters = "QUIMBLE";
  static const Color cols[7] = {rgb(255, 150, 40), rgb(70, 150, 240),  rgb(90, 200, 80), rgb(250, 130, 190),
                                rgb(250, 215, 50), rgb(160, 100, 220), rgb(235, 70, 60)};
  double step = size * 0.62;
  for (int i = 0; i < 7; ++i) {
    double x = cx + (i - 3) * step, y = cy + std::sin(i * 1.1) * size * 0.08;
    std::string ch(1, letters[i]);
    // Three passes, back to front: an offset translucent shadow, the letter with a wide white
    // outline, then the letter again with a thin dark one. The last must come after the white
    // pass, or the thin line would be covered.
    text(cr, ch, x + size * 0.04, y + size * 0.06, size, {0, 0, 0, 0.3}, {0, 0, 0, 0.3}, size * 0.08);
    text(cr, ch, x, y, size, cols[i], {1, 1, 1}, size * 0.08);
    text(cr, ch, x, y, size, cols[i], darker(cols[i], 0.6), size * 0.025);
  }
}

// Draws the avatar with its origin at (cx, cy). A negative hat means bareheaded, since 0 is a real
// hat index.
void quimble(cairo_t* cr, double cx, double cy, double scale, int character, BodyFrame f, int hat = -1) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The negative y scale turns the axis upward for drawBody and drawHat; the restore below brings
  // back the y-down space the rest of the screen uses.
  cairo_scale(cr, scale, -scale);
  drawBody(cr, character, f);
  if (hat >= 0) drawHat(cr, hat);
  cairo_restore(cr);
}

void titleBackground(cairo_t* cr, double w, double h) {
  paintScene(cr, worldTheme(1), w, h, 7);
  // Sizes follow the height, with 320 as one unit: u is 1 at 480 x 320 and 2.4 at 1024 x 768.
  // Horizontal places use fractions of w instead, because the two screens differ in aspect ratio.
  // The other full-screen painters use the same unit.
  double u = h / 320;
  logo(cr, w / 2, h * 0.17, 52 * u);
  text(cr, "slide down, fly high!", w / 2, h * 0.3, 13 * u, {1, 1, 1}, rgb(30, 70, 140), 1.5 * u);
  quimble(cr, w * 0.14, h * 0.52, 1.4 * u, 0, BodyFrame::Fly1, 0);
  quimble(cr, w * 0.86, h * 0.58, 1.2 * u, 1, BodyFrame::Fly2, 1);
}

void worldBackground(cairo_t* cr, double w, double h) {
  paintScene(cr, worldTheme(5), w, h, 11);
  // This veil dims the scene only; the title panel is painted after it and keeps its full colour.
  setColor(cr, {0, 0, 0, 0.15});
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  double u = h / 320;
  // The title bar ends short of the wallet's coin (iPad x 692, iPhone 351).
  glossyPanel(cr, w / 2 - 72 * u, 8 * u, 144 * u, 32 * u, 14 * u, rgb(150, 80, 220), rgb(60, 20, 100), 2 * u);
  text(cr, "CHOOSE A WORLD", w / 2, 23 * u, 13 * u, {1, 1, 1}, rgb(60, 20, 100), 1.5 * u, 130 * u);
}

void helpBackground(cairo_t* cr, double w, double h) {
  fillVertical(cr, 0, 0, w, h, rgb(90, 170, 240), rgb(200, 235, 255));
  paintForegroundHills(cr, worldTheme(1), w, h, h * 0.88, h * 0.04, 1.0);
  double u = h / 320;
  // The sheet starts 40 units down, which leaves the strip above it for the heading of
  // helpOverlay. At 480 x 320 it covers x 18 to 462 and y 40 to 298. The panels of helpOverlay are
  // placed to fall inside it, so move the two together.
  roundedRect(cr, 18 * u, 40 * u, w - 36 * u, h - 62 * u, 16 * u);
  setColor(cr, rgb(255, 252, 240, 0.94));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(60, 110, 180));
  cairo_set_line_width(cr, 3 * u);
  cairo_stroke(cr);
}

// The how-to-play sheet drawn over the help background.
void helpOverlay(cairo_t* cr, double w, double h) {
  // Only the heading and the four panels are painted here; the rest of the picture stays
  // transparent, so the help background shows through.
  double u = h / 320;
  text(cr, "HOW TO PLAY", w / 2, 22 * u, 22 * u, rgb(255, 205, 40), rgb(120, 60, 0), 2 * u);
  struct Step {
    const char* caption;
    int picture;
  };
  const Step steps[4] = {{"Hold the screen to\ndive down the hills", 0},
                         {"Let go on the way up\nto fly off the crests", 1},
                         {"Grab coins and\npower-ups", 2},
                         {"Don't let the storm\ncatch you!", 3}};
  // Two columns inside the sheet of the help background (18 points in from
  // each side, its border 3 wide), with a margin all round.
  const double inset = 30 * u, gap = 12 * u, panelW = (w - 2 * inset - gap) / 2;
  // Panels run left to right, then down. At 480 x 320 each is 204 wide, with centres at x 132 and
  // 348 and y 105 and 215. A panel reaches 48 units above its centre and 52 below, so the lower
  // row ends at 267, inside the sheet.
  for (int i = 0; i < 4; ++i) {
    double cx = inset + panelW / 2 + (i % 2) * (panelW + gap), cy = (i < 2 ? 105 : 215) * u;
    roundedRect(cr, cx - panelW / 2, cy - 48 * u, panelW, 100 * u, 10 * u);
    setColor(cr, rgb(220, 235, 255, 0.8));
    cairo_fill(cr);
    // Pictures are centred a third of the panel width left of the middle, clear of the caption on
    // the right.
    double px = cx - panelW * 0.33;
    switch (steps[i].picture) {
      case 0:
        quimble(cr, px, cy - 6 * u, 0.7 * u, 0, BodyFrame::Plain);
        arrow(cr, px + 28 * u, cy + 12 * u, 18 * u, true, rgb(255, 205, 40), kInk);
        break;
      case 1:
        quimble(cr, px, cy - 14 * u, 0.7 * u, 0, BodyFrame::Fly1);
        cairo_move_to(cr, px - 30 * u, cy + 30 * u);
        cairo_curve_to(cr, px - 10 * u, cy + 30 * u, px - 10 * u, cy, px + 20 * u, cy - 35 * u);
        setColor(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, 3 * u);
        cairo_stroke(cr);
        break;
      case 2: {
        // A coin and the five power-ups as play draws them, three by two in
        // the room left of the caption.
        const double room = panelW * 0.43 - 14 * u, step = std::min(25 * u, room / 3), size = step * 0.86;
        const double left = cx - panelW / 2 + 10 * u + step / 2, row = step * 0.55;
        goldCoin(cr, left, cy - row, size / 2 - 1.5 * u);
        // The coin holds slot 0, so the power-ups fill slots 1 to 5: two more in the upper row,
        // three in the lower. A sixth entry in kPowerUps would get slot 6, whose column is 0
        // again, and land on top of slot 3.
        for (size_t k = 0; k < kPowerUps.size(); ++k) {
          const size_t slot = k + 1;
          drawPickupAt(cr, kPowerUps[k], left + static_cast<double>(slot % 3) * step, cy + (slot < 3 ? -row : row),
                       size);
        }
        break;
      }
      default:
        quimble(cr, px + 16 * u, cy, 0.6 * u, 0, BodyFrame::Mouth2);
        cairo_arc(cr, px - 18 * u, cy - 4 * u, 16 * u, 0, 2 * M_PI);
        setColor(cr, rgb(80, 50, 110));
        cairo_fill(cr);
        text(cr, "!", px - 18 * u, cy - 4 * u, 18 * u, rgb(255, 230, 60), {0, 0, 0, 0}, 0);
        break;
    }
    // Centred 0.2 of the panel width right of the middle and limited to 0.54 of it, the caption
    // spans from 0.07 left of the centre to 0.47 right, just short of the panel's edge.
    text(cr, steps[i].caption, cx + panelW * 0.2, cy, 12 * u, kInk, {0, 0, 0, 0}, 0, panelW * 0.54);
  }
}

void optionBackground(cairo_t* cr, double w, double h) {
  fillVertical(cr, 0, 0, w, h, rgb(40, 60, 120), rgb(90, 160, 220));
  double u = h / 320;
  // The sheet stands 60 units in from each side and 20 from top and bottom, which makes it 360 x
  // 280 at 480 x 320.
  roundedRect(cr, 60 * u, 20 * u, w - 120 * u, h - 40 * u, 18 * u);
  setColor(cr, rgb(255, 250, 235, 0.92));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(40, 60, 120));
  cairo_set_line_width(cr, 3 * u);
  cairo_stroke(cr);
}

// Returns a painter that runs later, when the picture is rendered. It captures the caption and
// colours by value because the arguments are gone by then. The letter size follows the box height:
// a 44-high box gives 30.8.
DrawFn textPicture(std::string caption, Color fill, Color line) {
  return
      [=](cairo_t* cr, double w, double h) { text(cr, caption, w / 2, h / 2, h * 0.7, fill, line, h * 0.06, w - 6); };
}

void sliderBar(cairo_t* cr, double w, double h, Color c) {
  // The half-unit inset puts the one-unit outline wholly inside the picture, covering 0 to 1 at
  // the edges.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  fillVertical(cr, 0, 0, w, h, lighter(c, 0.35), darker(c, 0.15));
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
  setColor(cr, darker(c, 0.5));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Both states share one geometry, so exchanging the normal and pressed pictures does not shift the
// knob; pressing only darkens the face and turns the rim gold.
void thumb(cairo_t* cr, double w, double h, Color c, bool pressed) {
  // The margin holds the rim and the shadow. In a 34-unit box r is 15.5: the rim reaches 16.5 of
  // 17 from the centre, and the shadow, one unit lower, ends at 33.5.
  double r = std::min(w, h) / 2 - 1.5;
  cairo_arc(cr, w / 2, h / 2 + 1, r, 0, 2 * M_PI);
  setColor(cr, {0, 0, 0, 0.3});
  cairo_fill(cr);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  setColor(cr, pressed ? darker(c, 0.2) : c);
  cairo_fill_preserve(cr);
  setColor(cr, pressed ? rgb(255, 205, 40) : darker(c, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, w / 2 - r * 0.25, h / 2 - r * 0.3, r * 0.35, 0, 2 * M_PI);
  setColor(cr, {1, 1, 1, 0.45});
  cairo_fill(cr);
}

// Two frames in one sheet: "resetbutton.png" on top, "backbutton.png" below.
constexpr int kResetW = 170, kResetH = 46, kBackW = 64, kBackH = 44;

// Draws from the current origin at the size of its frame, so the caller decides where in the sheet
// it lands; backButton works the same way.
void resetButton(cairo_t* cr, double w, double h) {
  glossyPanel(cr, 1, 1, w - 2, h - 2, h * 0.38, rgb(225, 55, 50), rgb(100, 15, 10), 2.5);
  text(cr, "RESET GAME", w / 2, h / 2 - 1, h * 0.4, {1, 1, 1}, rgb(100, 15, 10), 2, w - 20);
}

void backButton(cairo_t* cr, double w, double h) {
  glossyPanel(cr, 1, 1, w - 2, h - 2, h * 0.38, rgb(40, 130, 230), rgb(10, 40, 100), 2.5);
  iconBack(cr, w / 2, h / 2 - 1, h * 0.7, {1, 1, 1});
}

// One entry of the frames dictionary, with x and y the frame's top-left corner in the sheet. The
// frame is stored untrimmed and unrotated, hence the zero offset and a source size equal to the
// frame size. The name is written as it stands, so it must not contain characters that XML
// reserves.
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
  std::ostringstream o;
  o << "\t\t<key>" << name << "</key>\n\t\t<dict>\n"
    << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << x << "," << y << "},{" << w << "," << h << "}}</string>\n"
    << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
    << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
    << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << w << "," << h << "}}</string>\n"
    << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << w << "," << h << "}</string>\n"
    << "\t\t</dict>\n";
  return o.str();
}

// Describes the sheet that addScreenRecipes draws as option_frames.png; its name and its 256 x 128
// size are repeated here and must change with that recipe. The reset frame comes out as
// {{0,0},{170,46}} and the back frame as {{0,48},{64,44}}, two rows below it.
std::string optionFramesPlist() {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n"
    << frameEntry("backbutton.png", 0, kResetH + 2, kBackW, kBackH)
    << frameEntry("resetbutton.png", 0, 0, kResetW, kResetH) << "\t</dict>\n"
    << "\t<key>metadata</key>\n\t<dict>\n"
    << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
    << "\t\t<key>size</key>\n\t\t<string>{256,128}</string>\n"
    << "\t\t<key>textureFileName</key>\n\t\t<string>option_frames.png</string>\n"
    << "\t</dict>\n</dict>\n</plist>\n";
  return o.str();
}

void loadingPicture(cairo_t* cr, double w, double h) {
  glossyPanel(cr, 2, 2, w - 4, h - 4, h * 0.4, rgb(60, 110, 200), rgb(20, 40, 100), 2.5);
  text(cr, "LOADING...", w * 0.58, h / 2 - 1, h * 0.36, {1, 1, 1}, rgb(20, 40, 100), 1.5, w * 0.66);
  // A still spinner: eight dots at 45-degree steps, clockwise from the right because y points
  // down. Each is larger and more opaque than the one before, from radius 3 and alpha 0.3 to about
  // 5.5 and 0.93 when h is 60, so the ring seems to turn.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_arc(cr, h * 0.6 + std::cos(a) * h * 0.22, h / 2 + std::sin(a) * h * 0.22, h * 0.05 + i * h * 0.006, 0,
              2 * M_PI);
    setColor(cr, {1, 1, 1, 0.3 + i * 0.09});
    cairo_fill(cr);
  }
}

}  // namespace

// Registers painters under the file names the manifest uses; the pictures are drawn only when a
// recipe is rendered. Full screens go in by exact pixel size, since phone and iPad differ in shape
// and the painter lays itself out for each. Smaller pieces have one design size and a scale per
// device.
void addScreenRecipes(RecipeBook& b) {
  b.addExact("titleBG.jpg", 480, 320, titleBackground);
  b.addExact("titleBG-iPad.jpg", 1024, 768, titleBackground);
  auto titleLogo = [](cairo_t* cr, double w, double h) { logo(cr, w / 2, h / 2, h * 0.6); };
  b.add("title.png", 300, 90, kPhone, titleLogo);
  b.add("title-hd.png", 300, 90, kHd, titleLogo);
  b.addExact("worldBg.jpg", 480, 320, worldBackground);
  b.addExact("worldBg-iPad.jpg", 1024, 768, worldBackground);
  b.add("loading.png", 200, 60, kPhone, loadingPicture);
  b.add("loading-iPad.png", 200, 60, kPad, loadingPicture);

  // help: the iPad background is a JPEG where the iPhone one is a PNG
  b.addExact("bg_help.png", 480, 320, helpBackground);
  b.addExact("bg_help-iPad.jpg", 1024, 768, helpBackground);
  b.addExact("bg_help_over.png", 480, 320, helpOverlay);
  b.addExact("bg_help_over-iPad.png", 1024, 768, helpOverlay);

  // options
  b.addExact("option_back.png", 480, 320, optionBackground);
  b.addExact("option_back-iPad.png", 1024, 768, optionBackground);
  const std::pair<const char*, const char*> texts[] = {
      {"text_option", "OPTIONS"}, {"text_music", "MUSIC"}, {"text_sound", "SOUND EFFECTS"}};
  for (auto [stem, caption] : texts) {
    // The heading gets a taller box than the two labels, and textPicture turns that into larger
    // letters: 30.8 against 21.
    double w = std::string(stem) == "text_option" ? 200 : 220, h = std::string(stem) == "text_option" ? 44 : 30;
    DrawFn fn = textPicture(caption, rgb(60, 110, 200), {1, 1, 1});
    // Both scales share one painter and design size, so the "-hd" picture has the same layout with
    // twice the pixels.
    b.add(std::string(stem) + ".png", w, h, kPhone, fn);
    b.add(std::string(stem) + "-hd.png", w, h, kHd, fn);
  }
  // The groove behind a slider bar. At 300 x 28 it leaves 10 units at each end and 6 above and
  // below a 280 x 16 bar.
  auto volBack = [](cairo_t* cr, double w, double h) {
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2);
    setColor(cr, rgb(60, 50, 70, 0.35));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(60, 50, 70, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  };
  b.add("option_vol_back.png", 300, 28, kPhone, volBack);
  b.add("option_vol_back-hd.png", 300, 28, kHd, volBack);
  auto redBar = [](cairo_t* cr, double w, double h) { sliderBar(cr, w, h, rgb(230, 60, 50)); };
  auto blueBar = [](cairo_t* cr, double w, double h) { sliderBar(cr, w, h, rgb(50, 130, 230)); };
  b.add("slider_red_bar.png", 280, 16, kPhone, redBar);
  b.add("slider_blue_bar.png", 280, 16, kPhone, blueBar);
  b.add("slider_blue_bar-hd.png", 280, 16, kHd, blueBar);
  auto redCatch = [](cairo_t* cr, double w, double h) { thumb(cr, w, h, rgb(230, 60, 50), false); };
  auto blueCatch = [](cairo_t* cr, double w, double h) { thumb(cr, w, h, rgb(50, 130, 230), false); };
  b.add("slider_red_catch.png", 34, 34, kPhone, redCatch);
  b.add("slider_blue_catch.png", 34, 34, kPhone, blueCatch);
  b.add("slider_blue_catch-hd.png", 34, 34, kHd, blueCatch);
  b.add("sliderthumb.png", 30, 30, kPhone,
        [](cairo_t* cr, double w, double h) { thumb(cr, w, h, rgb(240, 240, 245), false); });
  b.add("sliderthumbsel.png", 30, 30, kPhone,
        [](cairo_t* cr, double w, double h) { thumb(cr, w, h, rgb(240, 240, 245), true); });
  // The box size is ignored because each button has a fixed frame in the sheet.
  b.addExact("option_frames.png", 256, 128, [](cairo_t* cr, double, double) {
    resetButton(cr, kResetW, kResetH);
    // This offset must equal the y given to backbutton.png in optionFramesPlist, and it must come
    // after the reset button, which belongs at the origin. The two empty rows keep the frames
    // apart.
    cairo_translate(cr, 0, kResetH + 2);
    backButton(cr, kBackW, kBackH);
  });
  // Unlike the pictures, the text is built here at registration and stored whole.
  b.addText("option_frames.plist", optionFramesPlist());
}

}  // namespace art
