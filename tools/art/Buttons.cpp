// Every button of the game: "_on" is the face at rest, "_off" the pressed
// (or, for tabs, the selected) face: darker, sunk in and ringed in yellow.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Icons.h"
#include "RecipeBook.h"

namespace art {

namespace {

const Color kGreen = rgb(70, 190, 60), kOrange = rgb(250, 150, 30), kBlue = rgb(40, 130, 230),
            kPurple = rgb(150, 80, 220), kRed = rgb(225, 55, 50), kTeal = rgb(30, 170, 170),
            kYellow = rgb(255, 205, 40), kSocial = rgb(59, 89, 152);

using IconFn = std::function<void(cairo_t*, double cx, double cy, double size)>;

// The panel moves down by dy and loses the same height, so its lower edge stays at h - 1 in both
// states and just the top sinks. Anything drawn on the face has to add the same 1.2 itself,
// because the shift is undone on return.
void face(cairo_t* cr, double w, double h, Color base, bool pressed, double radius) {
  double dy = pressed ? 1.2 : 0;
  Color c = pressed ? darker(base, 0.22) : base;
  cairo_save(cr);
  cairo_translate(cr, 0, dy);
  glossyPanel(cr, 1, 1, w - 2, h - 2 - dy, radius, c, darker(base, 0.6), std::max(1.5, h * 0.06));
  if (pressed) {
    roundedRect(cr, 2.2, 2.2, w - 4.4, h - 6.4, radius);
    setColor(cr, withAlpha(kYellow, 0.9));
    cairo_set_line_width(cr, std::max(1.0, h * 0.045));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

DrawFn captionFace(std::string caption, Color base, bool pressed, IconFn icon = nullptr) {
  // Captured by value, since the returned function may be called after the caption and icon passed
  // in are gone.
  return [=](cairo_t* cr, double w, double h) {
    face(cr, w, h, base, pressed, h * 0.38);
    double dy = pressed ? 1.2 : 0;
    double tx = w / 2;
    double room = w - h * 0.5;
    // An empty IconFn tests false and leaves the caption centred. With an icon the caption moves
    // right and its room shrinks: at 106 by 36 the icon is centred at 19.8 with size 22.3,
    // reaching about 31, and the caption has 62.8 points about x 63.8, from 32.4 to 95.2.
    if (icon) {
      icon(cr, h * 0.55, h / 2 - 1 + dy, h * 0.62);
      tx = w / 2 + h * 0.3;
      room = w - h * 1.2;
    }
    text(cr, caption, tx, h / 2 - 1 + dy, h * 0.42, {1, 1, 1}, darker(base, 0.65), h * 0.05, room);
  };
}

// A store tab is narrow for its word: the caption takes the width inside the
// rim, the three at much the same size, and its outline stays thin so that
// letters this small keep sharp.
DrawFn tabFace(std::string caption, Color base, bool pressed) {
  return [=](cairo_t* cr, double w, double h) {
    face(cr, w, h, base, pressed, h * 0.38);
    const double dy = pressed ? 1.2 : 0;
    // On the 84 by 58 tabs this gives letters of about 15 points and 71 points of room; the 0.42 h
    // of captionFace would ask for 24.
    text(cr, caption, w / 2, h / 2 - 1 + dy, h * 0.26, {1, 1, 1}, darker(base, 0.65), h * 0.02, w - h * 0.22);
  };
}

DrawFn roundFace(Color base, bool pressed, IconFn icon) {
  return [=](cairo_t* cr, double w, double h) {
    double dy = pressed ? 1.2 : 0;
    // The smaller side sets the circle, so a 36 by 50 button gets a radius of 16.5 and keeps empty
    // space above and below it. The gradient still runs over the full height.
    double r = std::min(w, h) / 2 - 1.5;
    Color c = pressed ? darker(base, 0.22) : base;
    cairo_arc(cr, w / 2 + 0.8, h / 2 + 1.6, r, 0, 2 * M_PI);
    setColor(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2 + dy * 0.5, r - 0.5, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    Color top = lighter(c, 0.35), bot = darker(c, 0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, bot.r, bot.g, bot.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, pressed ? kYellow : darker(base, 0.6));
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 + dy * 0.5);
    cairo_scale(cr, 1, 0.55);
    // Squeezed to 0.55, this becomes a flat gloss from about 0.8 r above the centre to just above
    // the middle. It is painted before the icon so as not to veil it.
    cairo_arc(cr, 0, -r * 0.75, r * 0.7, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
    icon(cr, w / 2, h / 2 + dy * 0.5, r * 1.3);
  };
}

// The four usual files of a button: stem_on/_off with "-iPad" for the iPad.
void button(RecipeBook& b, const std::string& stem, double w, double h,
            const std::function<DrawFn(bool pressed)>& make) {
  for (int pressed = 0; pressed < 2; ++pressed) {
    std::string state = pressed ? "_off" : "_on";
    // make is called at once, so the callers' lambdas may capture by reference. The DrawFn it
    // returns is handed on to b and must own what it uses. Phone and iPad share that function and
    // the same size in points.
    DrawFn fn = make(pressed != 0);
    b.add(stem + state + ".png", w, h, kPhone, fn);
    b.add(stem + state + "-iPad.png", w, h, kPad, fn);
  }
}

void caption(RecipeBook& b, const std::string& stem, double w, double h, const std::string& text, Color base,
             IconFn icon = nullptr) {
  button(b, stem, w, h, [&](bool p) { return captionFace(text, base, p, icon); });
}

void round(RecipeBook& b, const std::string& stem, double size, Color base, IconFn icon) {
  button(b, stem, size, size, [&](bool p) { return roundFace(base, p, icon); });
}

// Binds the colour argument to white, so that an icon drawn in one colour fits IconFn. plain()
// does the same job for icons that take no colour.
IconFn white(void (*fn)(cairo_t*, double, double, double, Color)) {
  return [fn](cairo_t* cr, double cx, double cy, double s) { fn(cr, cx, cy, s, {1, 1, 1}); };
}

IconFn plain(void (*fn)(cairo_t*, double, double, double)) {
  return [fn](cairo_t* cr, double cx, double cy, double s) { fn(cr, cx, cy, s); };
}

IconFn arrowIcon(bool right) {
  return [right](cairo_t* cr, double cx, double cy, double s) {
    // The arrow is moved by 4 percent of the icon size towards the side it points to.
    arrow(cr, cx + (right ? 1 : -1) * s * 0.04, cy, s * 0.7, right, {1, 1, 1}, rgb(30, 30, 60));
  };
}

// The bonus button: a gift box over a "BONUS" band; its grey face is "_off".
// The title prints the countdown just above it, and it pulses to 1.3 times
// its size, so it is kept small enough to clear the buttons below even then.
DrawFn giftFace(bool grey) {
  return [grey](cairo_t* cr, double w, double h) {
    Color box = grey ? rgb(150, 150, 155) : rgb(235, 60, 80), ribbon = grey ? rgb(200, 200, 205) : kYellow;
    Color line = grey ? rgb(80, 80, 85) : rgb(120, 20, 30);
    // The box takes what is left between by and the band, so its bottom meets the band's top. At
    // 66 by 33 the band is 11.2 high and the box runs from 9.9 to 21.8. Everything is a fraction
    // of w or h, so the face also fits the differently shaped iPad size.
    const double band = h * 0.34, lw = std::max(1.0, h * 0.035);
    double bx = w * 0.24, bw = w * 0.52, by = h * 0.3, bh = h - band - by;
    roundedRect(cr, bx, by, bw, bh, h * 0.05);
    setColor(cr, box);
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, lw * 1.3);
    cairo_stroke(cr);
    roundedRect(cr, bx - w * 0.03, by - h * 0.1, bw + w * 0.06, h * 0.13, h * 0.04);
    setColor(cr, lighter(box, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_stroke(cr);
    setColor(cr, ribbon);
    cairo_rectangle(cr, w / 2 - w * 0.045, by - h * 0.1, w * 0.09, bh + h * 0.1);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
      cairo_save(cr);
      cairo_translate(cr, w / 2 + s * w * 0.08, by - h * 0.13);
      cairo_scale(cr, 1, 0.55);
      cairo_arc(cr, 0, 0, w * 0.075, 0, 2 * M_PI);
      // Restoring before the stroke keeps the ribbon's loops evenly thick. They use the ribbon
      // colour, which is still the current source.
      cairo_restore(cr);
      cairo_set_line_width(cr, lw * 2);
      cairo_stroke(cr);
    }
    roundedRect(cr, lw, h - band, w - 2 * lw, band - lw, band * 0.4);
    setColor(cr, grey ? rgb(110, 110, 115) : rgb(40, 130, 35));
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    text(cr, "BONUS", w / 2, h - band / 2 - lw / 2, band * 0.62, {1, 1, 1}, darker(line, 0.2), lw, w - 6 * lw);
  };
}

// The upgrade button: the caption in its upper half and, below it, a light
// window where the tab prints the price of the next level.
DrawFn upgradeFace(bool pressed) {
  return [pressed](cairo_t* cr, double w, double h) {
    face(cr, w, h, kGreen, pressed, h * 0.26);
    const double dy = pressed ? 1.2 : 0;
    text(cr, "UPGRADE", w / 2, h * 0.27 + dy, h * 0.26, {1, 1, 1}, darker(kGreen, 0.65), h * 0.04, w * 0.84);
    // the price is centred 13 points (iPad 25) right of the button's centre
    goldCoin(cr, w * 0.19, h * 0.68 + dy, h * 0.15);
    // The window is centred at 0.68 h, level with the coin. On the 100 by 44 button that is 7.9
    // points below the middle, where the price is printed, and it spans x 30 to 94.
    roundedRect(cr, w * 0.3, h * 0.49 + dy, w * 0.64, h * 0.38, h * 0.12);
    setColor(cr, rgb(255, 250, 232));
    cairo_fill_preserve(cr);
    setColor(cr, darker(kGreen, 0.55));
    cairo_set_line_width(cr, std::max(1.0, h * 0.03));
    cairo_stroke(cr);
  };
}

}  // namespace

// Registers the faces under their file names, which have to stay exactly as spelled here for the
// images to keep their names. Sizes are in points and shared by the phone and iPad files, except
// for the iPad bonus button, which has its own.
void addButtonRecipes(RecipeBook& b) {
  // title screen
  caption(b, "titleBtPlay", 170, 46, "PLAY", kGreen);
  caption(b, "titleBtStore", 170, 42, "STORE", kOrange);
  caption(b, "titleBtMulti", 170, 42, "MULTIPLAYER", kBlue);
  for (int pressed = 0; pressed < 2; ++pressed) {
    DrawFn fn = captionFace("MORE GAMES", kPurple, pressed != 0);
    std::string state = pressed ? "_off" : "_on";
    b.add("moregamesbutton" + state + ".png", 150, 36, kPhone, fn);
    // In these names "-iPad" comes before the state, the reverse of what button() builds, so the
    // four files are added by hand.
    b.add("moregamesbutton-iPad" + state + ".png", 150, 36, kPad, fn);
  }
  round(b, "titleBtHelp", 36, kTeal, white(iconQuestion));
  round(b, "titleBtFB", 36, kSocial, white(iconSocial));
  round(b, "titleBtGC", 36, kGreen, white(iconPodium));
  round(b, "titleBtArc", 36, kOrange, white(iconTrophy));
  DrawFn mute = roundFace(kBlue, false, white(iconSpeaker));
  b.add("mute-big.png", 36, 36, kPhone, mute);
  b.add("mute-big-iPad.png", 36, 36, kPad, mute);
  for (int grey = 0; grey < 2; ++grey) {
    std::string state = grey ? "_off" : "_on";
    b.add("ThemeCollect" + state + ".png", 66, 33, kPhone, giftFace(grey != 0));
    b.addExact("ThemeCollect" + state + "-iPad.png", 144, 90, giftFace(grey != 0));
  }

  // world and level selection
  caption(b, "worldBtPlay", 130, 40, "PLAY", kGreen);
  caption(b, "btUnlock", 130, 40, "UNLOCK", kOrange, plain(padlock));
  round(b, "worldBtLeft", 50, kBlue, arrowIcon(false));
  round(b, "worldBtRight", 50, kBlue, arrowIcon(true));
  round(b, "worldBtArrow", 44, kPurple, white(iconBack));
  caption(b, "btGOStore", 120, 40, "STORE", kOrange);

  // help and the HUD
  round(b, "btnClose_help", 36, kRed, white(iconCross));
  round(b, "btnPause", 36, kBlue, white(iconPause));
  // There is no pressed face for this one, and its second file is "-hd" in place of "-iPad", so it
  // does not go through button().
  DrawFn missile = roundFace(
      kRed, false, [](cairo_t* cr, double cx, double cy, double s) { rocket(cr, cx, cy, s * 0.95, -0.6, false); });
  b.add("btnMissile.png", 56, 56, kPhone, missile);
  b.add("btnMissile-hd.png", 56, 56, kHd, missile);

  // pause, game over and level complete
  caption(b, "btPauseResume", 170, 40, "RESUME", kGreen);
  caption(b, "btLevelMenu", 170, 40, "LEVEL MENU", kBlue);
  caption(b, "btPauseRestart", 170, 40, "RESTART", kOrange);
  caption(b, "btTryAgain", 170, 42, "TRY AGAIN", kGreen);
  // 106 wide: clear of the Game Center button beside it on the game-over overlay
  caption(b, "btGOShare", 106, 36, "SHARE", kSocial, white(iconSocial));
  caption(b, "btLCNxtLevel", 170, 40, "NEXT LEVEL", kGreen);

  // store frame and tabs
  round(b, "btClose", 36, kRed, white(iconCross));
  struct Tab {
    const char* stem;
    const char* word;
    Color base;
  };
  // tab refers into a temporary list, which is enough because button() calls the lambda right away
  // and tabFace copies the word into a string.
  for (const Tab& tab :
       {Tab{"btAvatar", "AVATAR", kPurple}, Tab{"btUpGrades", "UPGRADES", kBlue}, Tab{"btPowerUps", "POWER-UPS", kRed}})
    button(b, tab.stem, 84, 58, [&tab](bool p) { return tabFace(tab.word, tab.base, p); });
  // The position here gives the number in the file name, btTop1 to btTop5. It differs from the
  // rows of piecePoint, where the flag is 1 and the hat 3.
  IconFn cats[5] = {plain(iconFace), plain(iconHat), plain(iconGlasses), plain(iconFlag), plain(iconShirt)};
  for (int i = 0; i < 5; ++i) {
    // A copy for each pass, which the drawing function then holds by value.
    IconFn icon = cats[i];
    button(b, "btTop" + std::to_string(i + 1), 58, 40, [icon](bool p) {
      return DrawFn([icon, p](cairo_t* cr, double w, double h) {
        face(cr, w, h, rgb(245, 240, 225), p, 8);
        // From -0.6 to 0.6 the icon moves by 1.2, the same distance as the face sinks.
        icon(cr, w / 2, h / 2 + (p ? 0.6 : -0.6), h * 0.8);
      });
    });
  }
  DrawFn check = [](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * M_PI);
    setColor(cr, kGreen);
    cairo_fill_preserve(cr);
    setColor(cr, rgb(20, 80, 20));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    iconCheck(cr, w / 2, h / 2, w * 0.8, {1, 1, 1});
  };
  b.add("btChk_on.png", 32, 32, kPhone, check);
  b.add("btChk_on-iPad.png", 32, 32, kPad, check);
  caption(b, "btnFB", 100, 34, "SHARE", kSocial, white(iconSocial));
  // round() makes square buttons, so these taller ones call button() directly; the circle keeps to
  // the width of 36.
  button(b, "btLeft", 36, 50, [](bool p) { return roundFace(kBlue, p, arrowIcon(false)); });
  button(b, "btRight", 36, 50, [](bool p) { return roundFace(kBlue, p, arrowIcon(true)); });
  caption(b, "btEquip", 100, 36, "EQUIP", kGreen);
  caption(b, "btnClear", 76, 30, "CLEAR", kRed);
  caption(b, "btnChangeName", 90, 30, "NAME", kTeal);
  caption(b, "btBuy", 100, 36, "BUY", kOrange);
  // The price label stands 8 points (iPad 17) below the button's centre: 44
  // points tall leaves the caption clear above it.
  button(b, "btUpgrade", 100, 44, [](bool p) { return upgradeFace(p); });
  caption(b, "btCollect", 90, 32, "BUY", kOrange);
  caption(b, "btnYes", 130, 42, "YES!", kGreen);
}

}  // namespace art
