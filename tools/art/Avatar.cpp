// The quimble's pictures: body frames of the 8 characters and the hats,
// glasses, flags and suits. Each picture is centred where the avatar
// position tables put it, so that it lands on the body both on the store's
// preview and in play.
#include <cmath>
#include <functional>
#include <string>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "RecipeBook.h"

namespace art {

namespace {

struct Device {
  const char* suffix;
  double unitsToPixels;   // body units (iPhone points) to picture pixels
  double pointsToPixels;  // table points to picture pixels
  bool iPad;
};

// The iPad preview box is 439 points where the iPhone one is 188.
constexpr double kAvatarPad = 439.0 / 188.0;
const Device kPhoneDevice{".png", 1.0, 1.0, false};
const Device kHdDevice{"-hd.png", 2.0, 2.0, false};
const Device kPadDevice{"-iPad.png", kAvatarPad, 1.0, true};

void addPiece(RecipeBook& b, const std::string& stem, const Device& d, int row, int item,
              const std::function<void(cairo_t*)>& draw) {
  PiecePoint p = piecePoint(row, item, d.iPad), o = piecePoint(0, 0, d.iPad);
  // Measured in table points (iPad pixels on the iPad), so that a "-hd"
  // picture is exactly twice its 1x one: the composite picture halves it.
  double out = d.iPad ? 1.0 : d.pointsToPixels;
  double m = d.unitsToPixels / out;
  double mx = (p.x - o.x) * d.pointsToPixels / out, my = -(p.y - o.y) * d.pointsToPixels / out;
  cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* rc = cairo_create(rec);
  cairo_scale(rc, m, -m);
  draw(rc);
  cairo_destroy(rc);
  double x, y, w, h;
  cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
  cairo_surface_destroy(rec);
  int hx = static_cast<int>(std::ceil(std::max(std::fabs(x - mx), std::fabs(x + w - mx)) + 2));
  int hy = static_cast<int>(std::ceil(std::max(std::fabs(y - my), std::fabs(y + h - my)) + 2));
  int W = static_cast<int>(2 * hx * out), H = static_cast<int>(2 * hy * out);
  double cx = mx * out, cy = my * out, k = d.unitsToPixels;
  b.addExact(stem + d.suffix, W, H, [=](cairo_t* cr, double pw, double ph) {
    cairo_translate(cr, pw / 2 - cx, ph / 2 - cy);
    cairo_scale(cr, k, -k);
    draw(cr);
  });
}

}  // namespace

void addAvatarRecipes(RecipeBook& b) {
  for (int c = 0; c < kCharacters; ++c) {
    std::string stem = "avatars-quimble" + std::to_string(c + 1);
    auto plain = [c](cairo_t* cr) { drawBody(cr, c, BodyFrame::Plain); };
    for (const Device* d : {&kPhoneDevice, &kHdDevice, &kPadDevice}) addPiece(b, stem, *d, 0, c, plain);
    const std::pair<const char*, BodyFrame> frames[] = {{"_mouth1", BodyFrame::Mouth1},
                                                        {"_mouth2", BodyFrame::Mouth2},
                                                        {"_fly1", BodyFrame::Fly1},
                                                        {"_fly2", BodyFrame::Fly2}};
    for (auto [name, frame] : frames) {
      auto fn = [c, frame = frame](cairo_t* cr) { drawBody(cr, c, frame); };
      for (const Device* d : {&kPhoneDevice, &kPadDevice}) addPiece(b, stem + name, *d, 0, c, fn);
    }
  }
  struct Kind {
    const char* stem;
    int row, count;
    void (*draw)(cairo_t*, int);
  };
  const Kind kinds[] = {{"avatars-flag", 1, kFlags, drawFlag},
                        {"avatars-sunglasses", 2, kGlasses, drawGlasses},
                        {"avatars-hat", 3, kHats, drawHat},
                        {"avatars-clothing", 4, kSuits, drawSuit}};
  for (const Kind& kind : kinds)
    for (int i = 0; i < kind.count; ++i) {
      auto fn = [draw = kind.draw, i](cairo_t* cr) { draw(cr, i); };
      for (const Device* d : {&kPhoneDevice, &kHdDevice, &kPadDevice})
        addPiece(b, kind.stem + std::to_string(i + 1), *d, kind.row, i, fn);
    }
}

}  // namespace art
