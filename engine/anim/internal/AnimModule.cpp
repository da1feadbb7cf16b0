#include "engine/anim/internal/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"

namespace engine::anim_internal {

AnimModule::~AnimModule() = default;

void AnimModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Animators) return;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  animators.ForEach([&](Animator* a) { a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
  particles.ForEach([&](ParticleSystem* p) { p->Advance(p->main().useUnscaledTime ? unscaled : scaled); });
  audio.ForEach([&](AudioSource* s) { s->Advance(unscaled); });
}

AnimModule& Anim() { return Engine::Current().Module<AnimModule>(); }

AnimModule* FindAnim() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<AnimModule>() : nullptr;
}

}  // namespace engine::anim_internal
