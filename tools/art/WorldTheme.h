#pragma once
// The look of each of the six worlds and the painters of their scenery.
#include "Canvas.h"

namespace art {

struct WorldTheme {
  int world;            // 1..6
  const char* tag;      // file-name tag: "snow", "desert", ...
  const char* title;    // the world's name as the player reads it
  const char* preview;  // world-selection preview base name
  Color skyTop, skyMid, skyHorizon;
  Color far, farLight;  // distant scenery
  Color hillA, hillB;   // the two stripe colours of the hills
  Color accent;         // tiles, banners
};

const WorldTheme& worldTheme(int world);

// The sky gradient over a band of height h, from colour a (top) to b (bottom).
void paintGradient(cairo_t* cr, double w, double y, double h, Color a, Color b);
// Distant scenery standing on baseY (y-down), repeating every w units.
void paintHorizon(cairo_t* cr, const WorldTheme& t, double w, double baseY, double height, Rng& rng);
// Clouds, stars, bubbles... over a band, repeating every w units.
void paintSkyMotifs(cairo_t* cr, const WorldTheme& t, double w, double y, double h, Rng& rng);
// The tiling hill picture: stripes and small motifs, the same upside down.
void paintHillPattern(cairo_t* cr, const WorldTheme& t, double size);
// Rolling foreground hills below baseY, striped like the hills in play.
void paintForegroundHills(cairo_t* cr, const WorldTheme& t, double w, double h, double baseY, double amplitude,
                          double phase);
// A whole little scene of the world: sky, horizon, hills (used for menus).
void paintScene(cairo_t* cr, const WorldTheme& t, double w, double h, uint64_t seed);

}  // namespace art
