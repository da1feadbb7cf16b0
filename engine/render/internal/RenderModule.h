#pragma once
// Per-engine render state: the backend, the enabled cameras and renderers (in the order they were
// enabled), the active target and the run-time assets by owning scene.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

namespace engine {
class Camera;
class Renderer;
class RenderTexture;
}  // namespace engine

namespace engine::internal {

class RenderModule : public EngineModule {
 public:
  RenderModule();
  ~RenderModule() override;

  void OnPhase(FramePhase phase) override;
  void OnSceneUnloading(Scene* scene) override;

  RenderBackend* backend() { return backend_.get(); }
  void SetBackend(std::unique_ptr<RenderBackend> b);

  std::vector<Camera*> cameras;
  std::vector<Renderer*> renderers;
  Ref<RenderTexture> active;
  bool autoRender = true;

  // Run-time assets; key null: for the engine's lifetime.
  std::map<Scene*, std::vector<std::unique_ptr<Object>>> kept;

  static RenderModule& Get() { return Engine::Current().Module<RenderModule>(); }
  // Null when there is no engine or no render module yet (nothing to unregister from).
  static RenderModule* Find();

 private:
  std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine::internal
