// The per-engine render state and the frame's camera pass (engine/render/RenderBackend.h).
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/RenderModule.h"
#include "engine/render/null/NullBackend.h"

namespace engine {
namespace internal {

RenderModule::RenderModule() : backend_(std::make_unique<NullBackend>()) {}

RenderModule::~RenderModule() {
  // Kept targets tell the backend they are going: the backend must still be there.
  kept.clear();
  backend_.reset();
}

RenderModule* RenderModule::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<RenderModule>() : nullptr;
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> b) {
  backend_ = b ? std::move(b) : std::make_unique<NullBackend>();
}

void RenderModule::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Render && autoRender) Rendering::RenderFrame();
}

void RenderModule::OnSceneUnloading(Scene* scene) {
  auto it = kept.find(scene);
  if (it == kept.end()) return;
  // Out of the map first: destructors may look it up.
  std::vector<std::unique_ptr<Object>> gone = std::move(it->second);
  kept.erase(it);
  gone.clear();
}

}  // namespace internal

namespace Rendering {

RenderBackend& backend() { return *internal::RenderModule::Get().backend(); }

void SetBackend(std::unique_ptr<RenderBackend> b) { internal::RenderModule::Get().SetBackend(std::move(b)); }

void SetAutoRender(bool on) { internal::RenderModule::Get().autoRender = on; }
bool autoRender() {
  internal::RenderModule* m = internal::RenderModule::Find();
  return !m || m->autoRender;
}

void RenderFrame() {
  internal::RenderModule& m = internal::RenderModule::Get();
  RenderBackend& b = *m.backend();
  std::vector<Camera*> cameras = m.cameras;
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* c) { return a->depth() < c->depth(); });
  b.BeginFrame(Screen::width(), Screen::height());
  const bool items = b.wantsDrawItems();
  for (Camera* c : cameras) {
    if (!c->isActiveAndEnabled()) continue;
    b.RenderCamera(MakeView(*c, items));
  }
  b.EndFrame();
}

CameraView MakeView(Camera& camera, bool withItems) {
  CameraView v;
  v.camera = &camera;
  v.target = camera.targetTexture();
  v.targetWidth = camera.targetWidth();
  v.targetHeight = camera.targetHeight();
  Rect pr = camera.pixelRect();
  v.x = static_cast<int>(std::lround(pr.x));
  v.y = static_cast<int>(std::lround(pr.y));
  v.width = static_cast<int>(std::lround(pr.width));
  v.height = static_cast<int>(std::lround(pr.height));
  v.clearFlags = camera.clearFlags();
  v.background = camera.backgroundColor();
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.cullingMask = camera.cullingMask();
  if (!withItems) return v;

  internal::RenderModule& m = internal::RenderModule::Get();
  for (Renderer* r : m.renderers) {
    if (!r->isActiveAndEnabled()) continue;
    int layer = r->gameObject()->layer();
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(v.cullingMask) >> layer) & 1u) == 0) continue;
    Mesh* mesh = r->sourceMesh();
    int subMeshes = mesh ? mesh->subMeshCount() : 0;
    if (subMeshes == 0) continue;
    float distance = v.view.MultiplyPoint3x4(r->bounds().center).z;
    for (int slot = 0; slot < r->materialCount(); ++slot) {
      Material* mat = r->GetSharedMaterial(slot);
      if (!mat) continue;
      DrawItem item;
      item.renderer = r;
      item.slot = slot;
      item.subMesh = std::min(slot, subMeshes - 1);
      item.material = mat;
      item.queue = mat->renderQueue();
      item.distance = distance;
      v.items.push_back(item);
    }
  }
  std::stable_sort(v.items.begin(), v.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.renderer->sortingOrder() != b.renderer->sortingOrder()) return a.renderer->sortingOrder() < b.renderer->sortingOrder();
    bool transparent = a.queue > RenderQueue::kAlphaTest;
    return transparent ? a.distance > b.distance : a.distance < b.distance;
  });
  return v;
}

}  // namespace Rendering
}  // namespace engine
