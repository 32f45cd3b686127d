// The audio engine on OpenAL Soft's null device (what CI has) and on its
// "wave" device, which writes what would be heard to a WAV file: there we
// check that pitch, pan and the volumes reach the output. OpenAL picks its
// backend once per process, so every wave run happens in a child process.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::AudioRequest;

namespace {

// A folder that a death-test child finds again: the parent names it in the
// environment, which the child inherits.
std::string sharedTempDir(const std::string& tag) {
  std::string var = "QUIMBLE_AUDIO_TEST_DIR_" + tag;
  if (const char* d = std::getenv(var.c_str())) return d;
  std::string tmpl = (fs::temp_directory_path() / "quimble-audio-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  EXPECT_NE(made, nullptr);
  setenv(var.c_str(), tmpl.c_str(), 1);
  return tmpl;
}

// A sine tone; `format` is a libsndfile major format (WAV, OGG, MPEG).
void writeTone(const std::string& path, double freq, double seconds, int channels, int format, int samplerate = 44100) {
  SF_INFO info{};
  info.samplerate = samplerate;
  info.channels = channels;
  info.format = format == SF_FORMAT_WAV   ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                : format == SF_FORMAT_OGG ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                          : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr) << " " << path;
  const int frames = static_cast<int>(seconds * samplerate);
  std::vector<float> data(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(i) * channels + c] = 0.5f *
                                                    static_cast<float>(std::sin(2 * M_PI * freq * i / samplerate));
  sf_writef_float(sf, data.data(), frames);
  sf_close(sf);
}

using testsupport::logged;
using testsupport::loggedCount;

class AudioEngineNullTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Before the first OpenAL call of the process: CI has no sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("ALSOFT_CONF");
  }
  void SetUp() override {
    folder_ = std::make_unique<testsupport::TempFolder>("quimble-audio");
    dir_ = folder_->path();
    platform::setResourceDirectoryOverride(dir_);
    platform::setLogQuiet(true);
    platform::clearLog();
    AudioEngine::resetShared();
  }
  void TearDown() override {
    AudioEngine::resetShared();
    platform::setLogQuiet(false);
    folder_.reset();
  }
  std::string res(const std::string& name) const { return (fs::path(dir_) / name).string(); }
  std::unique_ptr<testsupport::TempFolder> folder_;
  std::string dir_;
};

TEST_F(AudioEngineNullTest, RecordsWhatWasAsked) {
  writeTone(res("bgm1.wav"), 220, 0.2, 2, SF_FORMAT_WAV);
  writeTone(res("Coin.wav"), 880, 0.1, 1, SF_FORMAT_WAV);
  auto& a = AudioEngine::shared();
  ASSERT_TRUE(a.hasDevice());
  a.setBackgroundMusicVolume(0.4f);
  a.setEffectsVolume(0.7f);
  a.playBackgroundMusic("bgm1.wav", true);
  uint32_t id1 = a.playEffect("Coin.wav", 1.5f, -0.5f, 0.8f);
  uint32_t id2 = a.playEffect("Coin.wav");
  a.stopEffect(id1);

  EXPECT_EQ(a.lastMusicFile(), "bgm1.wav");
  EXPECT_TRUE(a.lastMusicLoop());
  EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(a.effectsVolume(), 0.7f);
  EXPECT_NE(id1, 0u);
  EXPECT_NE(id2, 0u);
  EXPECT_NE(id1, id2);

  auto effects = a.requestsOf(AudioRequest::Kind::PlayEffect);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].file, "Coin.wav");
  EXPECT_FLOAT_EQ(effects[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(effects[0].pan, -0.5f);
  EXPECT_FLOAT_EQ(effects[0].gain, 0.8f);
  EXPECT_EQ(effects[0].effectId, id1);
  // Defaults: recorded speed, centre, full gain.
  EXPECT_FLOAT_EQ(effects[1].pitch, 1.0f);
  EXPECT_FLOAT_EQ(effects[1].pan, 0.0f);
  EXPECT_FLOAT_EQ(effects[1].gain, 1.0f);
  auto stops = a.requestsOf(AudioRequest::Kind::StopEffect);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].effectId, id1);
  EXPECT_FALSE(a.isEffectPlaying(id1));
  auto music = a.requestsOf(AudioRequest::Kind::PlayMusic);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_TRUE(music[0].loop);
}

TEST_F(AudioEngineNullTest, OutOfRangeValuesAreBroughtIntoRange) {
  writeTone(res("fx.wav"), 440, 0.05, 1, SF_FORMAT_WAV);
  auto& a = AudioEngine::shared();
  struct Case {
    float pitch, pan, gain, wantPitch, wantPan, wantGain;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},    // OpenAL refuses pitch 0
      {-2.0f, 3.0f, -1.0f, 1.0f, 1.0f, 0.0f},  // pan past the right, negative gain
      {NAN, -7.0f, NAN, 1.0f, -1.0f, 0.0f},
      {0.5f, -1.0f, 2.0f, 0.5f, -1.0f, 2.0f},  // gain above 1 is the caller's wish
  };
  for (const auto& c : cases) {
    a.clearRequests();
    EXPECT_NE(a.playEffect("fx.wav", c.pitch, c.pan, c.gain), 0u);
    auto r = a.requestsOf(AudioRequest::Kind::PlayEffect);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].pitch, c.wantPitch) << c.pitch;
    EXPECT_FLOAT_EQ(r[0].pan, c.wantPan) << c.pan;
    EXPECT_FLOAT_EQ(r[0].gain, c.wantGain) << c.gain;
  }
  a.setBackgroundMusicVolume(3.0f);
  EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 1.0f);
  a.setEffectsVolume(-1.0f);
  EXPECT_FLOAT_EQ(a.effectsVolume(), 0.0f);
}

TEST_F(AudioEngineNullTest, OneMusicTrackAtATimeWithPauseAndResume) {
  writeTone(res("a.wav"), 220, 0.3, 2, SF_FORMAT_WAV);
  writeTone(res("b.wav"), 330, 0.3, 1, SF_FORMAT_WAV);
  auto& a = AudioEngine::shared();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  a.playBackgroundMusic("a.wav", true);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  a.pauseBackgroundMusic();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  a.resumeBackgroundMusic();
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  a.playBackgroundMusic("b.wav", false);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  EXPECT_EQ(a.lastMusicFile(), "b.wav");
  EXPECT_FALSE(a.lastMusicLoop());
  a.stopBackgroundMusic();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  // Resuming after a stop does not bring the track back.
  a.resumeBackgroundMusic();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  // Each track was decoded once, also when played again.
  a.playBackgroundMusic("a.wav");
  EXPECT_EQ(a.decodeCount("a.wav"), 1);
}

TEST_F(AudioEngineNullTest, DecodesEveryFormatOnceAndUnloads) {
  struct Case {
    const char* name;
    int format;
    int channels;
  };
  const Case cases[] = {
      {"Coin.mp3", SF_FORMAT_MPEG, 1},  // the game's sounds are MP3
      {"stereo.mp3", SF_FORMAT_MPEG, 2},
      {"click.ogg", SF_FORMAT_OGG, 1},
      {"boom.wav", SF_FORMAT_WAV, 2},
  };
  auto& a = AudioEngine::shared();
  for (const auto& c : cases) {
    writeTone(res(c.name), 440, 0.2, c.channels, c.format);
    a.preloadEffect(c.name);
    EXPECT_TRUE(a.isEffectLoaded(c.name)) << c.name;
    uint32_t id = a.playEffect(c.name);
    EXPECT_NE(id, 0u) << c.name;
    EXPECT_TRUE(a.isEffectPlaying(id)) << c.name;
    a.playEffect(c.name, 2.0f);
    EXPECT_EQ(a.decodeCount(c.name), 1) << c.name;
    // Unloading a sound that is still playing stops it first.
    a.unloadEffect(c.name);
    EXPECT_FALSE(a.isEffectLoaded(c.name)) << c.name;
    EXPECT_FALSE(a.isEffectPlaying(id)) << c.name;
    EXPECT_NE(a.playEffect(c.name), 0u) << c.name;
    EXPECT_EQ(a.decodeCount(c.name), 2) << c.name;
  }
  EXPECT_FALSE(logged("cannot"));
}

TEST_F(AudioEngineNullTest, MissingOrBrokenFilesAreLoggedOnceAndSilent) {
  { std::ofstream(res("broken.mp3")) << "this is not a sound file at all"; }
  { std::ofstream(res("empty.wav")); }
  auto& a = AudioEngine::shared();
  for (const char* name : {"nothere.mp3", "broken.mp3", "empty.wav"}) {
    SCOPED_TRACE(name);
    platform::clearLog();
    EXPECT_EQ(a.playEffect(name), 0u);
    EXPECT_EQ(a.playEffect(name, 1.2f), 0u);
    EXPECT_TRUE(logged(name));
    EXPECT_EQ(loggedCount(name), 1);
    EXPECT_FALSE(a.isEffectLoaded(name));
    a.playBackgroundMusic(name);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // The request itself is still on record.
    EXPECT_EQ(a.lastMusicFile(), name);
  }
  EXPECT_EQ(a.requestsOf(AudioRequest::Kind::PlayEffect).size(), 6u);
  // A file that was put right is found after an unload.
  writeTone(res("nothere.mp3"), 440, 0.1, 1, SF_FORMAT_MPEG);
  a.unloadEffect("nothere.mp3");
  EXPECT_NE(a.playEffect("nothere.mp3"), 0u);
}

// A sound of minutes decodes to more than its file holds compressed; what
// decodes past the bound is refused rather than kept whole in memory.
TEST_F(AudioEngineNullTest, ASoundDecodingPastTheBoundIsRefused) {
  auto wavOf = [&](const std::string& name, uint32_t dataBytes) {
    auto le = [](uint32_t v, int n) {
      std::string out;
      for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
      return out;
    };
    const std::string header = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                               le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataBytes, 4);
    { std::ofstream(res(name), std::ios::binary) << header; }
    fs::resize_file(res(name), header.size() + dataBytes);  // silence, and sparse on disk
  };
  const uint32_t bound = AudioEngine::kMaxDecodedSamples * sizeof(short);
  wavOf("long.wav", bound + 4096);
  wavOf("at-bound.wav", bound);
  engine::DecodedSound sound;
  std::string why;
  EXPECT_FALSE(AudioEngine::decodeFile(res("long.wav"), sound, why));
  EXPECT_NE(why.find("decodes to more than"), std::string::npos) << why;
  EXPECT_TRUE(sound.pcm.empty());
  EXPECT_TRUE(AudioEngine::decodeFile(res("at-bound.wav"), sound, why)) << why;
  EXPECT_EQ(sound.pcm.size(), AudioEngine::kMaxDecodedSamples);
}

TEST_F(AudioEngineNullTest, ManyEffectsAtOnceReuseVoices) {
  writeTone(res("long.wav"), 440, 2.0, 1, SF_FORMAT_WAV);
  auto& a = AudioEngine::shared();
  std::vector<uint32_t> ids;
  for (int i = 0; i < 100; ++i) ids.push_back(a.playEffect("long.wav"));
  // The newest sounds play; the oldest gave way.
  EXPECT_TRUE(a.isEffectPlaying(ids.back()));
  EXPECT_FALSE(a.isEffectPlaying(ids.front()));
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
}

// --- what would be heard (wave backend, in a child process) ---

struct Heard {
  bool ok = false;
  double seconds = 0;    // span between the first and last audible sample
  double frequency = 0;  // from zero crossings of the louder channel
  double leftEnergy = 0, rightEnergy = 0;
  double peak = 0;
};

Heard analyse(const std::string& wav) {
  Heard h;
  SF_INFO info{};
  SNDFILE* sf = sf_open(wav.c_str(), SFM_READ, &info);
  if (!sf) return h;
  std::vector<float> d(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(sf, d.data(), info.frames);
  sf_close(sf);
  if (info.channels != 2 || info.frames == 0) return h;
  const size_t n = static_cast<size_t>(info.frames);
  for (size_t i = 0; i < n; ++i) {
    h.leftEnergy += d[2 * i] * d[2 * i];
    h.rightEnergy += d[2 * i + 1] * d[2 * i + 1];
    h.peak = std::max<double>(h.peak, std::max(std::fabs(d[2 * i]), std::fabs(d[2 * i + 1])));
  }
  h.ok = true;
  if (h.peak < 1e-4) return h;
  const int ch = h.leftEnergy >= h.rightEnergy ? 0 : 1;
  size_t first = n, last = 0;
  for (size_t i = 0; i < n; ++i)
    if (std::fabs(d[2 * i + ch]) > 0.1 * h.peak) {
      first = std::min(first, i);
      last = i;
    }
  int crossings = 0;
  for (size_t i = first + 1; i <= last; ++i)
    if ((d[2 * (i - 1) + ch] < 0) != (d[2 * i + ch] < 0)) ++crossings;
  h.seconds = double(last - first) / info.samplerate;
  if (h.seconds > 0) h.frequency = crossings / 2.0 / h.seconds;
  return h;
}

// Runs `body` with a fresh OpenAL on the wave backend writing `wav`, in a
// child process, and waits for it.
template <class Body>
void runOnWaveDevice(const std::string& dir, const std::string& wav, Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string conf = dir + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n"
                               "sample-type = int16\nhrtf = false\n[wave]\nfile = "
                            << wav << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        platform::setResourceDirectoryOverride(dir);
        platform::setLogQuiet(true);
        auto& a = AudioEngine::shared();
        if (!a.hasDevice()) std::exit(3);
        body(a);
        AudioEngine::resetShared();  // closing the device finishes the file
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

void sleepFor(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

struct PitchPanCase {
  const char* name;
  float pitch, pan;
  double wantFrequency;
  bool leftLouder;
};
void PrintTo(const PitchPanCase& c, std::ostream* os) { *os << c.name; }

class AudioEnginePitchPanTest : public ::testing::TestWithParam<PitchPanCase> {};

// One wave run per case: a child process meets one death test only.
TEST_P(AudioEnginePitchPanTest, PitchAndPanReachTheOutput) {
  const auto& c = GetParam();
  std::string dir = sharedTempDir(c.name);
  std::string wav = dir + "/heard.wav";
  writeTone(dir + "/tone.wav", 440, 0.4, 1, SF_FORMAT_WAV);
  runOnWaveDevice(dir, wav, [&](AudioEngine& a) {
    a.playEffect("tone.wav", c.pitch, c.pan, 1.0f);
    sleepFor(0.4 / c.pitch + 0.3);
  });
  Heard h = analyse(wav);
  ASSERT_TRUE(h.ok);
  ASSERT_GT(h.peak, 0.05);
  EXPECT_NEAR(h.frequency, c.wantFrequency, c.wantFrequency * 0.05);
  // Pitch also changes the length: 0.4 s of tone played at `pitch`.
  EXPECT_NEAR(h.seconds, 0.4 / c.pitch, 0.05);
  double louder = c.leftLouder ? h.leftEnergy : h.rightEnergy;
  double quieter = c.leftLouder ? h.rightEnergy : h.leftEnergy;
  EXPECT_GT(louder, 4 * quieter);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioEnginePitchPanTest,
                         ::testing::Values(PitchPanCase{"left_octave_up", 2.0f, -1.0f, 880, true},
                                           PitchPanCase{"right_octave_down", 0.5f, 1.0f, 220, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AudioEngineWaveTest, VolumesAndLoopingReachTheOutput) {
  std::string dir = sharedTempDir("volumes");
  std::string wav = dir + "/heard.wav";
  writeTone(dir + "/loop.wav", 300, 0.15, 2, SF_FORMAT_WAV);
  writeTone(dir + "/fx.wav", 1000, 0.3, 1, SF_FORMAT_WAV);
  runOnWaveDevice(dir, wav, [&](AudioEngine& a) {
    a.setBackgroundMusicVolume(0.5f);
    a.setEffectsVolume(0.0f);  // effects still play but are not heard
    a.playBackgroundMusic("loop.wav", true);
    a.playEffect("fx.wav");
    sleepFor(0.8);
  });
  Heard h = analyse(wav);
  ASSERT_TRUE(h.ok);
  // A 0.15 s track heard for much longer: it looped.
  EXPECT_GT(h.seconds, 0.5);
  // Only the music's 300 Hz is heard, at half its 0.5 amplitude.
  EXPECT_NEAR(h.frequency, 300, 15);
  EXPECT_NEAR(h.peak, 0.25, 0.06);
  fs::remove_all(dir);
}

TEST(AudioEngineNoDeviceTest, RunsSilentAndSaysSoOnce) {
  std::string dir = sharedTempDir("nodevice");
  writeTone(dir + "/a.wav", 300, 0.1, 1, SF_FORMAT_WAV);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "nosuchbackend", 1);
        unsetenv("ALSOFT_CONF");
        platform::setResourceDirectoryOverride(dir);
        platform::setLogQuiet(true);
        for (int round = 0; round < 2; ++round) {
          auto& a = AudioEngine::shared();
          if (a.hasDevice()) std::exit(2);
          a.playBackgroundMusic("a.wav");
          if (!a.isBackgroundMusicPlaying() || a.lastMusicFile() != "a.wav") std::exit(3);
          a.pauseBackgroundMusic();
          if (a.isBackgroundMusicPlaying()) std::exit(4);
          if (a.playEffect("a.wav", 2.0f, 0.5f, 0.3f) == 0) std::exit(5);
          if (a.requestsOf(AudioRequest::Kind::PlayEffect).size() != 1) std::exit(6);
          if (a.playEffect("missing.wav") != 0 || !logged("missing.wav")) std::exit(7);
          AudioEngine::resetShared();
        }
        std::exit(loggedCount("runs silent") == 1 ? 0 : 8);
      },
      ::testing::ExitedWithCode(0), "");
  fs::remove_all(dir);
}

}  // namespace
