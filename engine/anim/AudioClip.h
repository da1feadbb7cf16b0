#pragma once
// AudioClip: a sound (a data asset). There is no sound output yet: a clip is its name and length,
// which is what audio sources need to keep their playing state right.
#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
  ATELIER_OBJECT(AudioClip, Object)
 public:
  AudioClip() = default;
  explicit AudioClip(float length) : length_(length) {}

  // Seconds.
  float length() const { return length_; }
  void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }

 private:
  float length_ = 0;
};

}  // namespace engine
