#pragma once
// Small pictograms shared by buttons, the HUD and the store. Each is drawn
// centred on (cx, cy) within a box of about size x size.
#include "Canvas.h"

namespace art {

void iconSpeaker(cairo_t* cr, double cx, double cy, double size, Color c);
void iconPodium(cairo_t* cr, double cx, double cy, double size, Color c);
void iconTrophy(cairo_t* cr, double cx, double cy, double size, Color c);
void iconPause(cairo_t* cr, double cx, double cy, double size, Color c);
void iconCross(cairo_t* cr, double cx, double cy, double size, Color c);
void iconCheck(cairo_t* cr, double cx, double cy, double size, Color c);
void iconSocial(cairo_t* cr, double cx, double cy, double size, Color c);  // the lower-case "f"
void iconQuestion(cairo_t* cr, double cx, double cy, double size, Color c);
void iconBack(cairo_t* cr, double cx, double cy, double size, Color c);
// A rocket pointing along angle (radians, 0 = right, y-down).
void rocket(cairo_t* cr, double cx, double cy, double length, double angle, bool flame);
void iconHat(cairo_t* cr, double cx, double cy, double size);
void iconGlasses(cairo_t* cr, double cx, double cy, double size);
void iconFlag(cairo_t* cr, double cx, double cy, double size);
void iconShirt(cairo_t* cr, double cx, double cy, double size);
void iconFace(cairo_t* cr, double cx, double cy, double size);
void iconMagnet(cairo_t* cr, double cx, double cy, double size);
void iconCoins(cairo_t* cr, double cx, double cy, double size);
void iconWings(cairo_t* cr, double cx, double cy, double size);
void iconSpeed(cairo_t* cr, double cx, double cy, double size);
void padlock(cairo_t* cr, double cx, double cy, double size);

}  // namespace art
