#pragma once
// The quimble's body and its accessories, drawn in body coordinates: origin
// at the centre of the first character's body on the avatar preview, y up,
// one unit per iPhone point. The body's radius is kBodyRadius.
#include <cairo.h>

#include <string>

namespace art {

constexpr double kBodyRadius = 29;
constexpr int kCharacters = 8, kHats = 13, kGlasses = 5, kFlags = 34, kSuits = 7;

enum class BodyFrame { Plain, Mouth1, Mouth2, Fly1, Fly2 };

void drawBody(cairo_t* cr, int character, BodyFrame frame);  // character 0..7
void drawHat(cairo_t* cr, int item);
void drawGlasses(cairo_t* cr, int item);
void drawFlag(cairo_t* cr, int item);
void drawSuit(cairo_t* cr, int item);

// The position tables of the avatar pieces (rows: 0 character, 1 flag,
// 2 glasses, 3 hat, 4 suit), in screen points of the avatar preview.
struct PiecePoint {
  int x, y;
};
PiecePoint piecePoint(int row, int item, bool iPad);

}  // namespace art
