#pragma once
// Per-engine state of engine/anim: the enabled animators, particle systems and audio sources, in
// the order they were enabled. In the Animators phase of every frame the animators are evaluated,
// then the particles simulated (from where the animation left their emitters), then the audio
// sources advanced. As a frame source it hands each camera the particles it sees, as batches of
// camera-facing quads.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameSource.h"

namespace engine {
class Animator;
class ParticleSystem;
class AudioSource;
}  // namespace engine

namespace engine::anim_internal {

// Members enabled while a pass runs join the next pass; members removed meanwhile are skipped.
template <class T>
class Roster {
 public:
  void Add(T* item) { items_.push_back(item); }
  void Remove(T* item) {
    for (T*& i : items_)
      if (i == item) {
        i = nullptr;
        holes_ = true;
      }
  }
  template <class F>
  void ForEach(F&& fn) {
    for (size_t i = 0, n = items_.size(); i < n; ++i)
      if (T* item = items_[i]) fn(item);
    if (holes_) {
      std::erase(items_, nullptr);
      holes_ = false;
    }
  }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  bool holes_ = false;
};

class AnimModule : public EngineModule, public FrameSource {
 public:
  AnimModule();
  ~AnimModule() override;
  void OnPhase(FramePhase phase) override;
  void OnShutdown() override;
  void DescribeCamera(CameraFrame& camera) override;

  Roster<Animator> animators;
  Roster<ParticleSystem> particles;
  Roster<AudioSource> audio;
  std::uint32_t nextParticleSeed = 0x9E3779B9u;  // systems without a seed each get their own, run after run
};

// The module of the current engine (created on first use).
AnimModule& Anim();
// The module of the current engine, or null (during shutdown, or with no engine).
AnimModule* FindAnim();

}  // namespace engine::anim_internal
