/*
 * Turns sound files into OpenAL buffers and plays them, music on one source of its own and effects
 * on a pool of voices. A play call records the request, fetches the buffer from a cache or through
 * loadBuffer() and decodeFile(), then sets up a source and starts it. A null device_ marks the
 * silent engine: requests are still recorded and answered, but OpenAL is left alone. Files that
 * cannot be found, decoded or loaded go into failedFiles_ and are not tried again until
 * unloadEffect() clears them.
 */
#include "engine/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace engine {
namespace {

using Shared = platform::SharedInstance<AudioEngine>;

constexpr size_t kMaxRequests = 512;  // a long run plays thousands of coin sounds
// Counts effect voices only; the context is asked for one source more, for the music.
constexpr size_t kMaxVoices = 32;

float clamp01(float v) {
  // std::clamp would pass NaN straight through. Positive infinity also ends up as 0 here, not 1.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

AudioEngine& AudioEngine::shared() { return Shared::get(); }
void AudioEngine::resetShared() { Shared::release(); }

AudioEngine::AudioEngine() { openDevice(); }

AudioEngine::~AudioEngine() { closeDevice(); }

void AudioEngine::openDevice() {
  // Static, so the warning appears once per process, even when resetShared() leads to another
  // failed opening.
  static bool reportedSilent = false;
  ALCdevice* d = alcOpenDevice(nullptr);
  if (!d) {
    if (!reportedSilent) platform::logWarning("audio: no audio device; the game runs silent");
    reportedSilent = true;
    return;
  }
  // Room for the voices this engine plays and no effect sends: the
  // default context readies 256 sources' mixing state, 8 MB of it.
  const ALCint attributes[] = {ALC_MONO_SOURCES,
                               static_cast<ALCint>(kMaxVoices + 1),
                               ALC_STEREO_SOURCES,
                               static_cast<ALCint>(kMaxVoices + 1),
                               ALC_MAX_AUXILIARY_SENDS,
                               0,
                               0};
  // The list is made of name and value pairs closed by a 0: of the two zeros at its end, the first
  // is the number of sends and the second the terminator.
  ALCcontext* c = alcCreateContext(d, attributes);
  if (!c || !alcMakeContextCurrent(c)) {
    if (c) alcDestroyContext(c);
    alcCloseDevice(d);
    if (!reportedSilent) platform::logWarning("audio: cannot create an audio context; the game runs silent");
    reportedSilent = true;
    return;
  }
  // Stored only once the context is current, so a non-null device_ means that OpenAL calls can be
  // made.
  device_ = d;
  context_ = c;
  // Effects are placed by pan only; nothing fades with distance.
  alDistanceModel(AL_NONE);
  alGenSources(1, &musicSource_);
  alSourcei(musicSource_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(musicSource_, AL_POSITION, 0, 0, 0);
  alSourcef(musicSource_, AL_GAIN, musicVolume_);
  const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
  platform::logInfo(std::string("audio: device ") + (name ? name : "?"));
}

// The order matters: sources are stopped and detached first, since an attached buffer cannot be
// deleted, then the buffers go, then the context, and the device last. The context must stop being
// current before it is destroyed.
void AudioEngine::closeDevice() {
  if (!device_) return;
  alSourceStop(musicSource_);
  alSourcei(musicSource_, AL_BUFFER, 0);
  alDeleteSources(1, &musicSource_);
  for (auto& v : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [f, b] : musicBuffers_) alDeleteBuffers(1, &b);
  for (auto& [f, b] : effectBuffers_) alDeleteBuffers(1, &b);
  musicBuffers_.clear();
  effectBuffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
  context_ = nullptr;
  device_ = nullptr;
}

void AudioEngine::record(AudioRequest r) {
  // At the limit the oldest request makes room, so the list holds the latest 512.
  if (requests_.size() >= kMaxRequests) requests_.pop_front();
  requests_.push_back(std::move(r));
}

std::vector<AudioRequest> AudioEngine::requestsOf(AudioRequest::Kind kind) const {
  std::vector<AudioRequest> out;
  for (const auto& r : requests_)
    if (r.kind == kind) out.push_back(r);
  return out;
}

int AudioEngine::decodeCount(const std::string& file) const {
  auto it = decodes_.find(file);
  return it == decodes_.end() ? 0 : it->second;
}

// Needs no device and no engine instance. On failure out.opened tells whether the header was read,
// which loadBuffer() uses to word its message and to count decodes.
bool AudioEngine::decodeFile(const std::string& path, DecodedSound& out, std::string& why) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  out = DecodedSound{};
  if (!sf) {
    why = sf_strerror(nullptr);
    return false;
  }
  out.opened = true;
  out.channels = info.channels;
  out.sampleRate = info.samplerate;
  if (info.channels >= 1 && info.samplerate > 0) {
    // Read in chunks: some decoders (MP3) do not know their length up front.
    std::vector<short> chunk(4096 * static_cast<size_t>(info.channels));
    sf_count_t got;
    // The call counts frames, one sample per channel, so 4096 stereo frames fill 8192 shorts of
    // the chunk.
    while ((got = sf_readf_short(sf, chunk.data(), 4096)) > 0) {
      // Checked before the chunk is appended, so pcm never grows past the limit. At 44100 Hz
      // stereo, the 33554432 samples allowed last about 380 seconds.
      if (out.pcm.size() + static_cast<size_t>(got * info.channels) > kMaxDecodedSamples) {
        sf_close(sf);
        out.pcm = {};
        why = "decodes to more than " + std::to_string(kMaxDecodedSamples * sizeof(short) >> 20) +
              " MB of sound, more than any sound of the game";
        return false;
      }
      out.pcm.insert(out.pcm.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
  }
  sf_close(sf);
  // Also catches a header with no channels or no sample rate, for which the reading above was
  // skipped.
  if (out.pcm.empty()) {
    why = "holds no sound";
    return false;
  }
  return true;
}

// Returns 0 both for a failed file and for a silent engine; callers tell the two apart by looking
// in failedFiles_.
unsigned AudioEngine::loadBuffer(const std::string& file, bool mono) {
  if (failedFiles_.count(file)) return 0;
  std::string path = platform::Bundle::mainBundle().pathForResource(file);  // logs a missing file
  if (path.empty()) {
    failedFiles_.insert(file);
    return 0;
  }
  // The file exists but is not decoded, and it is not marked as failed, so playEffect() still
  // gives out an id for it.
  if (!device_) return 0;
  DecodedSound sound;
  std::string why;
  const bool decoded = decodeFile(path, sound, why);
  if (sound.opened) decodes_[file]++;
  if (!decoded) {
    platform::logError("audio: " + (sound.opened ? file + " " + why : "cannot decode " + file + ": " + why));
    failedFiles_.insert(file);
    return 0;
  }
  const int channels = sound.channels;
  std::vector<short> pcm = std::move(sound.pcm);
  ALenum format = AL_FORMAT_MONO16;
  std::vector<short> out;
  // A successful decode has at least one channel, so this cannot divide by zero.
  const size_t frames = pcm.size() / static_cast<size_t>(channels);
  if (channels == 1) {
    out = std::move(pcm);
  } else if (channels == 2 && !mono) {
    out = std::move(pcm);
    format = AL_FORMAT_STEREO16;
  } else {
    // Mix down: OpenAL places only mono sounds, and knows no wider layouts here.
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
      // Summed as int because two samples of 30000 would overflow a short; their average, 30000,
      // fits again. Samples of 1000 and -400 mix to 300.
      int sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm[i * channels + c];
      out[i] = static_cast<short>(sum / channels);
    }
    format = AL_FORMAT_MONO16;
  }
  // Clears any earlier error, so the check below speaks only of this buffer.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, format, out.data(), static_cast<ALsizei>(out.size() * sizeof(short)), sound.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    platform::logError("audio: cannot load " + file + " into a sound buffer");
    alDeleteBuffers(1, &buffer);
    failedFiles_.insert(file);
    return 0;
  }
  return buffer;
}

// Effects and music have separate caches because the same stereo file is mixed to mono as an
// effect but kept in stereo as music. A result of 0 is not cached.
unsigned AudioEngine::effectBuffer(const std::string& file) {
  auto it = effectBuffers_.find(file);
  if (it != effectBuffers_.end()) return it->second;
  unsigned b = loadBuffer(file, true);
  if (b) effectBuffers_[file] = b;
  return b;
}

unsigned AudioEngine::musicBuffer(const std::string& file) {
  auto it = musicBuffers_.find(file);
  if (it != musicBuffers_.end()) return it->second;
  unsigned b = loadBuffer(file, false);
  if (b) musicBuffers_[file] = b;
  return b;
}

// --- music ---

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
  record(AudioRequest(AudioRequest::Kind::PreloadMusic, file));
  musicBuffer(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  AudioRequest r(AudioRequest::Kind::PlayMusic, file);
  r.loop = loop;
  record(r);
  lastMusicFile_ = file;
  lastMusicLoop_ = loop;
  musicPaused_ = false;
  // The old track is stopped and detached before the new one is looked up, so a file that fails
  // leaves silence and an empty musicFile_. A playing source would refuse the change of buffer.
  if (device_) {
    alSourceStop(musicSource_);
    alSourcei(musicSource_, AL_BUFFER, 0);
    musicFile_.clear();
  }
  unsigned b = musicBuffer(file);
  // Must follow musicBuffer(), which is what adds a bad file to failedFiles_.
  musicPlaying_ = !failedFiles_.count(file);
  if (!device_ || !b) return;
  alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(b));
  alSourcei(musicSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(musicSource_, AL_GAIN, musicVolume_);
  alSourcePlay(musicSource_);
  musicFile_ = file;
}

void AudioEngine::stopBackgroundMusic() {
  record(AudioRequest(AudioRequest::Kind::StopMusic));
  musicPlaying_ = false;
  musicPaused_ = false;
  if (!device_) return;
  alSourceStop(musicSource_);
  alSourcei(musicSource_, AL_BUFFER, 0);
  musicFile_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
  record(AudioRequest(AudioRequest::Kind::PauseMusic));
  // With no track asked for there is nothing to pause, and a later resume then does nothing
  // either.
  if (!musicPlaying_) return;
  musicPaused_ = true;
  if (device_) alSourcePause(musicSource_);
}

void AudioEngine::resumeBackgroundMusic() {
  record(AudioRequest(AudioRequest::Kind::ResumeMusic));
  if (!musicPaused_) return;
  musicPaused_ = false;
  if (!device_) return;
  ALint state = 0;
  alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
  // A track that had run out before the pause is stopped, not paused, and playing it here would
  // start it again from the beginning.
  if (state == AL_PAUSED) alSourcePlay(musicSource_);
}

// The silent engine answers from what was asked; with a device the source itself is queried, so a
// track played without looping reports false once it ends.
bool AudioEngine::isBackgroundMusicPlaying() const {
  if (!device_) return musicPlaying_ && !musicPaused_;
  if (musicFile_.empty()) return false;
  ALint state = 0;
  alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clamp01(volume);
  AudioRequest r(AudioRequest::Kind::MusicVolume);
  // The request keeps the clamped value: asking for 1.5 records 1.
  r.volume = musicVolume_;
  record(r);
  if (device_) alSourcef(musicSource_, AL_GAIN, musicVolume_);
}

// --- effects ---

AudioEngine::Voice* AudioEngine::freeVoice() {
  for (auto& v : voices_) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return &v;
  }
  if (voices_.size() < kMaxVoices) {
    Voice v;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR || !v.source) return nullptr;
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    voices_.push_back(v);
    return &voices_.back();
  }
  // Every voice busy: the oldest sound gives way to the newest.
  auto oldest = std::min_element(voices_.begin(), voices_.end(),
                                 [](const Voice& a, const Voice& b) { return a.effectId < b.effectId; });
  alSourceStop(oldest->source);
  return &*oldest;
}

// The voice keeps its own gain unscaled, so a change of volume can be applied again without
// building up. A gain of 0.5 at volume 0.8 plays at 0.4.
void AudioEngine::applyEffectGain(Voice& v) { alSourcef(v.source, AL_GAIN, v.gain * effectsVolume_); }

// Bad numbers are replaced before recording, so the request shows the values used. An id of 0
// comes back only for a failed file; a silent engine or a lack of voices still yields a real id.
// The source is placed at distance 1: pan 0.6 gives x 0.6 and z -0.8, and pan 0 lies straight
// ahead.
uint32_t AudioEngine::playEffect(const std::string& file, float pitch, float pan, float gain) {
  // OpenAL refuses a pitch of 0 or less; such a request plays at normal speed.
  if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
  pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  gain = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
  AudioRequest r(AudioRequest::Kind::PlayEffect, file);
  r.pitch = pitch;
  r.pan = pan;
  r.gain = gain;
  unsigned b = effectBuffer(file);
  if (failedFiles_.count(file)) {
    record(r);
    return 0;
  }
  r.effectId = nextEffectId_++;
  // After the counter wraps round it skips 0, which stands for no effect.
  if (nextEffectId_ == 0) nextEffectId_ = 1;
  record(r);
  if (!device_ || !b) return r.effectId;
  Voice* v = freeVoice();
  if (!v) return r.effectId;
  v->effectId = r.effectId;
  v->buffer = b;
  v->gain = gain;
  // A voice may still hold its last sound's buffer, and the source has to be stopped before it
  // takes another.
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(b));
  alSourcei(v->source, AL_LOOPING, AL_FALSE);
  alSourcef(v->source, AL_PITCH, pitch);
  // On a half circle in front of the listener: -1 hard left, 1 hard right.
  alSource3f(v->source, AL_POSITION, pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
  applyEffectGain(*v);
  alSourcePlay(v->source);
  return r.effectId;
}

void AudioEngine::stopEffect(uint32_t effectId) {
  AudioRequest r(AudioRequest::Kind::StopEffect);
  r.effectId = effectId;
  record(r);
  // Id 0 is refused because voices cleared by unloadEffect() carry it.
  if (!device_ || effectId == 0) return;
  for (auto& v : voices_)
    if (v.effectId == effectId) alSourceStop(v.source);
}

// Once a voice is reused it carries the newer id, so an old id finds no match and reports false.
bool AudioEngine::isEffectPlaying(uint32_t effectId) const {
  if (!device_ || effectId == 0) return false;
  for (const auto& v : voices_) {
    if (v.effectId != effectId) continue;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  return false;
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clamp01(volume);
  AudioRequest r(AudioRequest::Kind::EffectsVolume);
  r.volume = effectsVolume_;
  record(r);
  if (!device_) return;
  // Sounds already playing change at once, each in proportion to its own gain.
  for (auto& v : voices_) applyEffectGain(v);
}

void AudioEngine::preloadEffect(const std::string& file) {
  record(AudioRequest(AudioRequest::Kind::PreloadEffect, file));
  effectBuffer(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
  record(AudioRequest(AudioRequest::Kind::UnloadEffect, file));
  failedFiles_.erase(file);  // a file put right since may be tried again
  auto it = effectBuffers_.find(file);
  // Without a device nothing was ever cached, so this return also keeps the silent engine away
  // from the OpenAL calls below.
  if (it == effectBuffers_.end()) return;
  // A buffer still attached to a source cannot be deleted.
  for (auto& v : voices_) {
    // Finished voices are included, since a stopped source still holds its buffer.
    if (v.buffer != it->second) continue;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    // OpenAL may hand the same buffer number out again, and a stale one here would match the wrong
    // file later.
    v.buffer = 0;
    v.effectId = 0;
  }
  alDeleteBuffers(1, &it->second);
  effectBuffers_.erase(it);
}

}  // namespace engine
