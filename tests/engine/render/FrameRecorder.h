#pragma once
// A test world drawn by a null backend that keeps the frame descriptions, with helpers to build
// small scenes in code: what a frame draws, in which order and state, checked without GL.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/null/NullBackend.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

class FrameRecorder : public TestWorld {
 public:
  FrameRecorder() {
    engine::Screen::SetSize(540, 960);
    auto backend = std::make_unique<engine::NullBackend>(engine::NullBackend::Detail::Full);
    null = backend.get();
    engine::Rendering::SetBackend(std::move(backend));
    sphere = engine::Primitives::Sphere(0.5f, 6, 8);
  }

  // The last frame's description, and its first camera's.
  const engine::FrameDescription& frame() const { return null->lastFrame(); }
  const engine::CameraFrame& first() const { return null->lastFrame().cameras.at(0); }

  // A camera at (0, 0, -10) looking along +z.
  engine::Camera* MakeCamera(const std::string& name = "Camera", int cullingMask = -1, float depth = 0) {
    engine::GameObject* go = Object(name);
    go->transform()->SetPosition({0, 0, -10});
    auto* c = go->AddComponent<engine::Camera>();
    c->SetCullingMask(cullingMask);
    c->SetDepth(depth);
    return c;
  }
  engine::Material* MakeMaterial(const std::string& shader = "Toon", int queue = -1) {
    materials.push_back(std::make_unique<engine::Material>(shader));
    materials.back()->SetRenderQueue(queue);
    return materials.back().get();
  }
  // A sphere object with one material (the mesh and material live as long as the test).
  engine::MeshRenderer* MakeMeshObject(const std::string& name, engine::Material* material,
                                       engine::Vector3 position = {}) {
    engine::GameObject* go = Object(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(sphere.get());
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  // Names of the renderers of a camera's mesh items, in drawing order.
  static std::vector<std::string> MeshNames(const engine::CameraFrame& camera) {
    std::vector<std::string> names;
    for (const engine::MeshItem& item : camera.meshes) names.push_back(item.renderer->gameObject()->name());
    return names;
  }

  engine::NullBackend* null = nullptr;
  std::unique_ptr<engine::Mesh> sphere;
  std::vector<std::unique_ptr<engine::Material>> materials;
};

}  // namespace atelier::test
