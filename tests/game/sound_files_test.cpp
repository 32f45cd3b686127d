// Every sound and music entry of the manifest decodes with libsndfile from the
// built resources, in the container its name says, with sound in it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PropertyList.h"

namespace {

struct Entry {
  std::string kind;
  std::string file;
};

// Each entry is split at its first space, so "music a b.mp3" gives kind "music" and file "a
// b.mp3". Blank lines, # lines and lines without a space are skipped. A manifest that can't be
// opened gives an empty list rather than an error, so the first test asserts that there are
// entries.
std::vector<Entry> soundEntries() {
  std::ifstream in(std::string(QUIMBLE_SOURCE_DIR) + "/assets/manifest/sounds.txt");
  std::vector<Entry> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    out.push_back({line.substr(0, space), line.substr(space + 1)});
  }
  return out;
}

// The size check comes first because the unsigned subtraction would wrap round when s is shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Decoded {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved
};

// Returns false only when the file can't be opened. After a successful open, info describes the
// file and samples holds what could be read, which may be nothing.
bool decode(const std::string& path, Decoded& out) {
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &out.info);
  if (!f) return false;
  // A peak above full scale must show, not be cut to 1.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_FALSE);
  std::vector<float> block(4096 * std::max(1, out.info.channels));
  sf_count_t n;
  // sf_readf_float counts frames, not floats, so the count is multiplied by the channels: 100
  // stereo frames append 200 floats. The last block is usually short, and only its filled part is
  // copied.
  while ((n = sf_readf_float(f, block.data(), 4096)) > 0)
    out.samples.insert(out.samples.end(), block.begin(), block.begin() + n * out.info.channels);
  sf_close(f);
  return true;
}

float peakOf(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

// Covers the half-open range from..to of interleaved floats, all channels together. The caller
// keeps to within the vector; an empty range gives 0 instead of dividing by zero.
double rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

}  // namespace

TEST(SoundFiles, EveryManifestSoundDecodesWithSoundInIt) {
  std::vector<Entry> entries = soundEntries();
  ASSERT_FALSE(entries.empty()) << "assets/manifest/sounds.txt is missing or empty";
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.file);
    ASSERT_TRUE(e.kind == "sound" || e.kind == "music") << "kind " << e.kind;
    Decoded d;
    ASSERT_TRUE(decode(std::string(QUIMBLE_RESOURCES) + "/" + e.file, d)) << sf_strerror(nullptr);

    int container = d.info.format & SF_FORMAT_TYPEMASK;
    // The format word carries the container and the encoding together, so only its container bits
    // are compared. Any ending other than .mp3 or .caf is expected to be WAV.
    int expected = endsWith(e.file, ".mp3") ? SF_FORMAT_MPEG : endsWith(e.file, ".caf") ? SF_FORMAT_CAF : SF_FORMAT_WAV;
    EXPECT_EQ(container, expected);

    EXPECT_EQ(d.info.channels, e.kind == "music" ? 2 : 1);
    ASSERT_GT(d.info.samplerate, 0);
    // 88200 floats in 2 channels at 44100 Hz last 1 second. The rate is asserted above zero first
    // because it is a divisor here.
    double seconds = double(d.samples.size()) / d.info.channels / d.info.samplerate;
    if (e.kind == "music") {
      EXPECT_GE(seconds, 3.0);
      EXPECT_LE(seconds, 20.0);
    } else {
      EXPECT_GE(seconds, 0.03);
      EXPECT_LE(seconds, 3.0);
    }
    EXPECT_GT(rms(d.samples, 0, d.samples.size()), 0.02) << "silent";
    EXPECT_LE(peakOf(d.samples), 1.0f) << "clips";
  }
}

TEST(SoundFiles, MusicLoopsStartAtOnceSoTheRepeatHasNoGap) {
  // A track whose decoding begins with the encoder's padding drops out for a
  // moment each time the loop comes round.
  for (const Entry& e : soundEntries()) {
    if (e.kind != "music") continue;
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(decode(std::string(QUIMBLE_RESOURCES) + "/" + e.file, d));
    // Dividing before multiplying by the channels keeps whole frames: at 44100 Hz in stereo, 220
    // frames make 440 floats.
    size_t fiveMs = size_t(d.info.samplerate / 200) * d.info.channels;
    ASSERT_GT(d.samples.size(), fiveMs);
    EXPECT_GT(rms(d.samples, 0, fiveMs), 0.005) << "the loop starts with silence";
  }
}

TEST(SoundFiles, EffectsKeepTheirHeadroomAndNothingClipsOverTheMusic) {
  // One decibel below full scale as an amplitude, about 0.891.
  const double minus1dB = std::pow(10.0, -1.0 / 20);
  double loudestEffect = 0, loudestMusic = 0;
  for (const Entry& e : soundEntries()) {
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(decode(std::string(QUIMBLE_RESOURCES) + "/" + e.file, d));
    const double peak = peakOf(d.samples);
    if (e.kind == "sound") {
      EXPECT_LE(peak, minus1dB) << "peaks at " << 20 * std::log10(peak) << " dBFS";
      loudestEffect = std::max(loudestEffect, peak);
    } else {
      loudestMusic = std::max(loudestMusic, peak);
    }
  }
  // At the volumes a new player starts with.
  auto defaults = platform::PropertyList::readFile(std::string(QUIMBLE_RESOURCES) + "/option.plist");
  ASSERT_TRUE(defaults && defaults->find("music") && defaults->find("effect"));
  const double music = defaults->find("music")->number(), effects = defaults->find("effect")->number();
  // Volumes of zero would make the sum below pass whatever the files hold.
  ASSERT_GT(music, 0);
  ASSERT_GT(effects, 0);
  // Worst case of one effect whose peak falls on the music's peak: music peaking at 0.8 with
  // volume 0.5 and an effect at 0.89 with volume 0.6 add up to 0.934, which fits.
  EXPECT_LE(loudestMusic * music + loudestEffect * effects, 1.0)
      << "music " << loudestMusic << " x " << music << " with an effect " << loudestEffect << " x " << effects;
}
