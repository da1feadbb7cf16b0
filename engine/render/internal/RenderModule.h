#pragma once
// Per-engine render state: the backend, the enabled cameras and renderers (in the order they were
// enabled), the frame sources, the frame description with its builder, the active target and the
// run-time assets by owning scene.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/FrameSource.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/internal/FrameBuilder.h"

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
  void OnShutdown() override { sources.clear(); }

  RenderBackend* backend() { return backend_.get(); }
  void SetBackend(std::unique_ptr<RenderBackend> b);

  std::vector<Camera*> cameras;
  std::vector<Renderer*> renderers;
  std::vector<FrameSource*> sources;  // in the order they registered
  Ref<RenderTexture> active;
  bool autoRender = true;

  // Reused every frame (and for Camera::Render), so a steady frame allocates nothing.
  FrameBuilder builder;
  FrameDescription frame;
  CameraFrame single;
  std::vector<Camera*> drawOrder;

  // Run-time assets; key null: for the engine's lifetime.
  std::map<Scene*, std::vector<std::unique_ptr<Object>>> kept;

  static RenderModule& Get() { return Engine::Current().Module<RenderModule>(); }
  // Null when there is no engine or no render module yet (nothing to unregister from).
  static RenderModule* Find();

 private:
  std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine::internal
