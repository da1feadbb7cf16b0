// The animation module's frame step and its particle quads (engine/anim/internal/AnimModule.h).
#include "engine/anim/internal/AnimModule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine::anim_internal {

// The constructor registers this object as a frame source and OnShutdown takes it out again. The
// destructor does not unregister, so OnShutdown has to run before the module is destroyed.
AnimModule::AnimModule() { Rendering::AddFrameSource(this); }
AnimModule::~AnimModule() = default;

void AnimModule::OnShutdown() { Rendering::RemoveFrameSource(this); }

void AnimModule::DescribeCamera(CameraFrame& camera) {
  static const std::string kTintColor = "_TintColor", kColor = "_Color";
  static const Vector2 kCornerUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Camera-facing: the view's right and up axes in world space.
  const Vector3 right{camera.view.m[0][0], camera.view.m[0][1], camera.view.m[0][2]};
  const Vector3 up{camera.view.m[1][0], camera.view.m[1][1], camera.view.m[1][2]};
  particles.ForEach([&](ParticleSystem* ps) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !camera.Sees(ps->gameObject()->layer())) return;
    // A renderer beside the system gives its texture, tint and blending.
    QuadState state;
    state.source = QuadTexture::SoftDisc;
    Color tint = Color::white();
    if (Renderer* r = ps->GetComponent<Renderer>())
      if (Material* m = r->sharedMaterial()) {
        if (Texture* t = m->mainTexture()) state.source = QuadTexture::Given, state.texture = t;
        // _TintColor wins over _Color when the material has both. Without a renderer or material
        // the tint stays white and the sprite is a soft disc.
        tint = m->HasColor(kTintColor) ? m->GetColor(kTintColor) : m->GetColor(kColor);
        if (m->additive()) state.blend = BlendMode::Additive;
      }
    // One quad is reused for all particles of a system. Its UVs are set once, so the corners below
    // must keep the order of kCornerUv: bottom left, top left, top right, bottom right.
    Quad quad;
    std::copy(kCornerUv, kCornerUv + 4, quad.uv);
    for (const Particle& particle : ps->particles()) {
      const Vector3 c = ps->WorldPosition(particle);
      const float half = particle.size * 0.5f;
      // Degrees to radians: 90 becomes about 1.5708.
      const float a = particle.rotation * 0.017453292f;
      const float cs = std::cos(a), sn = std::sin(a);
      // Half-extent vectors of the sprite, turned within the camera plane. With size 2 and
      // rotation 90, half is 1, rx becomes up and ry becomes -right, a quarter turn from right
      // towards up.
      const Vector3 rx = (right * cs + up * sn) * half, ry = (up * cs - right * sn) * half;
      quad.corners[0] = c - rx - ry;
      quad.corners[1] = c - rx + ry;
      quad.corners[2] = c + rx + ry;
      quad.corners[3] = c + rx - ry;
      quad.color = particle.color * tint;
      camera.particles.Add(state, quad);
    }
  });
}

void AnimModule::OnPhase(FramePhase phase) {
  // The module advances once per frame, in this phase; other phases pass through untouched.
  if (phase != FramePhase::Animators) return;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  animators.ForEach([&](Animator* a) { a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
  particles.ForEach([&](ParticleSystem* p) { p->Advance(p->main().useUnscaledTime ? unscaled : scaled); });
  // Audio has no choice of clock here: it follows unscaled time, so scaling the game time does not
  // change its step.
  audio.ForEach([&](AudioSource* s) { s->Advance(unscaled); });
}

AnimModule& Anim() { return Engine::Current().Module<AnimModule>(); }

AnimModule* FindAnim() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<AnimModule>() : nullptr;
}

}  // namespace engine::anim_internal
