/*
 * Keeps the playing state of a sound source by counting time; no audio is produced here. Play and
 * PlayOneShot set the state and then raise OnSoundStarted, and Advance moves the clip and the
 * one-shots on. OnEnable adds the source to the module's audio list and OnDisable takes it off
 * again, with registered_ guarding against doing either twice.
 */
#include "engine/anim/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/internal/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(AudioSource) {
  b.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_);
}

Event<AudioSource*, AudioClip*, float> AudioSource::OnSoundStarted;

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->audio.Remove(this);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSource::CanPlay(const char* operation) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource \"" + (gameObject() ? gameObject()->name() : name()) + "\": " + operation +
               ": cannot play while disabled or inactive");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioClip* c = clip_.get();
  if (!c) return;
  playing_ = true;
  time_ = 0;
  // Raised last, so a handler already finds the source playing at time 0.
  OnSoundStarted.Invoke(this, c, volume_);
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip || !CanPlay("PlayOneShot")) return;
  // Only the remaining time is kept, not the clip, so a one-shot runs out independently of the
  // clip and of later SetClip calls.
  oneShots_.push_back(clip->length());
  OnSoundStarted.Invoke(this, clip, volume_ * volumeScale);
}

void AudioSource::Advance(float deltaTime) {
  const double dt = std::max(0.0f, deltaTime);
  for (double& left : oneShots_) left -= dt;
  std::erase_if(oneShots_, [](double left) { return left <= 0; });
  if (!playing_) return;
  AudioClip* c = clip_.get();
  double length = c ? c->length() : 0.0;
  time_ += dt;
  // A clip removed while playing counts as length 0, so playback ends at the next Advance.
  if (time_ < length) return;
  if (loop_ && length > 0) {
    // Keeps the overshoot so that loops do not drift: at 1.5 s of a 2 s clip, a step of 1 s gives
    // 2.5 and leaves 0.5. A zero length is excluded above because fmod by 0 is NaN.
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = 0;
  }
}

void AudioSource::OnEnable() {
  if (!registered_) {
    anim_internal::Anim().audio.Add(this);
    registered_ = true;
  }
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->audio.Remove(this);
  registered_ = false;
  Stop();
}

}  // namespace engine
