#pragma once
// EmojiEmitter: one source of emoji particles beside the chat. While switched on it lets one
// emoji float up every default interval, and during a burst (Play) every active interval until
// the burst is over. Its particle systems are the one on its object and those below it, each
// with its own picture; the emojis take turns among them. The chat switches it, plays it and
// clears it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/screens/SpawnClock.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class EmojiEmitter : public engine::Component {
  ATELIER_OBJECT(EmojiEmitter, engine::Component)
 public:
  // Finds its particle systems.
  void Awake() override;
  // The first emoji comes a default interval after the start.
  void Start() override;
  void Update() override;

  // A burst: an emoji on the next frame, then one every active interval for _activeDuration.
  void Play();
  // One emoji now, from the next of its systems.
  void Emit();
  void SetActive(bool active) { _active = active; }
  // Removes every emoji still floating.
  void ClearParticles();

  bool active() const { return _active; }
  bool bursting() const { return _clock.bursting(); }
  const std::vector<engine::Ref<engine::ParticleSystem>>& emitters() const { return _emitters; }

  // ---- designer fields
  float _spawnDefaultInterval = 1.0f;
  float _spawnActiveInterval = 0.1f;
  float _activeDuration = 1.0f;

 private:
  bool _active = false;
  SpawnClock _clock;
  std::vector<engine::Ref<engine::ParticleSystem>> _emitters;
  size_t _nextEmitter = 0;
};
