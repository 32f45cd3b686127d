#pragma once
// The audio engine: one looped music track at a time and one-shot effects
// with pitch, pan and gain, over OpenAL Soft, decoding with libsndfile.
// Files are found through the bundle; a missing or broken file is logged and
// stays silent. Without an audio device everything still answers (and is
// recorded) but nothing is heard.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One thing the game asked of the audio engine, kept so that the game's
// sound code can be checked without hearing anything.
struct AudioRequest {
  enum class Kind {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    MusicVolume,
    PlayEffect,
    StopEffect,
    EffectsVolume,
    PreloadMusic,
    PreloadEffect,
    UnloadEffect
  };
  explicit AudioRequest(Kind k, std::string f = {}) : kind(k), file(std::move(f)) {}
  Kind kind;
  std::string file;       // music or effect file, when the request has one
  bool loop = false;      // PlayMusic
  float pitch = 1.0f;     // PlayEffect
  float pan = 0.0f;       // PlayEffect
  float gain = 1.0f;      // PlayEffect
  float volume = 0.0f;    // MusicVolume, EffectsVolume
  uint32_t effectId = 0;  // PlayEffect (0 when nothing could be played), StopEffect
};

// A sound file decoded as the engine plays it: 16-bit samples, interleaved.
struct DecodedSound {
  bool opened = false;  // the decoder read the file's header
  int channels = 0;
  int sampleRate = 0;
  std::vector<short> pcm;
};

class AudioEngine {
 public:
  // Decodes a whole file; false with the reason when it cannot be played.
  // A compressed file can stand for far more sound than its size: what
  // decodes to more than kMaxDecodedSamples is refused, not kept.
  static bool decodeFile(const std::string& path, DecodedSound& out, std::string& why);
  static constexpr size_t kMaxDecodedSamples = 32u << 20;  // 64 MB, minutes of stereo

  static AudioEngine& shared();
  // Tests: closes the device and drops the instance; the next shared() opens
  // a fresh one. OpenAL keeps the backend it chose on its first call.
  static void resetShared();

  AudioEngine();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // False when no audio device could be opened: the game runs silent.
  bool hasDevice() const { return device_ != nullptr; }

  // --- music: one track at a time, the whole file decoded once ---
  void preloadBackgroundMusic(const std::string& file);
  void playBackgroundMusic(const std::string& file, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const;
  float backgroundMusicVolume() const { return musicVolume_; }
  void setBackgroundMusicVolume(float volume);  // 0..1

  // --- effects ---
  // Plays the file once; pitch 1 is the recorded speed, pan -1 (left) .. 1
  // (right), gain 0..1 on top of the effects volume. Returns the effect's id,
  // 0 when nothing could be played.
  uint32_t playEffect(const std::string& file, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
  void stopEffect(uint32_t effectId);
  bool isEffectPlaying(uint32_t effectId) const;
  float effectsVolume() const { return effectsVolume_; }
  void setEffectsVolume(float volume);  // 0..1
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);
  bool isEffectLoaded(const std::string& file) const { return effectBuffers_.count(file) != 0; }

  // --- what was asked ---
  const std::string& lastMusicFile() const { return lastMusicFile_; }
  bool lastMusicLoop() const { return lastMusicLoop_; }
  // The most recent requests, oldest first (bounded).
  const std::deque<AudioRequest>& requests() const { return requests_; }
  std::vector<AudioRequest> requestsOf(AudioRequest::Kind kind) const;
  void clearRequests() { requests_.clear(); }

  // How many times a file was decoded (tests check the cache).
  int decodeCount(const std::string& file) const;

 private:
  struct Voice {
    unsigned source = 0;
    uint32_t effectId = 0;
    unsigned buffer = 0;
    float gain = 1.0f;
  };

  void openDevice();
  void closeDevice();
  void record(AudioRequest r);
  // Decoded buffer for the file, 0 when it cannot be had. Effects are mixed
  // down to mono so that pan can place them.
  unsigned loadBuffer(const std::string& file, bool mono);
  unsigned effectBuffer(const std::string& file);
  unsigned musicBuffer(const std::string& file);
  Voice* freeVoice();
  void applyEffectGain(Voice& v);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  unsigned musicSource_ = 0;
  std::string musicFile_;      // the track the music source holds
  bool musicPlaying_ = false;  // what was asked, for the silent engine
  bool musicPaused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  std::map<std::string, unsigned> musicBuffers_;
  std::map<std::string, unsigned> effectBuffers_;
  std::set<std::string> failedFiles_;  // logged once, then silent
  std::map<std::string, int> decodes_;
  std::vector<Voice> voices_;
  uint32_t nextEffectId_ = 1;
  std::string lastMusicFile_;
  bool lastMusicLoop_ = false;
  std::deque<AudioRequest> requests_;
};

}  // namespace engine
