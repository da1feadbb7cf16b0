// Audio output: the record of every clip played, and SDL2_mixer on SDL's audio device when it is
// open (engine/platform/Audio.h).
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AudioClip.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/internal/AnalyticsRecord.h"

namespace engine {

namespace {

constexpr int kMixChannels = 16;  // effects that may sound at once

class AudioModule : public EngineModule {
 public:
  ~AudioModule() override { Close(); }
  void OnShutdown() override { Close(); }

  void Close() {
    if (!open) return;
    for (auto& [file, chunk] : chunks)
      if (chunk) Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
  }

  Mix_Chunk* Chunk(const std::string& file) {
    auto it = chunks.find(file);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("audio: cannot load '" + file + "': " + Mix_GetError());
    chunks[file] = chunk;  // a file that failed is not tried again every play
    return chunk;
  }

  bool open = false;
  std::map<std::string, Mix_Chunk*> chunks;
  std::vector<AudioPlay> played;
};

void Start(AudioClip* clip, float volume);

// Every source's clip goes through here, whichever engine plays it, once an engine has used the
// audio service (the application does at start). Subscribed on first use: the sources' class-wide
// notification is not there yet while the program's statics are made.
void ListenToSources() {
  static const bool listening = [] {
    static const int owner = 0;
    AudioSource::OnSoundStarted.Add(&owner, [](AudioSource*, AudioClip* clip, float volume) {
      if (Engine* e = Engine::TryCurrent(); e && e->FindModule<AudioModule>()) Start(clip, volume);
    });
    return true;
  }();
  (void)listening;
}

AudioModule& AudioState() {
  ListenToSources();
  return Engine::Current().Module<AudioModule>();
}

void Start(AudioClip* clip, float volume) {
  if (!clip) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  AudioPlay play{clip->name(), volume};
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["service"] = "audio";
  line["event"] = "play";
  line["clip"] = play.clip;
  line["volume"] = platform_internal::AnalyticsNumber(volume, true);
  platform_internal::RecordAnalyticsLine("audio", "play", line);
  AudioModule& m = AudioState();
  m.played.push_back(std::move(play));
  if (!m.open || clip->file().empty()) return;
  if (Mix_Chunk* chunk = m.Chunk(clip->file())) {
    Mix_VolumeChunk(chunk, static_cast<int>(volume * MIX_MAX_VOLUME));
    Mix_PlayChannel(-1, chunk, 0);  // -1: the first free channel; all busy, the effect is dropped
  }
}

}  // namespace

namespace Audio {

void Init() { AudioState(); }

bool OpenDevice() {
  AudioModule& m = AudioState();
  if (m.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are recorded, not heard");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                 "); sounds are recorded, not heard");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixChannels);
  m.open = true;
  return true;
}

bool DeviceOpen() { return AudioState().open; }

void PlayClip(AudioClip* clip, float volume) { Start(clip, volume); }

const std::vector<AudioPlay>& Played() { return AudioState().played; }
void ClearPlayed() { AudioState().played.clear(); }

}  // namespace Audio

}  // namespace engine
