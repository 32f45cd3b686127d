// The four music loops: a four-bar chord progression with drums, bass, a
// chord part and a lead line drawn from the chord tones. Each loop's tails are
// folded back onto its start so that it repeats without a seam.
#include <cmath>

#include "Recipe.h"

namespace synth {
namespace {

struct Chord {
  int root;  // MIDI note of the root in the bass octave
  bool minor;
};

struct Song {
  double bpm;
  Chord chords[4];
  uint64_t seed;
  Wave lead;
  Wave comp;
  bool arpeggio;  // the chord part plays sixteenth arpeggios instead of held chords
  bool backbeat;  // snare on beats 2 and 4
  double swing;   // 0 straight .. 0.33 shuffled eighths
  double energy;  // overall drum and bass level
};

void kick(Mix& m, double at, double amp) {
  ToneSpec t;
  t.start = at;
  t.dur = 0.2;
  t.hzFrom = 150;
  t.hzTo = 42;
  t.amp = amp;
  t.env.attack = 0.002;
  t.env.release = 0.18;
  t.env.curve = 2;
  tone(m, t);
}

void snare(Mix& m, Dice& dice, double at, double amp) {
  NoiseSpec n;
  n.start = at;
  n.dur = 0.16;
  n.amp = amp;
  n.hzFrom = 1900;
  n.q = 0.7;
  n.env.attack = 0.001;
  n.env.release = 0.15;
  n.env.curve = 2.5;
  noise(m, dice, n);
  ToneSpec t;
  t.start = at;
  t.dur = 0.08;
  t.hzFrom = 210;
  t.hzTo = 160;
  t.amp = amp * 0.5;
  t.env.release = 0.07;
  tone(m, t);
}

void hat(Mix& m, Dice& dice, double at, double amp) {
  NoiseSpec n;
  n.start = at;
  n.dur = 0.045;
  n.amp = amp;
  n.hzFrom = 8000;
  n.q = 1.5;
  n.env.attack = 0.0005;
  n.env.release = 0.04;
  n.env.curve = 2;
  n.pan = 0.35;
  noise(m, dice, n);
}

void note(Mix& m, double at, double dur, int midi, Wave wave, double amp, double pan, double release,
          double vibrato = 0) {
  ToneSpec t;
  t.start = at;
  t.dur = dur;
  t.hzFrom = noteHz(midi);
  t.wave = wave;
  t.amp = amp;
  t.env.attack = 0.006;
  t.env.release = release;
  t.env.curve = 2;
  t.pan = pan;
  if (vibrato > 0) {
    t.vibratoHz = 5.5;
    t.vibratoDepth = vibrato;
  }
  tone(m, t);
}

// The four tones of a chord from its root: root, third, fifth, octave.
int chordTone(const Chord& c, int index, int octaveUp) {
  static constexpr int kMajor[] = {0, 4, 7, 12};
  static constexpr int kMinor[] = {0, 3, 7, 12};
  const int* tones = c.minor ? kMinor : kMajor;
  int step = tones[((index % 4) + 4) % 4] + 12 * (index / 4);
  return c.root + step + 12 * octaveUp;
}

Mix render(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double eighth = beat / 2;
  const int bars = 4;
  const double length = bars * 4 * beat;
  Mix m(2, length + 1.0);
  Dice dice(s.seed);

  // The lead's shape: one bar of eighths as chord-tone indices (-1 rests),
  // reused on every bar so the line follows the chords; the last bar varies.
  int motif[8];
  for (int& k : motif) k = dice.unit() < 0.2 ? -1 : dice.range(0, 5);
  motif[0] = dice.range(0, 2);

  auto swung = [&](int eighthIndex) {
    double t = eighthIndex * eighth;
    if (eighthIndex % 2 == 1) t += s.swing * eighth;
    return t;
  };

  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = s.chords[bar];
    double barStart = bar * 4 * beat;
    for (int e = 0; e < 8; ++e) {
      double at = barStart + swung(e);
      // Drums.
      if (e % 4 == 0) kick(m, at, 0.55 * s.energy);
      if (e == 6 && s.energy > 0.9) kick(m, at, 0.35 * s.energy);
      if (s.backbeat && (e == 2 || e == 6)) snare(m, dice, at, 0.35 * s.energy);
      hat(m, dice, at, (e % 2 ? 0.10 : 0.16) * s.energy);
      // Bass: root, with the fifth on the off-beats of the second half.
      int bassNote = (e >= 4 && e % 2) ? c.root + 7 : c.root;
      note(m, at, eighth * 0.9, bassNote, Wave::Triangle, 0.38 * s.energy, 0, eighth * 0.4);
      // Lead.
      int k = motif[e];
      if (bar == bars - 1 && e >= 4) k = e == 7 ? -1 : 3 - (e - 4);  // falling close back to the top
      if (k >= 0) note(m, at, eighth * 0.95, chordTone(c, k, 3), s.lead, 0.16, -0.25, eighth * 0.5, 0.004);
    }
    // Chord part.
    if (s.arpeggio) {
      for (int q = 0; q < 16; ++q) {
        int idx = (q % 4 == 3) ? 1 : q % 4;
        note(m, barStart + q * beat / 4, beat / 4, chordTone(c, idx, 2), s.comp, 0.09, 0.4, beat / 8);
      }
    } else {
      for (int idx = 0; idx < 3; ++idx)
        for (int half = 0; half < 2; ++half)
          note(m, barStart + half * 2 * beat, 2 * beat * 0.95, chordTone(c, idx, 2), s.comp, 0.07, 0.3 * (idx - 1),
               beat);
    }
  }
  m.wrapTo(static_cast<size_t>(length * kRate));
  return m;
}

// Notes: C2 = 36, A1 = 33, F2 = 41, G2 = 43, ...
const Song kMenu = {
    100, {{41, false}, {38, true}, {46, false}, {36, false}}, 301, Wave::Triangle, Wave::Sine, true, false, 0.0, 0.6};
const Song kPlay1 = {
    132, {{36, false}, {43, false}, {45, true}, {41, false}}, 302, Wave::Pulse25, Wave::Square, false, true, 0.0, 1.0};
const Song kPlay2 = {
    144, {{45, true}, {41, false}, {36, false}, {43, false}}, 303, Wave::Square, Wave::Triangle, true, true, 0.0, 1.0};
const Song kPlay3 = {
    120, {{43, false}, {36, false}, {45, true}, {38, false}}, 304, Wave::Pulse25, Wave::Triangle, false, true, 0.3,
    0.85};

}  // namespace

std::vector<Recipe> musicRecipes() {
  return {
      {"bgm1.mp3", true, [] { return render(kPlay1); }},
      {"bgm2.mp3", true, [] { return render(kPlay2); }},
      {"bgm3.mp3", true, [] { return render(kPlay3); }},
      {"allscreen.mp3", true, [] { return render(kMenu); }},
  };
}

}  // namespace synth
