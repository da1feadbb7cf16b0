/*
 * Turns the ticks of a SpawnClock into single particles, handed out in turn over the particle
 * systems collected in Awake. Update advances the clock only while the emitter is active, so a
 * burst started while it is off waits until it is switched on. Emit can also be called directly
 * and leaves the clock alone.
 */
#include "game/screens/EmojiEmitter.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ATELIER_REFLECT(EmojiEmitter) {
  b.Field("_spawnDefaultInterval", &EmojiEmitter::_spawnDefaultInterval)
      .Field("_spawnActiveInterval", &EmojiEmitter::_spawnActiveInterval)
      .Field("_activeDuration", &EmojiEmitter::_activeDuration);
}

void EmojiEmitter::Awake() {
  _emitters.clear();
  for (engine::ParticleSystem* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
    _emitters.emplace_back(system);
}

void EmojiEmitter::Start() { _clock.SetSpawnTimer(_spawnDefaultInterval); }

void EmojiEmitter::Update() {
  if (!_active) return;
  if (_clock.Advance(engine::Time::deltaTime(), _spawnDefaultInterval, _spawnActiveInterval).spawn) Emit();
}

void EmojiEmitter::Play() {
  _clock.SpawnNow();
  _clock.StartBurst(_activeDuration);
}

void EmojiEmitter::Emit() {
  if (_emitters.empty()) return;
  // Makes at most one full turn, skipping systems that are gone or disabled. With three systems,
  // _nextEmitter at 2 and system 2 disabled, system 0 emits and the index ends at 1.
  for (size_t tried = 0; tried < _emitters.size(); ++tried) {
    engine::ParticleSystem* system = _emitters[_nextEmitter % _emitters.size()].get();
    _nextEmitter = (_nextEmitter + 1) % _emitters.size();
    if (system && system->isActiveAndEnabled()) {
      system->Emit(1);
      return;
    }
  }
}

void EmojiEmitter::ClearParticles() {
  for (const engine::Ref<engine::ParticleSystem>& system : _emitters)
    if (system) system->Clear(false);
}
