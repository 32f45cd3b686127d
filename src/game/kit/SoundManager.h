#pragma once
// The one sound service of the game: four music tracks (one looped at a
// time), one-shot effects, the two volumes and two mute flags, in front of
// the engine audio engine. Nothing else in the game talks to the audio engine.
#include <memory>
#include <string>

namespace engine {
class AudioEngine;
}

class SoundManager {
 public:
  static SoundManager& sharedSoundManager();
  static void releaseSoundManager();

  SoundManager();

  void loadData() {}
  // Tracks 0..3; any other value (negative included) changes nothing. The
  // track already playing goes on without restarting.
  void playBackgroundMusic(int track);
  void stopBackgroundMusic();
  void playRandomBackground();
  // playEffect:bForce: — the force flag changes nothing.
  void playEffect(const std::string& file, bool bForce);
  // playEffect:pitch: — pan 0, gain 1.
  void playEffectPitch(const std::string& file, float pitch);

  void setBackgroundVolume(float v);
  float backgroundVolume() const;
  void setEffectVolume(float v);
  float effectVolume() const;

  void setBackgroundMusicMute(bool m) { mbBackgroundMute = m; }
  void setEffectMute(bool m) { mbEffectMute = m; }
  bool getBackgroundMusicMuted() const { return mbBackgroundMute; }
  bool getEffectMuted() const { return mbEffectMute; }

  int currentTrack() const { return mSoundIdx; }
  static const char* trackFile(int track);  // nullptr outside 0..3

 private:
  engine::AudioEngine* soundEngine;
  int mSoundIdx = -1;
  bool mbBackgroundMute = false;
  bool mbEffectMute = false;
};
