#pragma once
// The pickups of play, drawn once for their own pictures and again wherever
// another picture shows them (the help screen), so the two cannot differ.
#include <array>

#include "Canvas.h"

namespace art {

enum class Pickup { Speed, Time, Dead, DoublePoints, Magnet, Booster };

// The five a player grabs; the dead one is to be dodged.
inline constexpr std::array<Pickup, 5> kPowerUps{Pickup::Speed, Pickup::Time, Pickup::DoublePoints, Pickup::Magnet,
                                                 Pickup::Booster};
// A power-up's picture is this many points square.
inline constexpr double kPickupSize = 30;

// The picture's file stem ("coin_speed").
const char* pickupFile(Pickup kind);
// The picture filling a w x h box from the origin.
void drawPickup(cairo_t* cr, Pickup kind, double w, double h);
// The same picture, `size` square, centred on (cx, cy).
void drawPickupAt(cairo_t* cr, Pickup kind, double cx, double cy, double size);

}  // namespace art
