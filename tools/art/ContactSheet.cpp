/*
 * Paints one large PNG for checking a world's pictures by eye: mock-ups of play, avatar previews
 * and menu screens on top, then a grid with the selected pictures and their names.
 * writeContactSheet drives it, first setting the world's tag and preview name in two shared
 * strings that the screen lists read when they are built. Those lists hold file names with
 * positions measured from the bottom left, and screenMockup turns them into y-down drawing.
 * Surfaces come through one cache that owns them, and a picture that cannot be loaded leaves a gap
 * instead of stopping the sheet.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "WorldTheme.h"

namespace art {

namespace {

// The world the sheet shows, by its tag and its preview's name.
std::string g_tag = "snow", g_preview = "worldSnow";

// world counts from 1 while the tables count from 0, and both tables must keep the same world
// order. For world 1, "sky_desert.jpg" is another world's; a name with no marker, such as
// "coin_time.png", belongs to every world.
bool otherWorld(const std::string& n, int world) {
  const char* tags[6] = {"_snow", "_desert", "_city", "_qv", "_magical", "_under"};
  const char* previews[6] = {"worldSnow", "worldDesert", "worldBigCity", "worldQuimbles", "worldMagical", "worldUnder"};
  for (int i = 0; i < 6; ++i)
    if (i + 1 != world && (n.find(tags[i]) != std::string::npos || n.find(previews[i]) != std::string::npos))
      return true;
  return false;
}

bool isPicture(const std::string& n) {
  // The length test comes first because compare throws when its start lies past the end, which an
  // unsigned size() - 4 would cause on a short name. It also rejects a bare ".png".
  return n.size() > 4 && (n.compare(n.size() - 4, 4, ".png") == 0 || n.compare(n.size() - 4, 4, ".jpg") == 0);
}

// The markers are searched for anywhere, not just before the extension, since names like
// "moregamesbutton-iPad_on.png" carry them in the middle.
bool oneX(const std::string& n) { return n.find("-iPad") == std::string::npos && n.find("-hd") == std::string::npos; }

// Owns each surface it loads until it is destroyed, so callers borrow the pointers and must not
// destroy them. Pass it by reference: a copy would destroy the same surfaces a second time.
class Images {
 public:
  explicit Images(std::string dir) : dir_(std::move(dir)) {}
  ~Images() {
    for (auto& [k, s] : cache_)
      if (s) cairo_surface_destroy(s);
  }
  cairo_surface_t* get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    cairo_surface_t* s = loadImage(dir_ + "/" + name);
    if (!s) std::cerr << "contact sheet: cannot load " << name << "\n";
    // A failed load is stored as null as well, so a missing file is tried and reported once
    // however many screens use it.
    return cache_[name] = s;
  }

 private:
  std::string dir_;
  std::map<std::string, cairo_surface_t*> cache_;
};

// Draws a picture centred on (x, y) in y-down sheet space.
void place(cairo_t* cr, cairo_surface_t* s, double x, double y, double scale = 1.0) {
  // Callers hand over the result of get unchecked, so a picture that failed to load is passed over
  // here.
  if (!s) return;
  double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // The offset is applied inside the scaled space, so the picture's middle lands on (x, y) at any
  // scale.
  cairo_set_source_surface(cr, s, -w / 2, -h / 2);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A play frame of world 1 as the game composes it (iPhone, zoomed out a bit).
void playMockup(cairo_t* cr, Images& img, double ox, double oy) {
  const double W = 480, H = 320;
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  // The clip cuts off the sky tiles and anything else that runs past the frame, so they do not
  // spill onto neighbouring mock-ups.
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_clip(cr);
  setColor(cr, rgb(140, 205, 221));
  cairo_paint(cr);
  double zoom = 0.6;
  // sky: the sky picture at the bottom of a 1024 texture, the back picture above
  for (int i = 0; i < 3; ++i) {
    // Tiles repeat every 512 * 0.6 = 307.2 units, so three steps span more than the 480 wide
    // frame. The two rows have centres 500 picture units apart, 300 after zooming, at y -113.6 and
    // 186.4.
    place(cr, img.get("backTxt_" + g_tag + ".jpg"), 256 * zoom + i * 512 * zoom, H + 20 - 756 * zoom, zoom);
    place(cr, img.get("sky_" + g_tag + ".jpg"), 256 * zoom + i * 512 * zoom, H + 20 - 256 * zoom, zoom);
  }
  // hills: a band under the hill line, textured with the hill picture
  cairo_surface_t* hill = img.get("hillsTexture_" + g_tag + ".jpg");
  // The two waves add up to at most 60 either side of 198.4, so the line stays inside the 320 high
  // frame. Things standing on the hill use this same function: at x 70 it gives about 229.7.
  auto hillY = [&](double x) { return H * 0.62 + 40 * std::sin(x / 70.0) + 20 * std::sin(x / 31.0 + 1); };
  cairo_new_path(cr);
  cairo_move_to(cr, 0, H);
  // Steps of 4 reach W exactly, so the outline meets the right edge before it closes along the
  // bottom.
  for (double x = 0; x <= W; x += 4) cairo_line_to(cr, x, hillY(x));
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
  if (hill) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(hill);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps drawing space to picture space, the reverse of a drawing scale, so 1 /
    // zoom is what makes the texture appear at 0.6 size.
    cairo_matrix_init_scale(&m, 1 / zoom, 1 / zoom);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // The path is kept for the hill line below, which is drawn even when the texture did not load.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  }
  setColor(cr, {0, 0, 0, 0.5});
  cairo_set_line_width(cr, 3 * zoom);
  cairo_stroke(cr);
  place(cr, img.get("nester.png"), 70, hillY(70) - 12, zoom);
  // coins along the hill and a few pickups
  for (int i = 0; i < 9; ++i) {
    // The nine coins use pictures 1 to 9 in turn, from x 160 to 336, each 24 above the hill line
    // at its own x.
    double x = 160 + i * 22;
    place(cr, img.get("coin_gold" + std::to_string(i + 1) + ".png"), x, hillY(x) - 24, zoom);
  }
  const char* kinds[] = {"coin_speed.png",  "coin_time.png",   "coin_dead.png",
                         "coin_gold2x.png", "coin_magnet.png", "coin_booster.png"};
  // The remainder picks the column and the quotient the row: item 4 lands in the second column of
  // the second row, at (394, 124).
  for (int i = 0; i < 6; ++i) place(cr, img.get(kinds[i]), 360 + (i % 3) * 34, 90 + (i / 3) * 34, zoom * 1.4);
  // the hero in flight with a hat, glasses and a flag, with the rocket fire
  double hx = 300, hy = 110;
  auto piece = [&](const std::string& file, int row, int item) {
    // Positions are taken relative to the first character's own place and halved, because the hero
    // is drawn at half size. y is subtracted since the table counts upwards: 20 points higher
    // there is 10 units higher here.
    PiecePoint p = piecePoint(row, item, false), o = piecePoint(0, 0, false);
    place(cr, img.get(file), hx + (p.x - o.x) * 0.5, hy - (p.y - o.y) * 0.5, 0.5);
  };
  // Later pictures cover earlier ones, so the fire goes behind the hero and the worn pieces go
  // over him.
  place(cr, img.get("fireeffect2.png"), hx - 56, hy + 10);
  place(cr, img.get("avatars-quimble1_fly1.png"), hx, hy, 0.5);
  piece("avatars-sunglasses1.png", 2, 0);
  piece("avatars-clothing3.png", 4, 2);
  piece("avatars-hat1.png", 3, 0);
  piece("avatars-flag5.png", 1, 4);
  // HUD
  place(cr, img.get("btnPause_on.png"), 456, H - 297);
  // The HUD heights are counted from the bottom, so H - 28 puts this button at y 292.
  place(cr, img.get("btnMissile.png"), 430, H - 28);
  place(cr, img.get("life_bar.png"), 131, H - 21);
  place(cr, img.get("life_bar1.png"), 131 - 196 * 0.2, H - 21, 1.0);
  place(cr, img.get("Evil.png"), 35, H - 30, 0.5);
  place(cr, img.get("smallCoin.png"), 30, H - 300);
  text(cr, "120", 70, H - 300, 16, {1, 1, 1}, {0, 0, 0}, 1.2);
  text(cr, "SCORE:1234", 340, H - 288, 16, {1, 1, 1}, {0, 0, 0}, 1.2);
  cairo_restore(cr);
}

// The store's avatar preview with every kind of piece worn, as the table places them.
void previewMockup(cairo_t* cr, Images& img, double ox, double oy, int character, int hat, int glasses, int flag,
                   int suit, bool iPad = false) {
  // left and top are the upper left corner of the character box in screen points, and box is its
  // side. They must agree with the piece table, which uses the same screen points.
  const double box = iPad ? 439 : 188, left = iPad ? 395 : 193, top = iPad ? 604 : 250;
  const std::string suffix = iPad ? "-iPad.png" : ".png";
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  // At 0.7 the 439 point tablet box takes about 307 units, which fits the 340 between the two
  // tablet previews on the sheet.
  if (iPad) cairo_scale(cr, 0.7, 0.7);
  cairo_translate(cr, -left, top);  // screen points, y up
  auto at = [&](const std::string& stem, int row, int item) {
    PiecePoint p = piecePoint(row, item, iPad);
    // File numbers start at 1 and table items at 0, so hat 12 loads "avatars-hat13.png". Negating
    // p.y goes with the shift by top above: on the phone, a piece at (287, 156) comes out at (94,
    // 94), the middle of the box.
    place(cr, img.get(stem + std::to_string(item + 1) + suffix), p.x, -p.y);
  };
  place(cr, img.get("BgCharacter" + suffix), left + box / 2, -top + box / 2);
  // The order is the layering: character first, then glasses, suit, hat and flag, each over the
  // one before.
  at("avatars-quimble", 0, character);
  at("avatars-sunglasses", 2, glasses);
  at("avatars-clothing", 4, suit);
  at("avatars-hat", 3, hat);
  at("avatars-flag", 1, flag);
  cairo_restore(cr);
}

// One picture on a menu screen. The lists fill it by position and leave off trailing fields, so
// the order of the members matters. The anchor says which point of the picture sits at (x, y), as
// a fraction counted from its lower left: 0, 1 is the upper left corner.
struct Item {
  std::string file;
  double x, y;                // iPhone points, origin bottom-left
  double ax = 0.5, ay = 0.5;  // anchor
  double scale = 1.0;
};

// A menu screen put together from its pictures at the places the game uses.
void screenMockup(cairo_t* cr, Images& img, double ox, double oy, const std::vector<Item>& items, double W = 480,
                  double H = 320) {
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  // Both axes scale by width, so a 1024 by 768 screen shrinks by 0.46875 to 480 by 360. Item
  // positions can then stay in the device's own points.
  cairo_scale(cr, 480 / W, 480 / W);
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_clip(cr);
  setColor(cr, {0, 0, 0});
  cairo_paint(cr);
  for (const Item& it : items) {
    cairo_surface_t* s = img.get(it.file);
    // The size is needed for the anchor sum, so a missing picture has to be skipped before it is
    // measured.
    if (!s) continue;
    double w = cairo_image_surface_get_width(s) * it.scale, h = cairo_image_surface_get_height(s) * it.scale;
    // Turns the anchored, y-up position into the centre that place expects. A 100 by 40 picture at
    // (11, 313) anchored 0, 1 on a 320 high screen gets centre (61, 27), so its top edge is at 7.
    place(cr, s, it.x - (it.ax - 0.5) * w, H - it.y + (it.ay - 0.5) * h, it.scale);
  }
  cairo_restore(cr);
}

// As in the other lists, entries are painted in order, so the background must come first.
std::vector<Item> titleScreen() {
  return {{"titleBG.jpg", 240, 160},        {"titleBtPlay_on.png", 240, 173},    {"titleBtStore_on.png", 240, 125},
          {"titleBtMulti_on.png", 240, 75}, {"moregamesbutton_on.png", 240, 25}, {"titleBtHelp_on.png", 451, 20},
          {"mute-big.png", 375, 20},        {"titleBtFB_on.png", 70, 20},        {"titleBtGC_on.png", 27, 20},
          {"titleBtArc_on.png", 413, 20},   {"ThemeCollect_on.png", 45, 60}};
}

// The preview picture is read from g_preview when the list is built, so the world has to be chosen
// before this is called.
std::vector<Item> worldScreen() {
  return {{"worldBg.jpg", 240, 160},       {g_preview + ".png", 240, 170},    {"worldBtPlay_on.png", 240, 28},
          {"worldBtLeft_on.png", 68, 161}, {"worldBtRight_on.png", 412, 161}, {"worldCoin.png", 364, 290},
          {"worldBtArrow_on.png", 43, 290}};
}

std::vector<Item> levelScreen() {
  std::vector<Item> v = {
      {"BgLevelSelect_" + g_tag + ".jpg", 240, 160}, {"worldBtArrow_on.png", 43, 290}, {"btGOStore_on.png", 380, 290}};
  for (int i = 0; i < 20; ++i) {
    // Levels fill rows of five, 86 apart across and 56 down. Level index 7 gives row 1, column 2,
    // and so (250, 158).
    int r = i / 5, c = i % 5;
    double x = 78 + 86 * c;
    // The first seven levels are shown open and the rest locked, so one screen shows both kinds of
    // button.
    bool open = i < 7;
    v.push_back({(open ? "LevelOn_" : "LevelOff_") + g_tag + ".png", x, 214.0 - 56 * r});
    if (!open) {
      v.push_back({"LevelSelectLock.png", x, 210.0 - 56 * r});
      continue;
    }
    // Open levels cycle through three, two and one lit stars as i % 3 goes 0, 1, 2. The middle
    // star sits 6 points higher than its neighbours.
    for (int k = 0; k < 3; ++k)
      v.push_back({k < 3 - i % 3 ? (g_tag == "snow" ? "LevelStarOn2.png" : "LevelStarOn1.png") : "LevelStarOff.png",
                   53.0 + 23 * k - 78 + x, (k == 1 ? 244.0 : 238.0) - 56 * r});
  }
  return v;
}

std::vector<Item> storeScreen() {
  // The three store sections repeat this frame and differ in the side picture and in which side
  // button uses its "_off" picture, namely the section being shown.
  std::vector<Item> v = {{"BgMain.png", 240, 160},
                         {"BgBox.png", 240, 160},
                         {"BgSide1.png", 11, 313, 0, 1},
                         {"smallCoin.png", 13, 309, 0, 1},
                         {"btAvatar_off.png", 35, 272, 0, 1},
                         {"btUpGrades_on.png", 35, 206, 0, 1},
                         {"btPowerUps_on.png", 35, 140, 0, 1},
                         {"btClose_on.png", 456, 297}};
  for (int i = 0; i < 5; ++i)
    v.push_back({"btTop" + std::to_string(i + 1) + (i == 1 ? "_off.png" : "_on.png"), 128.0 + 62 * i, 307, 0, 1});
  v.push_back({"BgCharacter.png", 193, 250, 0, 1});
  // Unlike the play mock-up, this passes table positions through unchanged, since items already
  // use y-up screen points. The item must be one less than the number in the file name.
  auto piece = [&](const std::string& f, int row, int item) {
    PiecePoint p = piecePoint(row, item, false);
    v.push_back({f, double(p.x), double(p.y)});
  };
  piece("avatars-quimble3.png", 0, 2);
  piece("avatars-clothing1.png", 4, 0);
  piece("avatars-hat12.png", 3, 11);
  v.push_back({"btLeft_on.png", 150, 162});
  v.push_back({"btRight_on.png", 424, 162});
  v.push_back({"btBuy_on.png", 290, 38});
  v.push_back({"btnClear_on.png", 421, 30});
  v.push_back({"smallCoins.png", 130, 35});
  return v;
}

std::vector<Item> upgradeScreen() {
  std::vector<Item> v = {{"BgMain.png", 240, 160},
                         {"BgBox.png", 240, 160},
                         {"BgSide2.png", 11, 313, 0, 1},
                         {"smallCoin.png", 13, 309, 0, 1},
                         {"btAvatar_on.png", 35, 272, 0, 1},
                         {"btUpGrades_off.png", 35, 206, 0, 1},
                         {"btPowerUps_on.png", 35, 140, 0, 1},
                         {"btClose_on.png", 456, 297}};
  // Positions are listed row by row from the top because the gaps are uneven; the bars, for
  // instance, step down by 70, 71 and 71.
  const double barY[4] = {244, 174, 103, 32}, labelX[4] = {181, 181, 141, 158}, labelY[4] = {265, 196, 125, 52};
  const double btnY[4] = {247, 179, 108, 34};
  const char* labels[4] = {"LabelFlyHighter.png", "LabelFlyFaster.png", "LabelStrongerMagnet.png", "LabelGetMore.png"};
  for (int r = 0; r < 4; ++r) {
    // "silder" has to stay spelled this way, since the string is used directly as the file name.
    // The row number is used twice here, giving 1_1 to 4_4.
    v.push_back({"silder" + std::to_string(r + 1) + "_" + std::to_string(r + 1) + ".png", 123, barY[r], 0, 1, 0.8});
    v.push_back({labels[r], labelX[r], labelY[r], 0, 1, 0.8});
    v.push_back({"btUpgrade_on.png", 400, btnY[r]});
  }
  return v;
}

std::vector<Item> powerupScreen() {
  std::vector<Item> v = {{"BgMain.png", 240, 160},
                         {"BgBox.png", 240, 160},
                         {"BgSide3.png", 11, 313, 0, 1},
                         {"smallCoin.png", 13, 309, 0, 1},
                         {"btAvatar_on.png", 35, 272, 0, 1},
                         {"btUpGrades_on.png", 35, 206, 0, 1},
                         {"btPowerUps_off.png", 35, 140, 0, 1},
                         {"btClose_on.png", 456, 297},
                         {"rocket.png", 126, 295, 0.5, 0.5, 0.45}};
  // The four cards run left to right, then down. Boxes are placed by their upper left corner,
  // while the button and coin on each are placed by their centre.
  const double bx[4] = {134, 304, 134, 304}, by[4] = {287, 287, 145, 145};
  const double cx[4] = {201, 371, 201, 371}, cy[4] = {179, 180, 39, 39};
  const double ix[4] = {182, 352, 177, 347}, iy[4] = {218, 218, 76, 76};
  for (int i = 0; i < 4; ++i) {
    v.push_back({"BgBox" + std::to_string(i + 1) + ".png", bx[i], by[i], 0, 1});
    v.push_back({"btCollect_on.png", cx[i], cy[i]});
    v.push_back({"powerupCoin.png", ix[i], iy[i]});
  }
  return v;
}

// Two lit stars and one unlit show both states; the repeated picture comes from the cache the
// second time.
std::vector<Item> overlayScreen() {
  return {{"BgLevelSelect_" + g_tag + ".jpg", 240, 160},
          {"LevelComLabel.png", 260, 278},
          {"GameOverScoreBg.png", 240, 176},
          {"btLevelMenu_on.png", 132, 124},
          {"btLCNxtLevel_on.png", 356, 124},
          {"btGOShare_on.png", 132, 79},
          {"btGOStore_on.png", 356, 79},
          {"LCStarOn.png", 171, 222},
          {"LCStarOn.png", 240, 222},
          {"LCStarOff.png", 305, 222}};
}

std::vector<Item> helpScreen() {
  return {{"bg_help.png", 240, 160}, {"bg_help_over.png", 240, 160}, {"btnClose_help_on.png", 456, 297}};
}

// Red parts belong to the upper slider at 200 and blue to the lower at 130. The blue bar is
// shifted 70 left to x 171, and its catch sits 70 right of that, at 241.
std::vector<Item> optionScreen() {
  return {{"option_back.png", 240, 160},
          {"text_option.png", 240, 280},
          {"text_music.png", 240, 230},
          {"text_sound.png", 240, 160},
          {"option_vol_back.png", 240, 200},
          {"option_vol_back.png", 240, 130},
          {"slider_red_bar.png", 241, 200},
          {"slider_blue_bar.png", 241 - 70, 130, 0.5, 0.5, 1.0},
          {"slider_red_catch.png", 241 + 60, 200},
          {"slider_blue_catch.png", 241 - 70 + 70, 130},
          {"loading.png", 240, 60}};
}

std::vector<Item> gameOverScreen() {
  return {{"BgLevelSelect_" + g_tag + ".jpg", 240, 160},
          {"GameOverQvBg.png", 240, 276},
          {"GameOverTxt.png", 240, 228},
          {"GameOverScoreBg.png", 240, 176},
          {"btLevelMenu_on.png", 132, 77},
          {"btTryAgain_on.png", 240, 124},
          {"btGOShare_on.png", 380, 34},
          {"titleBtGC_on.png", 452, 34},
          {"btGOStore_on.png", 350, 77}};
}

std::vector<Item> pauseScreen() {
  return {{"BgLevelSelect_" + g_tag + ".jpg", 240, 160},
          {"PauseQvBg.png", 240, 270},
          {"PauseTxt.png", 240, 219},
          {"btPauseResume_on.png", 244, 172},
          {"btLevelMenu_off.png", 244, 124},
          {"btPauseRestart_on.png", 244, 76}};
}

std::vector<Item> inviteScreen() {
  return {{"BgMain.png", 240, 160}, {"newBg.png", 240, 160}, {"btnYes_on.png", 240, 35}, {"btClose_on.png", 456, 297}};
}

// Positions are in 1024 by 768 points, so this list must be drawn with that W and H; the default
// phone size would clip and misplace it.
std::vector<Item> padStoreScreen() {
  std::vector<Item> v = {{"BgMain-iPad.jpg", 512, 384},
                         {"BgBox-iPad.png", 512, 384},
                         {"BgSide1-iPad.png", 23, 751, 0, 1},
                         {"smallCoin-iPad.png", 23, 741, 0, 1},
                         {"btAvatar_off-iPad.png", 57, 661, 0, 1},
                         {"btUpGrades_on-iPad.png", 57, 499, 0, 1},
                         {"btPowerUps_on-iPad.png", 57, 340, 0, 1},
                         {"btClose_on-iPad.png", 980, 720}};
  // The tabs are 134, 132, 131 and 133 points apart, so they are listed instead of computed from a
  // fixed step as on the phone.
  const double tx[5] = {272, 406, 538, 669, 802};
  for (int i = 0; i < 5; ++i) v.push_back({"btTop" + std::to_string(i + 1) + "_on-iPad.png", tx[i], 737, 0, 1});
  v.push_back({"BgCharacter-iPad.png", 395, 604, 0, 1});
  // Passing true selects the tablet positions from the piece table, which match the coordinates of
  // this screen.
  auto piece = [&](const std::string& f, int row, int item) {
    PiecePoint p = piecePoint(row, item, true);
    v.push_back({f, double(p.x), double(p.y)});
  };
  piece("avatars-quimble5-iPad.png", 0, 4);
  piece("avatars-sunglasses5-iPad.png", 2, 4);
  piece("avatars-hat8-iPad.png", 3, 7);
  v.push_back({"btLeft_on-iPad.png", 319, 390});
  v.push_back({"btRight_on-iPad.png", 910, 390});
  v.push_back({"btEquip_on-iPad.png", 618, 92});
  v.push_back({"btnClear_on-iPad.png", 900, 70});
  v.push_back({"btnChangeName_on-iPad.png", 360, 70});
  v.push_back({"btChk_on-iPad.png", 785, 215});
  return v;
}

std::vector<Item> padUpgradeScreen() {
  std::vector<Item> v = {{"BgMain-iPad.jpg", 512, 384},
                         {"BgBox-iPad.png", 512, 384},
                         {"BgSide2-iPad.png", 23, 751, 0, 1},
                         {"smallCoin-iPad.png", 23, 741, 0, 1},
                         {"btAvatar_on-iPad.png", 57, 661, 0, 1},
                         {"btUpGrades_off-iPad.png", 57, 499, 0, 1},
                         {"btPowerUps_on-iPad.png", 57, 340, 0, 1},
                         {"btClose_on-iPad.png", 980, 720}};
  const double barY[4] = {586, 419, 248, 76}, labelX[4] = {387, 387, 299, 336}, labelY[4] = {638, 470, 301, 127};
  const double btnY[4] = {581, 419, 248, 70};
  const char* labels[4] = {"LabelFlyHighter", "LabelFlyFaster", "LabelStrongerMagnet", "LabelGetMore"};
  for (int r = 0; r < 4; ++r) {
    // The second number counts down as the rows go on, 1_6, 2_5, 3_4 and 4_3, so the sheet shows
    // other bar pictures than the phone screen does.
    v.push_back({"silder" + std::to_string(r + 1) + "_" + std::to_string(6 - r) + "-iPad.png", 264, barY[r], 0, 1});
    v.push_back({std::string(labels[r]) + "-iPad.png", labelX[r], labelY[r], 0, 1});
    v.push_back({"btUpgrade_on-iPad.png", 885, btnY[r]});
  }
  return v;
}

std::vector<Item> padTitleScreen() {
  return {{"titleBG-iPad.jpg", 512, 384},           {"titleBtPlay_on-iPad.png", 512, 378},
          {"titleBtStore_on-iPad.png", 512, 268},   {"titleBtMulti_on-iPad.png", 512, 153},
          {"moregamesbutton-iPad_on.png", 512, 48}, {"titleBtHelp_on-iPad.png", 964, 46},
          {"mute-big-iPad.png", 798, 46},           {"titleBtFB_on-iPad.png", 150, 46},
          {"titleBtGC_on-iPad.png", 58, 46},        {"titleBtArc_on-iPad.png", 882, 46},
          {"ThemeCollect_on-iPad.png", 95, 144}};
}

std::vector<Item> padLevelScreen() {
  // Two worlds have their buttons and locks 4 points further left. The stars below use a fixed
  // column start and do not move with them.
  bool shifted = g_tag == "desert" || g_tag == "city";
  std::vector<Item> v = {{"BgLevelSelect_" + g_tag + "-iPad.jpg", 512, 384},
                         {"worldBtArrow_on-iPad.png", 92, 694},
                         {"btGOStore_on-iPad.png", 809, 694}};
  for (int i = 0; i < 20; ++i) {
    int r = i / 5, c = i % 5;
    double x = (shifted ? 162 : 166) + 183 * c;
    // Twelve levels are open here against seven on the phone. Index 12 is the first locked one, at
    // row 2, column 2, which is (532, 246) when not shifted.
    bool open = i < 12;
    v.push_back({(open ? "LevelOn_" : "LevelOff_") + g_tag + "-iPad.png", x, 514.0 - 134 * r});
    if (!open) {
      v.push_back({"LevelSelectLock-iPad.png", x, 504.0 - 134 * r});
      continue;
    }
    for (int k = 0; k < 3; ++k)
      v.push_back({k < 3 - i % 3 ? "LevelStarOn1-iPad.png" : "LevelStarOff-iPad.png", 113.0 + 49 * k + 183 * c,
                   (k == 1 ? 586.0 : 571.0) - 134 * r});
  }
  return v;
}

}  // namespace

bool writeContactSheet(const std::vector<ManifestEntry>& entries, const std::string& resources, const std::string& out,
                       int world) {
  const WorldTheme& theme = worldTheme(world);
  // These must be set before any screen list is built further down, because the lists copy the
  // names into their items at that moment.
  g_tag = theme.tag;
  g_preview = theme.preview;
  std::vector<std::string> names;
  // Keeps texture entries in phone size that carry no other world's marker. The filter uses the
  // theme's own world number, so it agrees with the tag and preview just taken from it.
  for (const auto& e : entries)
    if (e.kind == "texture" && isPicture(e.name) && oneX(e.name) && !otherWorld(e.name, theme.world))
      names.push_back(e.name);
  // The grid starts below the tablet screens, which begin at 1380 and are 360 high, ending at
  // 1740. Moving or adding mock-ups means adjusting top as well.
  const double cellW = 150, cellH = 130, top = 1760;
  const int cols = 16;
  // Adding cols - 1 rounds the division up: 33 pictures need 3 rows, which makes the sheet 2400 by
  // 2160.
  int rows = static_cast<int>((names.size() + cols - 1) / cols);
  int W = static_cast<int>(cols * cellW), H = static_cast<int>(top + rows * cellH + 10);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  setColor(cr, rgb(70, 70, 80));
  cairo_paint(cr);
  Images img(resources);
  playMockup(cr, img, 20, 20);
  // The multipliers spread the choices, so the eight characters wear eight different hats and
  // eight different flags. The remainders keep each item inside the range used for its kind.
  for (int i = 0; i < 8; ++i)
    previewMockup(cr, img, 520 + (i % 4) * 200, 20 + (i / 4) * 200, i, (i * 5) % 13, i % 5, (i * 7) % 34, i % 7);
  previewMockup(cr, img, 1340, 20, 1, 4, 3, 20, 6, true);
  previewMockup(cr, img, 1680, 20, 6, 8, 0, 14, 3, true);
  // Twelve screens in four columns and three rows. Steps of 500 by 340 leave a gap of 20 around
  // the 480 by 320 frames.
  const std::vector<Item> screens[12] = {titleScreen(),   worldScreen(),    levelScreen(),   helpScreen(),
                                         storeScreen(),   upgradeScreen(),  powerupScreen(), inviteScreen(),
                                         overlayScreen(), gameOverScreen(), pauseScreen(),   optionScreen()};
  for (int i = 0; i < 12; ++i) screenMockup(cr, img, 20 + (i % 4) * 500, 360 + (i / 4) * 340, screens[i]);
  const std::vector<Item> padScreens[4] = {padTitleScreen(), padLevelScreen(), padStoreScreen(), padUpgradeScreen()};
  // W and H are passed here because these lists use tablet points; each screen still comes out 480
  // wide and so fits the same 500 step.
  for (int i = 0; i < 4; ++i) screenMockup(cr, img, 20 + i * 500, 1380, padScreens[i], 1024, 768);
  text(cr, "quimble: pictures of world " + std::to_string(theme.world) + " and the avatar pieces", 2060, 40, 16,
       {1, 1, 1}, {0, 0, 0, 0}, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    double x = (i % cols) * cellW, y = top + (i / cols) * cellH;
    // checkerboard so transparency shows
    for (int cy = 0; cy < 11; ++cy)
      for (int cx = 0; cx < 15; ++cx) {
        // The parity of column plus row alternates the two greys. Fifteen by eleven squares cover
        // 145.5 by 110 units and leave the foot of the cell for the name.
        setColor(cr, (cx + cy) % 2 ? rgb(150, 150, 160) : rgb(120, 120, 130));
        cairo_rectangle(cr, x + 2 + cx * 9.7, y + 2 + cy * 10, 9.7, 10);
        cairo_fill(cr);
      }
    cairo_surface_t* s = img.get(names[i]);
    if (s) {
      double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      // Small pictures keep their size and larger ones shrink to fit 142 by 104. A 512 by 512
      // picture is limited by height, to about 0.203.
      double k = std::min({1.0, (cellW - 8) / w, (cellH - 26) / h});
      place(cr, s, x + cellW / 2, y + 2 + (cellH - 22) / 2, k);
    }
    // The name is written even when the picture failed to load, so the gap can be identified. Long
    // names shrink to 144 units and stay within their cell.
    text(cr, names[i], x + cellW / 2, y + cellH - 10, 10, {1, 1, 1}, {0, 0, 0, 0}, 0, cellW - 6, "DejaVu Sans");
  }
  // Only the drawing context ends here. The sheet has its own reference and stays valid for
  // saving, after which it is released whether or not the write worked.
  cairo_destroy(cr);
  bool ok = savePng(sheet, out);
  cairo_surface_destroy(sheet);
  if (ok) std::cout << "contact sheet: " << names.size() << " pictures in " << out << "\n";
  // The result reflects only whether the PNG was written; pictures that could not be loaded are
  // reported on the error stream and do not make it false.
  return ok;
}

}  // namespace art
