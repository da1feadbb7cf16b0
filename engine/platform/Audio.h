#pragma once
// Audio output. Every clip that starts (an AudioSource's Play or one-shot, or PlayClip here) is
// recorded: appended to the analytics record (<data dir>/analytics.jsonl, service "audio") and kept
// in memory for the whole engine (tests read Played()):
//
//   {"service":"audio","event":"play","clip":"tap","volume":1}
//
// With the output device open (the window: OpenDevice) the clip's WAV file is also heard, mixed by
// SDL2_mixer; without it (headless, tests, a machine with no sound card) the null device only
// records. The game decides whether sound is on; this service plays whatever it is asked.
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct AudioPlay {
  std::string clip;  // the clip's name (its file name without the extension)
  float volume = 1;
  bool operator==(const AudioPlay&) const = default;
};

namespace Audio {
// Starts the service for the current engine: from then on every source's clip is recorded (the
// application calls it at start; a test calls it or any other operation here first).
void Init();
// Opens SDL's audio device for the current engine; false (logged) when there is none, and the null
// device stays. Closed when the engine shuts down.
bool OpenDevice();
bool DeviceOpen();
// Plays a clip once at `volume` (0..1) without a source.
void PlayClip(AudioClip* clip, float volume = 1.0f);

// Every clip played in this engine, in order.
const std::vector<AudioPlay>& Played();
void ClearPlayed();
}  // namespace Audio

}  // namespace engine
