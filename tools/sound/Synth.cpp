/*
 * Builds sounds sample by sample in a Mix that grows as needed. A tone or noise burst steps
 * through its duration, shapes each sample with the envelope and adds it to what is already there,
 * so overlapping sounds sum. Levels may pass 1 while mixing; normalize scales them afterwards.
 * Noise draws from the caller's Dice, so the order of calls sharing one Dice is part of the
 * result.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

constexpr double kTau = 2 * std::numbers::pi;

uint64_t Dice::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits over 2^53 fit a double exactly, so 1.0 is never reached.
double Dice::unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

// Needs hi >= lo: hi = lo - 1 would make the divisor zero.
int Dice::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

Mix::Mix(int ch, double seconds) : channels(ch) { ensure(static_cast<size_t>(seconds * kRate)); }

void Mix::ensure(size_t n) {
  if (left.size() < n) left.resize(n, 0.f);
  if (channels == 2 && right.size() < n) right.resize(n, 0.f);
}

void Mix::add(size_t i, double v, double pan) {
  ensure(i + 1);
  if (channels == 1) {
    left[i] += static_cast<float>(v);
    return;
  }
  // Equal-power pan.
  double a = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  // Centre pan gives a = pi/4, about 0.707 of v on each side; the squares of both gains sum to 1
  // at any pan.
  left[i] += static_cast<float>(v * std::cos(a));
  right[i] += static_cast<float>(v * std::sin(a));
}

double Mix::peak() const {
  float top = 0;
  for (float s : left) top = std::max(top, std::fabs(s));
  for (float s : right) top = std::max(top, std::fabs(s));
  return top;
}

void Mix::normalize(double peak) {
  const double top = this->peak();
  // Silence stays as it is, which also avoids dividing by zero.
  if (top <= 0) return;
  float k = static_cast<float>(peak / top);
  for (float& s : left) s *= k;
  for (float& s : right) s *= k;
}

void Mix::wrapTo(size_t n) {
  ensure(n);
  auto fold = [n](std::vector<float>& ch) {
    // The modulo lets a tail longer than the loop wrap repeatedly: with n = 4, sample 9 lands on
    // 1. n must not be zero if there are samples.
    for (size_t i = n; i < ch.size(); ++i) ch[i % n] += ch[i];
    ch.resize(n);
  };
  fold(left);
  if (channels == 2) fold(right);
}

std::vector<float> Mix::interleaved() const {
  if (channels == 1) return left;
  std::vector<float> out(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

double oscillator(Wave wave, double phase) {
  // floor also wraps negative phases: -0.25 becomes 0.75.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 1 : -1;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Pulse25: return p < 0.25 ? 1 : -1;
  }
  return 0;
}

double Envelope::at(double t, double dur) const {
  if (t < 0 || t >= dur) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double left = dur - t;
  double r = 1.0;
  // With curve 2, halfway through the release the level is 0.25.
  if (release > 0 && left < release) r = std::pow(left / release, curve);
  return a * r;
}

void tone(Mix& mix, const ToneSpec& s) {
  size_t first = static_cast<size_t>(s.start * kRate);
  size_t count = static_cast<size_t>(s.dur * kRate);
  double to = s.hzTo > 0 ? s.hzTo : s.hzFrom;
  double phase = 0;
  for (size_t k = 0; k < count; ++k) {
    double t = static_cast<double>(k) / kRate;
    double hz = s.hzFrom * std::pow(to / s.hzFrom, t / s.dur);
    if (s.vibratoHz > 0) hz *= 1 + s.vibratoDepth * std::sin(kTau * s.vibratoHz * t);
    // Summing the phase keeps the wave continuous while the pitch moves; hz * t would bend it
    // wrongly.
    phase += hz / kRate;
    mix.add(first + k, s.amp * s.env.at(t, s.dur) * oscillator(s.wave, phase), s.pan);
  }
}

void BandPass::set(double hz, double q) {
  // The upper clamp, 9922.5 Hz, stays below half the sample rate.
  double w = kTau * std::clamp(hz, 20.0, kRate * 0.45) / kRate;
  double alpha = std::sin(w) / (2 * q);
  double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

double BandPass::step(double x) {
  double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values shift first, before x1_ and y1_ are overwritten.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void noise(Mix& mix, Dice& dice, const NoiseSpec& s) {
  size_t first = static_cast<size_t>(s.start * kRate);
  size_t count = static_cast<size_t>(s.dur * kRate);
  BandPass filter;
  double to = s.hzTo > 0 ? s.hzTo : s.hzFrom;
  for (size_t k = 0; k < count; ++k) {
    double t = static_cast<double>(k) / kRate;
    double x = dice.signedUnit();
    if (s.hzFrom > 0) {
      // Retuned every 32 samples, about 1.5 ms, to save work; k = 0 sets the coefficients before
      // the first step.
      if (k % 32 == 0) filter.set(s.hzFrom * std::pow(to / s.hzFrom, t / s.dur), s.q);
      // The band-pass loses level with a narrow band: give some of it back.
      x = filter.step(x) * std::sqrt(s.q) * 2;
    }
    mix.add(first + k, s.amp * s.env.at(t, s.dur) * x, s.pan);
  }
}

void lowPass(std::vector<float>& samples, double hz) {
  double a = 1 - std::exp(-kTau * hz / kRate);
  double y = 0;
  for (float& s : samples) {
    y += a * (s - y);
    s = static_cast<float>(y);
  }
}

}  // namespace synth
