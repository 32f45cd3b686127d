// quimble_sound: synthesizes every sound effect and music loop of the game
// into DIR under the exact names the game plays. The container follows the
// name: ".mp3" is MPEG layer III (through LAME), ".wav" WAV, ".caf" CAF.
//   quimble_sound DIR
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Recipe.h"

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The loudest a decoded file may peak: an effect at -1.5 dBFS keeps the
// -1 dBFS headroom with a margin; music at -6 dBFS leaves room for the
// loudest effect on top of it at the default volumes.
constexpr double kEffectPeak = 0.84, kMusicPeak = 0.5;

// The decoded file's peak, unclipped; a negative value when it cannot be read.
double decodedPeak(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_FALSE);
  std::vector<float> block(4096 * static_cast<size_t>(std::max(1, info.channels)));
  double peak = 0;
  sf_count_t n;
  while ((n = sf_readf_float(f, block.data(), 4096)) > 0)
    for (sf_count_t i = 0; i < n * info.channels; ++i) peak = std::max(peak, static_cast<double>(std::fabs(block[i])));
  sf_close(f);
  return peak;
}

// Into `path`, in the container that `name` ends with.
bool encode(const std::string& path, const std::string& name, const synth::Mix& mix) {
  SF_INFO info{};
  info.samplerate = synth::kRate;
  info.channels = mix.channels;
  if (endsWith(name, ".mp3")) info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  else if (endsWith(name, ".caf")) info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
  else info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "quimble_sound: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
    // Variable bitrate at a low quality setting keeps the files small, and
    // unlike constant bitrate it writes the header that gives the exact length,
    // so a decoder drops the encoder's padding and a music loop has no gap.
    int mode = SF_BITRATE_MODE_VARIABLE;
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    double level = 0.9;
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  std::vector<float> samples = mix.interleaved();
  sf_count_t frames = static_cast<sf_count_t>(mix.frames());
  bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  return sf_close(f) == 0 && ok;
}

// Writes through a temporary name, so an interrupted build never leaves a
// half-written sound under the real name. The encoder overshoots the peak it
// is given by up to about 1 dB, so the decoded file is measured and, when it
// peaks too high, encoded again from a quieter mix.
bool writeSound(const std::string& path, const synth::Recipe& recipe) {
  const double limit = recipe.music ? kMusicPeak : kEffectPeak;
  synth::Mix mix = recipe.make();
  mix.normalize(limit * 0.9);

  std::string temp = path + ".part";
  bool ok = false;
  for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
    if (!encode(temp, path, mix)) break;
    const double peak = decodedPeak(temp);
    if (peak < 0) break;
    ok = peak <= limit;
    if (!ok) mix.normalize(mix.peak() * limit / peak * 0.97);
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::fprintf(stderr, "quimble_sound: writing %s within its peak failed\n", path.c_str());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::vector<synth::Recipe> all = synth::effectRecipes();
  for (auto& r : synth::musicRecipes()) all.push_back(r);

  std::vector<char> ok(all.size(), 0);
  std::vector<std::thread> workers;
  unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < n; ++w)
    workers.emplace_back([&, w] {
      for (size_t i = w; i < all.size(); i += n) ok[i] = static_cast<char>(writeSound(dir + "/" + all[i].file, all[i]));
    });
  for (auto& t : workers) t.join();
  for (char good : ok)
    if (!good) return 1;
  return 0;
}
