// quimble_sound: synthesizes every sound effect and music loop of the game
// into DIR under the exact names the game plays. The container follows the
// name: ".mp3" is MPEG layer III (through LAME), ".wav" WAV, ".caf" CAF.
//   quimble_sound DIR
#include <sndfile.h>

#include <algorithm>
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

// Writes through a temporary name, so an interrupted build never leaves a
// half-written sound under the real name.
bool writeSound(const std::string& path, const synth::Recipe& recipe) {
  synth::Mix mix = recipe.make();
  mix.normalize(0.8);  // headroom for the encoder's overshoot

  SF_INFO info{};
  info.samplerate = synth::kRate;
  info.channels = mix.channels;
  if (endsWith(path, ".mp3")) info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  else if (endsWith(path, ".caf")) info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
  else info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

  std::string temp = path + ".part";
  SNDFILE* f = sf_open(temp.c_str(), SFM_WRITE, &info);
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
  ok = sf_close(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::fprintf(stderr, "quimble_sound: writing %s failed\n", path.c_str());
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
