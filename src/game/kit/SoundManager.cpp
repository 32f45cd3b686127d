/*
 * Maps track numbers to music files and passes playback to the shared audio engine, subject to
 * separate mute flags for music and effects. mSoundIdx remembers the track last started, so that
 * asking for it again does not restart it.
 */
#include "kit/SoundManager.h"

#include <memory>

#include "engine/AudioEngine.h"
#include "platform/Random.h"
#include "platform/SharedInstance.h"

namespace {
using Shared = platform::SharedInstance<SoundManager>;
// The position is the track number. trackFile's limit of 3 and the mask in playRandomBackground
// both depend on there being four entries.
const char* const kTracks[4] = {"bgm1.mp3", "bgm2.mp3", "bgm3.mp3", "allscreen.mp3"};
}  // namespace

SoundManager& SoundManager::sharedSoundManager() { return Shared::get(); }
void SoundManager::releaseSoundManager() { Shared::release(); }

SoundManager::SoundManager() : soundEngine(&engine::AudioEngine::shared()) {
  soundEngine->preloadEffect("Coin.mp3");
  soundEngine->preloadEffect("Level_Clear.mp3");
}

const char* SoundManager::trackFile(int track) {
  // The cast turns a negative number into a huge one, so one comparison rejects both ends.
  if (static_cast<unsigned>(track) > 3) return nullptr;
  return kTracks[track];
}

void SoundManager::playBackgroundMusic(int track) {
  const char* file = trackFile(track);
  // A request made while muted is dropped and not remembered, so the caller must ask again after
  // unmuting.
  if (!file || mbBackgroundMute || track == mSoundIdx) return;
  mSoundIdx = track;
  soundEngine->playBackgroundMusic(file, true);
}

void SoundManager::stopBackgroundMusic() {
  soundEngine->stopBackgroundMusic();
  // Without this reset, playBackgroundMusic would take the stopped track as still playing and
  // refuse to start it again.
  mSoundIdx = -1;
}

void SoundManager::playRandomBackground() {
  // The mask keeps the two lowest bits, giving 0 to 3: a draw of 6 plays track 2, "bgm3.mp3".
  // Drawing the current track changes nothing.
  playBackgroundMusic(static_cast<int>(platform::Random::shared().next() & 3));
}

// The second argument is not read, so mute applies whatever the caller passes.
void SoundManager::playEffect(const std::string& file, bool /*bForce*/) {
  if (mbEffectMute) return;
  soundEngine->playEffect(file);
}

void SoundManager::playEffectPitch(const std::string& file, float pitch) {
  if (mbEffectMute) return;
  soundEngine->playEffect(file, pitch, 0.0f, 1.0f);
}

void SoundManager::setBackgroundVolume(float v) { soundEngine->setBackgroundMusicVolume(v); }
float SoundManager::backgroundVolume() const { return soundEngine->backgroundMusicVolume(); }
void SoundManager::setEffectVolume(float v) { soundEngine->setEffectsVolume(v); }
float SoundManager::effectVolume() const { return soundEngine->effectsVolume(); }
