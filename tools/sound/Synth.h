#pragma once
// The small synthesizer behind the game's sounds: oscillators, envelopes,
// noise and filters writing into float buffers. Deterministic: noise comes
// from our own seeded generator.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// Fixed-sequence random numbers (splitmix64) for noise and variation.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double unit();  // [0, 1)
  double signedUnit() { return 2 * unit() - 1; }
  int range(int lo, int hi);  // inclusive

 private:
  uint64_t state_;
};

// A sound being built: one or two channels of float samples at kRate.
struct Mix {
  explicit Mix(int channels = 1, double seconds = 0);
  int channels;
  std::vector<float> left, right;  // right is used only with two channels

  size_t frames() const { return left.size(); }
  void ensure(size_t frames);
  // Adds one sample at frame i, panned -1 (left) .. 1 (right).
  void add(size_t i, double v, double pan = 0);
  // Scales so that the loudest sample is at `peak`.
  void normalize(double peak);
  // The loudest sample's magnitude.
  double peak() const;
  // Folds everything past `frames` back onto the start, so a loop's tails
  // ring into its beginning, and cuts the mix to that length.
  void wrapTo(size_t frames);
  // Interleaved samples for writing.
  std::vector<float> interleaved() const;
};

double noteHz(int midiNote);
double oscillator(Wave wave, double phase);  // phase in cycles

// Attack / hold / exponential-ish release envelope over `dur` seconds.
struct Envelope {
  double attack = 0.005;
  double release = 0.1;  // seconds taken by the fade at the end
  double curve = 3.0;    // > 1: faster fall at first, like a plucked string
  double at(double t, double dur) const;
};

struct ToneSpec {
  double start = 0;     // seconds
  double dur = 0.2;     // seconds
  double hzFrom = 440;  // pitch glides exponentially from hzFrom to hzTo
  double hzTo = 0;      // 0: same as hzFrom
  Wave wave = Wave::Sine;
  double amp = 0.5;
  Envelope env;
  double vibratoHz = 0;
  double vibratoDepth = 0;  // fraction of the pitch
  double pan = 0;
};

// Adds a pitched tone.
void tone(Mix& mix, const ToneSpec& spec);

struct NoiseSpec {
  double start = 0;
  double dur = 0.2;
  double amp = 0.5;
  Envelope env;
  // Band-pass centre gliding from hzFrom to hzTo (0: plain white noise).
  double hzFrom = 0;
  double hzTo = 0;
  double q = 1.0;
  double pan = 0;
};

// Adds filtered noise.
void noise(Mix& mix, Dice& dice, const NoiseSpec& spec);

// A biquad band-pass filter (constant peak gain).
class BandPass {
 public:
  void set(double hz, double q);
  double step(double x);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass, applied in place to one channel range.
void lowPass(std::vector<float>& samples, double hz);

}  // namespace synth
