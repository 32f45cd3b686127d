#include "IntroFilm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AvatarPieces.h"
#include "Canvas.h"
#include "WorldTheme.h"

namespace movie {

namespace {
constexpr double W = IntroFilm::kWidth, H = IntroFilm::kHeight;
constexpr int kWorld = 1;  // the snow world, as on the title

// The hills: a crest every kHillLength, the ground kHillBase +- kHillAmp.
constexpr double kHillLength = 360, kHillBase = 250, kHillAmp = 34;
// The camera follows the slide at this speed (design units a second).
constexpr double kScrollSpeed = 184;
// The slide ends on a crest at kTakeOff; then the quimble flies.
constexpr double kTakeOff = 1.5;
constexpr double kHeroStartX = 86, kHeroSlideX = 48, kHeroFlySpeedX = 110;
constexpr double kLiftSpeed = 185, kGravity = 165;
constexpr double kHeroScale = 0.85;
constexpr double kFeet = 31;  // body centre to the soles, in body units
// The first crest sits this far to the left of the start (the slide starts just past it).
constexpr double kHillOffset = -50.4;

const art::Color kLetters[7] = {art::rgb(255, 150, 40),  art::rgb(70, 150, 240), art::rgb(90, 200, 80),
                                art::rgb(250, 130, 190), art::rgb(250, 215, 50), art::rgb(160, 100, 220),
                                art::rgb(235, 70, 60)};

double easeOutBack(double x) {
  x = std::clamp(x, 0.0, 1.0);
  const double c = 1.70158;
  double p = x - 1;
  return 1 + (c + 1) * p * p * p + c * p * p;
}

double heroWorldX(double t) {
  double slide = std::min(t, kTakeOff);
  double screenX = kHeroStartX + kHeroSlideX * slide / kTakeOff + kHeroFlySpeedX * std::max(0.0, t - kTakeOff);
  return screenX + kScrollSpeed * t;
}
}  // namespace

IntroFilm::IntroFilm() {
  const auto& theme = art::worldTheme(kWorld);
  art::Rng rng(std::string("introvid"));

  sky_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(sky_);
  art::paintGradient(cr, W, 0, H * 0.8, theme.skyTop, theme.skyHorizon);
  art::setColor(cr, theme.skyHorizon);
  cairo_rectangle(cr, 0, H * 0.79, W, H * 0.21);
  cairo_fill(cr);
  art::paintSkyMotifs(cr, theme, W, 0, H * 0.45, rng);
  cairo_destroy(cr);

  horizon_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cr = cairo_create(horizon_);
  art::paintHorizon(cr, theme, W, H * 0.66, H * 0.25, rng);
  cairo_destroy(cr);

  // The hill picture of play, tiled as the game tiles it.
  const int tile = 256;
  cairo_surface_t* pat = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile, tile);
  cr = cairo_create(pat);
  cairo_scale(cr, tile / 512.0, tile / 512.0);
  art::paintHillPattern(cr, theme, 512);
  cairo_destroy(cr);
  hillFill_ = cairo_pattern_create_for_surface(pat);
  cairo_pattern_set_extend(hillFill_, CAIRO_EXTEND_REPEAT);
  cairo_surface_destroy(pat);
}

IntroFilm::~IntroFilm() {
  cairo_pattern_destroy(hillFill_);
  cairo_surface_destroy(horizon_);
  cairo_surface_destroy(sky_);
}

double IntroFilm::groundY(double x) const {
  double phase = 2 * M_PI * (x + kHillOffset) / kHillLength;
  return kHillBase - kHillAmp * std::cos(phase);
}

double IntroFilm::groundSlope(double x) const {
  double phase = 2 * M_PI * (x + kHillOffset) / kHillLength;
  return kHillAmp * 2 * M_PI / kHillLength * std::sin(phase);
}

void IntroFilm::drawHills(cairo_t* cr, double scroll) const {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, H);
  for (int i = 0; i <= 96; ++i) {
    double x = W * i / 96.0;
    cairo_line_to(cr, x, groundY(x + scroll));
  }
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
  cairo_save(cr);
  // The stripes move with the ground.
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, std::fmod(scroll, 256.0), 0);
  cairo_pattern_set_matrix(hillFill_, &m);
  cairo_set_source(cr, hillFill_);
  cairo_fill_preserve(cr);
  art::setColor(cr, {0, 0, 0, 0.5});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void IntroFilm::drawCoins(cairo_t* cr, double scroll, double heroX) const {
  // A row of coins down the first slope; the quimble takes them as it passes.
  for (int i = 0; i < 6; ++i) {
    double wx = 200 + 34 * i;
    if (wx < heroX + 6) continue;
    double sx = wx - scroll;
    if (sx < -20 || sx > W + 20) continue;
    art::goldCoin(cr, sx, groundY(wx) - 16, 8);
  }
}

void IntroFilm::drawHero(cairo_t* cr, double t, double scroll) const {
  double wx = heroWorldX(t);
  double sx = wx - scroll;
  cairo_save(cr);
  if (t <= kTakeOff) {
    // Sliding: soles on the snow, leaning with the slope.
    double angle = std::atan(groundSlope(wx));
    cairo_translate(cr, sx, groundY(wx));
    cairo_rotate(cr, angle);
    cairo_translate(cr, 0, -kFeet * kHeroScale);
    cairo_scale(cr, kHeroScale, -kHeroScale);
    art::drawBody(cr, 0, t < 0.3 ? art::BodyFrame::Plain : art::BodyFrame::Mouth1);
  } else {
    double f = t - kTakeOff;
    double y = groundY(heroWorldX(kTakeOff)) - kFeet * kHeroScale - kLiftSpeed * f + 0.5 * kGravity * f * f;
    // A little spin of joy on the way up.
    double angle = -2 * M_PI * std::min(1.0, f / 0.9);
    cairo_translate(cr, sx, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, kHeroScale, -kHeroScale);
    int flap = static_cast<int>(f * 8) % 2;
    art::drawBody(cr, 0, flap ? art::BodyFrame::Fly2 : art::BodyFrame::Fly1);
  }
  cairo_restore(cr);
}

void IntroFilm::drawTitle(cairo_t* cr, double t) const {
  static const char* letters = "QUIMBLE";
  const double size = 46, step = size * 0.64;
  for (int i = 0; i < 7; ++i) {
    double start = 0.7 + 0.11 * i;
    if (t < start) continue;
    double k = easeOutBack((t - start) / 0.4);
    double x = W / 2 + (i - 3) * step;
    double rest = H * 0.18 + std::sin(i * 1.1) * size * 0.08;
    double y = -size + (rest + size) * k;
    std::string ch(1, letters[i]);
    art::text(cr, ch, x + size * 0.04, y + size * 0.06, size, {0, 0, 0, 0.3}, {0, 0, 0, 0.3}, size * 0.08);
    art::text(cr, ch, x, y, size, kLetters[i], {1, 1, 1}, size * 0.08);
    art::text(cr, ch, x, y, size, kLetters[i], art::darker(kLetters[i], 0.6), size * 0.025);
  }
  if (t > 2.2) {
    double a = std::min(1.0, (t - 2.2) / 0.5);
    cairo_push_group(cr);
    art::text(cr, "slide down, fly high!", W / 2, H * 0.31, 15, {1, 1, 1}, art::rgb(30, 70, 140), 1.5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
  }
}

void IntroFilm::drawFrame(cairo_t* cr, int index) const {
  double t = static_cast<double>(index) / kFps;
  double scroll = kScrollSpeed * t;

  cairo_save(cr);
  cairo_set_source_surface(cr, sky_, 0, 0);
  cairo_paint(cr);
  // Distant scenery at a third of the ground's speed, one repeat after another.
  double far = std::fmod(scroll / 3, W);
  for (int k = 0; k < 2; ++k) {
    cairo_set_source_surface(cr, horizon_, -far + k * W, 0);
    cairo_paint(cr);
  }
  drawHills(cr, scroll);
  drawCoins(cr, scroll, heroWorldX(t));
  drawHero(cr, t, scroll);
  drawTitle(cr, t);
  cairo_restore(cr);
}

}  // namespace movie
