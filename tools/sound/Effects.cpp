// The game's sound effects: short mono sounds, each built from a few tones,
// noise bursts and, for the cheers, a tiny formant voice.
#include <cmath>

#include "Recipe.h"

namespace synth {
namespace {

// The release is counted back from the end of the sound, so one close to the sound's full length
// leaves almost no hold: the level falls soon after the attack.
Envelope pluck(double release, double curve = 2.5, double attack = 0.003) {
  Envelope e;
  e.attack = attack;
  e.release = release;
  e.curve = curve;
  return e;
}

// With hzTo at 0 the pitch stays steady. The fade takes nine tenths of the duration: a 0.07 s blip
// starts falling at 0.007 s.
void blip(Mix& m, double start, double dur, double hz, Wave wave, double amp, double hzTo = 0) {
  ToneSpec t;
  t.start = start;
  t.dur = dur;
  t.hzFrom = hz;
  t.hzTo = hzTo;
  t.wave = wave;
  t.amp = amp;
  t.env = pluck(dur * 0.9);
  tone(m, t);
}

// With hzTo at 0 the filter stays centred on hzFrom. Each sample takes one draw from dice, so
// changing a burst's length or place shifts the random values drawn after it.
void burst(Mix& m, Dice& dice, double start, double dur, double amp, double hzFrom, double hzTo, double q,
           Envelope env) {
  NoiseSpec n;
  n.start = start;
  n.dur = dur;
  n.amp = amp;
  n.hzFrom = hzFrom;
  n.hzTo = hzTo;
  n.q = q;
  n.env = env;
  noise(m, dice, n);
}

// A low thump under an impact: a sine whose pitch drops fast.
void thump(Mix& m, double start, double dur, double hzFrom, double hzTo, double amp) {
  ToneSpec t;
  t.start = start;
  t.dur = dur;
  t.hzFrom = hzFrom;
  t.hzTo = hzTo;
  t.amp = amp;
  // The fade is as long as the tone, so there is no hold; the 2 ms attack just softens the onset.
  t.env = pluck(dur, 2.0, 0.002);
  tone(m, t);
}

// Copies of the sound, later and softer: a cheap room.
void echo(Mix& m, double delay, double gain, int repeats) {
  size_t d = static_cast<size_t>(delay * kRate);
  // Taken before the mix grows, so the loop covers just the frames present on entry.
  size_t n = m.frames();
  // The loop writes to left directly, without the growth that Mix::add brings, so room for the
  // last repeat must exist first. A delay of 0.11 s is 2425 frames; three repeats need 7275 more.
  m.ensure(n + d * repeats);
  for (int r = 1; r <= repeats; ++r) {
    double g = std::pow(gain, r);
    for (size_t i = 0; i < n; ++i) m.left[i + d * r] += static_cast<float>(m.left[i] * g);
  }
}

Mix coin() {
  Mix m;
  blip(m, 0.0, 0.07, 988, Wave::Square, 0.30);
  blip(m, 0.0, 0.07, 1976, Wave::Sine, 0.15);
  blip(m, 0.06, 0.26, 1319, Wave::Square, 0.30);
  blip(m, 0.06, 0.26, 2637, Wave::Sine, 0.12);
  lowPass(m.left, 6000);  // takes the edge off the squares, which the encoder would overshoot
  return m;
}

Mix levelClear() {
  Mix m;
  const int run[] = {72, 76, 79, 84};
  // Notes start 0.13 s apart but last 0.22 s, so they overlap. The last runs from 0.39 to 0.61 s,
  // into the chord that enters at 0.55 s.
  for (int i = 0; i < 4; ++i) {
    blip(m, 0.13 * i, 0.22, noteHz(run[i]), Wave::Square, 0.22);
    blip(m, 0.13 * i, 0.22, noteHz(run[i] + 12), Wave::Triangle, 0.16);
  }
  for (int note : {72, 76, 79, 84, 60}) {
    ToneSpec t;
    t.start = 0.55;
    t.dur = 1.2;
    t.hzFrom = noteHz(note);
    t.wave = note == 60 ? Wave::Triangle : Wave::Pulse25;
    t.amp = 0.12;
    t.env.attack = 0.01;
    t.env.release = 0.9;
    t.env.curve = 1.5;
    t.vibratoHz = 6;
    t.vibratoDepth = 0.006;
    tone(m, t);
  }
  Dice dice(11);
  // range includes both ends, giving notes 96 to 103. The last blip ends at 1.42 s, while the
  // chord sounds until 1.75 s.
  for (int i = 0; i < 8; ++i) blip(m, 0.6 + 0.1 * i, 0.12, noteHz(96 + dice.range(0, 7)), Wave::Sine, 0.08);
  return m;
}

Mix buttonClick() {
  Mix m;
  Dice dice(21);
  blip(m, 0.0, 0.05, 1500, Wave::Sine, 0.6, 800);
  burst(m, dice, 0.0, 0.012, 0.35, 3500, 3500, 1.2, pluck(0.01, 2, 0.0005));
  return m;
}

Mix buyCoins() {
  Mix m;
  Dice dice(31);
  burst(m, dice, 0.0, 0.12, 0.35, 2500, 6000, 0.8, pluck(0.1, 2));
  // The burst has already drawn from dice, so changing its length also changes the pitches picked
  // here.
  for (int i = 0; i < 7; ++i) {
    double at = 0.05 + 0.07 * i;
    double hz = noteHz(88 + dice.range(0, 9));
    blip(m, at, 0.12, hz, Wave::Square, 0.16);
    blip(m, at + 0.04, 0.18, hz * 1.335, Wave::Sine, 0.14);
  }
  return m;
}

Mix buyItems() {
  Mix m;
  blip(m, 0.0, 0.25, noteHz(79), Wave::Triangle, 0.35);
  blip(m, 0.0, 0.25, noteHz(91), Wave::Sine, 0.15);
  ToneSpec t;
  t.start = 0.12;
  t.dur = 0.6;
  t.hzFrom = noteHz(84);
  t.wave = Wave::Triangle;
  t.amp = 0.4;
  t.env = pluck(0.5, 1.8);
  tone(m, t);
  // The spec keeps its start, length and envelope; pitch, wave and level change for a softer layer
  // an octave up.
  t.hzFrom = noteHz(96);
  t.wave = Wave::Sine;
  t.amp = 0.15;
  tone(m, t);
  return m;
}

// The bonus is ready: a rising sparkle.
Mix bonusSparkle() {
  Mix m;
  const int scale[] = {0, 2, 4, 7, 9};
  for (int i = 0; i < 10; ++i) {
    // The five steps repeat an octave higher from i = 5: for i = 7 the note is 84 + 4 + 12 = 100.
    int note = 84 + scale[i % 5] + 12 * (i / 5);
    blip(m, 0.06 * i, 0.16, noteHz(note), Wave::Sine, 0.3);
    blip(m, 0.06 * i, 0.10, noteHz(note) * 2, Wave::Triangle, 0.08);
  }
  // Must come last, because it repeats what is already in the mix.
  echo(m, 0.11, 0.35, 3);
  return m;
}

Mix bigCrash() {
  Mix m;
  Dice dice(41);
  burst(m, dice, 0.0, 0.9, 0.9, 900, 90, 0.6, pluck(0.85, 2.2, 0.001));
  thump(m, 0.0, 0.5, 140, 38, 0.8);
  // The random shift of up to 20 ms breaks the even 70 ms spacing but is too small to change the
  // order of the bursts.
  for (int i = 0; i < 9; ++i)
    burst(m, dice, 0.05 + 0.07 * i + 0.02 * dice.unit(), 0.03, 0.4, 2500 + 300 * dice.range(0, 6), 0, 2,
          pluck(0.025, 2, 0.001));
  return m;
}

Mix impactSnow() {
  Mix m;
  Dice dice(51);
  burst(m, dice, 0.0, 0.32, 0.6, 1600, 500, 0.7, pluck(0.3, 1.8, 0.002));
  thump(m, 0.0, 0.2, 95, 50, 0.6);
  return m;
}

Mix impactDesert() {
  Mix m;
  Dice dice(52);
  burst(m, dice, 0.0, 0.5, 0.55, 800, 250, 0.5, pluck(0.45, 1.4, 0.004));
  burst(m, dice, 0.05, 0.4, 0.2, 5000, 3000, 1.0, pluck(0.35, 1.2, 0.02));
  thump(m, 0.0, 0.22, 90, 45, 0.6);
  return m;
}

Mix impactCity() {
  Mix m;
  Dice dice(53);
  // Inharmonic partials of a metal panel.
  const double partials[] = {523, 1231, 1874, 2630, 3412};
  for (int i = 0; i < 5; ++i) {
    ToneSpec t;
    // Higher partials are shorter and softer: the first lasts 0.6 s at 0.22, the fifth 0.28 s at
    // about 0.085. The envelope below reads this duration, so it has to be set first.
    t.dur = 0.6 - 0.08 * i;
    t.hzFrom = partials[i];
    t.amp = 0.22 / (1 + 0.4 * i);
    t.env = pluck(t.dur, 2.4, 0.001);
    tone(m, t);
  }
  burst(m, dice, 0.0, 0.08, 0.4, 2000, 800, 0.8, pluck(0.07, 2, 0.001));
  thump(m, 0.0, 0.18, 110, 55, 0.55);
  return m;
}

Mix impactMars() {
  Mix m;
  Dice dice(54);
  thump(m, 0.0, 0.65, 85, 28, 0.9);
  burst(m, dice, 0.0, 0.5, 0.5, 350, 80, 0.6, pluck(0.45, 1.8, 0.002));
  return m;
}

Mix doNotTouch() {
  Mix m;
  // The tones at 220 and 233 Hz beat against each other, about 13 times a second at the start and
  // slower as both fall to 0.7 of their pitch.
  for (double hz : {220.0, 233.0, 110.0}) {
    ToneSpec t;
    t.dur = 0.55;
    t.hzFrom = hz;
    t.hzTo = hz * 0.7;
    t.wave = hz < 200 ? Wave::Square : Wave::Saw;
    t.amp = 0.22;
    t.env.attack = 0.005;
    t.env.release = 0.2;
    t.vibratoHz = 11;
    t.vibratoDepth = 0.03;
    tone(m, t);
  }
  lowPass(m.left, 3000);
  return m;
}

Mix coinBooster() {
  Mix m;
  blip(m, 0.0, 0.35, 400, Wave::Triangle, 0.4, 1600);
  blip(m, 0.0, 0.35, 800, Wave::Square, 0.08, 3200);
  for (int i = 0; i < 4; ++i) blip(m, 0.3 + 0.05 * i, 0.14, noteHz(91 + 4 * i), Wave::Sine, 0.25);
  return m;
}

Mix extraSpeed() {
  Mix m;
  Dice dice(61);
  // In a 0.5 s burst this rises for 0.15 s, holds for 0.1 s and fades for 0.25 s.
  Envelope swell;
  swell.attack = 0.15;
  swell.release = 0.25;
  swell.curve = 1.5;
  burst(m, dice, 0.0, 0.5, 0.5, 500, 4500, 2.0, swell);
  blip(m, 0.05, 0.32, 300, Wave::Square, 0.18, 1300);
  return m;
}

Mix extraTime() {
  Mix m;
  Dice dice(62);
  for (int i = 0; i < 3; ++i) burst(m, dice, 0.13 * i, 0.025, 0.6, i % 2 ? 2200 : 4200, 0, 3, pluck(0.02, 2, 0.0005));
  ToneSpec t;
  t.start = 0.36;
  t.dur = 0.5;
  t.hzFrom = noteHz(88);
  t.amp = 0.35;
  t.env = pluck(0.45, 1.6);
  tone(m, t);
  t.hzFrom = noteHz(95);
  t.amp = 0.18;
  tone(m, t);
  return m;
}

Mix magnet() {
  Mix m;
  ToneSpec t;
  t.dur = 0.6;
  t.hzFrom = 200;
  t.hzTo = 520;
  t.amp = 0.45;
  t.env.attack = 0.03;
  t.env.release = 0.2;
  t.vibratoHz = 14;
  t.vibratoDepth = 0.08;
  tone(m, t);
  // The second layer doubles both ends of the glide and keeps the vibrato, so it stays exactly an
  // octave above the first.
  t.wave = Wave::Square;
  t.amp = 0.08;
  t.hzFrom = 400;
  t.hzTo = 1040;
  tone(m, t);
  return m;
}

Mix takeOff() {
  Mix m;
  ToneSpec t;
  t.dur = 0.45;
  t.hzFrom = 170;
  t.hzTo = 720;
  t.wave = Wave::Triangle;
  t.amp = 0.55;
  t.env = pluck(0.35, 1.6);
  t.vibratoHz = 22;
  t.vibratoDepth = 0.06;
  tone(m, t);
  // Starts an octave above the main tone but finishes its glide in 0.2 s instead of 0.45 s, so it
  // runs ahead.
  blip(m, 0.0, 0.2, 340, Wave::Sine, 0.25, 1440);
  return m;
}

// A cheer in a tiny voice: a buzzing pitch through formant filters that glide
// from "ee" to "aa", with a breath of "h" between them.
Mix yeehaa(double pitch, double length, uint64_t seed) {
  Mix m;
  Dice dice(seed);
  double yee = 0.32 * length;
  double total = 0.95 * length;
  size_t n = static_cast<size_t>(total * kRate);
  // These live outside the loop because each filter's output depends on its previous samples; set
  // changes the coefficients and leaves that history alone.
  BandPass f1, f2, f3;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f0;
    double u;  // 0 "ee" .. 1 "aa"
    if (t < yee) {
      // With a pitch of 230 the first syllable climbs from 230 to 345 Hz; the second starts at 368
      // and sinks towards 241.5.
      f0 = pitch * (1.0 + 0.5 * t / yee);
      u = 0;
    } else {
      double k = (t - yee) / (total - yee);
      f0 = pitch * (1.6 - 0.55 * k);
      // The vowel glide takes the first quarter of the second syllable, then "aa" holds.
      u = std::min(1.0, k * 4);
    }
    f0 *= 1 + 0.02 * std::sin(2 * 3.14159265 * 6 * t);
    // Updating every 32 samples, about 1.5 ms, saves trigonometry. Sample 0 is included, so the
    // filters have coefficients before their first step.
    if (i % 32 == 0) {
      f1.set(280 + (760 - 280) * u, 5);
      f2.set(2250 + (1150 - 2250) * u, 8);
      f3.set(2950 + (2500 - 2950) * u, 9);
    }
    // Summing the phase keeps the waveform continuous while the pitch moves.
    phase += f0 / kRate;
    double source = oscillator(Wave::Saw, phase);
    // The "h" is centred 15 ms after the syllable change and reaches 45 ms to either side.
    double h = (t - yee - 0.015) / 0.045;  // -1..1 across the "h"
    double breath = (std::fabs(h) < 1 ? 0.35 * (1 - h * h) : 0.04) * dice.signedUnit();
    double x = source + breath;
    double v = 1.0 * f1.step(x) + 0.6 * f2.step(x) + 0.3 * f3.step(x);
    double env = std::min(1.0, t / 0.02);
    // At the centre of the "h" the voice drops to 0.45 of its level, just where the breath peaks.
    if (std::fabs(h) < 1) env *= 1 - 0.55 * (1 - h * h);  // the "h"
    // t stays below total, so the base of the fractional power is never negative, which would give
    // NaN.
    if (total - t < 0.25) env *= std::pow((total - t) / 0.25, 1.5);
    m.add(i, 0.8 * env * v);
  }
  return m;
}

Mix rocket() {
  Mix m;
  Dice dice(71);
  Envelope roar;
  roar.attack = 0.08;
  roar.release = 0.5;
  roar.curve = 1.5;
  burst(m, dice, 0.0, 1.3, 0.7, 300, 1400, 0.5, roar);
  ToneSpec t;
  t.dur = 1.3;
  t.hzFrom = 80;
  t.hzTo = 220;
  t.wave = Wave::Saw;
  t.amp = 0.25;
  t.env = roar;
  tone(m, t);
  // The crackles start from 0.05 to 1.15 s, so they all fall within the 1.3 s roar.
  for (int i = 0; i < 12; ++i) burst(m, dice, 0.05 + 0.1 * i, 0.02, 0.3, 3000, 0, 2, pluck(0.018, 2, 0.0005));
  // Filters the finished sum, crackles included, so it has to follow the last layer.
  lowPass(m.left, 5000);
  return m;
}

}  // namespace

// Nothing is synthesized here: each entry holds a function that runs when make is called. The
// program calls them from several threads, so a recipe must keep its Mix and Dice local, as these
// do.
std::vector<Recipe> effectRecipes() {
  return {
      {"Coin.mp3", false, coin},
      {"Level_Clear.mp3", false, levelClear},
      {"UI_Button_1.mp3", false, buttonClick},
      {"UI_Buy_Coins.mp3", false, buyCoins},
      {"UI_Buy_Items.mp3", false, buyItems},
      {"buycoins.mp3", false, bonusSparkle},
      {"boomcrash.mp3", false, bigCrash},
      {"Impact_Snow.mp3", false, impactSnow},
      {"Impact_Desert.mp3", false, impactDesert},
      {"Impact_City.mp3", false, impactCity},
      {"Impact_Mars.mp3", false, impactMars},
      {"Do_Not_Touch.mp3", false, doNotTouch},
      {"Pickup_Coin_Booster.mp3", false, coinBooster},
      {"Pickup_Extra_Speed.mp3", false, extraSpeed},
      {"Pickup_Extra_Time.mp3", false, extraTime},
      {"Pickup_Magnet.mp3", false, magnet},
      {"Quimble_Take_Off.mp3", false, takeOff},
      {"Yeehaa_1.mp3", false, [] { return yeehaa(230, 1.0, 81); }},
      {"Yeehaa_2.mp3", false, [] { return yeehaa(290, 0.85, 82); }},
      {"Yeehaa_3.mp3", false, [] { return yeehaa(190, 1.15, 83); }},
      {"rocket.mp3", false, rocket},
  };
}

}  // namespace synth
