#pragma once
// AudioSource: plays a clip (music, jingles, star sounds); the audio service (engine/platform/Audio.h)
// hears every start through OnSoundStarted and plays the clip's file. Its state:
// it plays for the clip's length (unscaled time: sound does not slow down with the time scale),
// from the start again with `loop`, until Stop. One-shots play alongside the clip and count as
// playing too. An enabled source with playOnAwake plays when its object becomes active; disabling
// stops it. Every start raises OnSoundStarted.
#include <vector>

#include "engine/anim/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource : public Component {
  ATELIER_OBJECT(AudioSource, Component)
 public:
  AudioSource();
  ~AudioSource() override;

  // Class-wide: (source, clip, volume) each time a clip starts.
  static Event<AudioSource*, AudioClip*, float> OnSoundStarted;

  AudioClip* clip() const { return clip_.get(); }
  void SetClip(AudioClip* clip) { clip_.Reset(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // From the start (again, when already playing). Without a clip nothing plays; a source that is
  // disabled or inactive logs a warning and does not play.
  void Play();
  void Stop();  // the clip and every one-shot
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  // Seconds into the clip.
  float time() const { return static_cast<float>(time_); }

  // Moves playback on by deltaTime seconds: the engine calls it every frame.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanPlay(const char* operation) const;

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;

  bool playing_ = false;
  double time_ = 0;
  std::vector<double> oneShots_;  // seconds left of each
  bool registered_ = false;
};

}  // namespace engine
