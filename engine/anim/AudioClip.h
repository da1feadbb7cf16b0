#pragma once
// AudioClip: a sound (an asset). A clip read from a WAV file (16-bit PCM, any rate, mono or stereo)
// knows its file and its length; the audio service (engine/platform/Audio.h) plays the file. A
// clip made in code has only a length: sources keep their playing state right, nothing is heard.
#include <memory>
#include <string>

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
  // The WAV file it was read from; empty for a clip made in code.
  const std::string& file() const { return file_; }

  // Reads a WAV file's header: a clip of its length, or null with `error` set.
  static std::unique_ptr<AudioClip> ReadWavFile(const std::string& file, std::string* error);

 private:
  float length_ = 0;
  std::string file_;
};

}  // namespace engine
