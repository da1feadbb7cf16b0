/*
 * Builds test meshes in code and gives each test a world whose frames go through the GL backend
 * and can be read back as bytes. A test first makes the camera, which also fixes the screen size,
 * then adds objects, runs frames on the world and reads pixels. Components get plain pointers to
 * meshes and materials that the fixture's vectors own, so the world has to be torn down before
 * those vectors.
 */
#include "tests/engine/render/gl/GlTestScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"

namespace atelier::test {

using namespace engine;

namespace {

// Appends a triangle, turned so that its front (clockwise) face looks along `outward`.
void AddTriangle(std::vector<int>& tris, const std::vector<Vector3>& v, int a, int b, int c, Vector3 outward) {
  // For the quad's corners 0, 1, 2 the product is (0, 0, -4wh), which agrees with an outward of
  // -z, so the order stays.
  Vector3 n = Vector3::Cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                             v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
  // Swapping two corners reverses the winding without moving the triangle. A product of zero keeps
  // the given order.
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}

}  // namespace

// Each face has four vertices of its own, 24 in all, because corners shared between faces could
// not carry a flat normal per face.
std::unique_ptr<Mesh> MakeCube(float size) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName("Cube");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  float h = size * 0.5f;
  for (const Vector3& f : normals) {
    // u must not be parallel to the face normal, or the cross product would be zero and the face
    // would collapse to a line. Faces along y therefore use the x axis.
    Vector3 u = std::fabs(f.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 w = Vector3::Cross(f, u);
    int base = static_cast<int>(v.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
      // With size 1.1, the +x face has u = +y and w = +z, so corner (-1, 1) becomes (0.55, -0.55,
      // 0.55).
      v.push_back((f + u * c[0] + w * c[1]) * h);
      n.push_back(f);
      uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    AddTriangle(tris, v, base, base + 1, base + 2, f);
    AddTriangle(tris, v, base, base + 2, base + 3, f);
  }
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUV(uv);
  mesh->SetTriangles(tris, 0);
  mesh->RecalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> MakeSphere(float radius, int rings, int segments) {
  return Primitives::Sphere(radius, rings, segments);
}

std::unique_ptr<Mesh> MakeQuad(float width, float height) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName("Quad");
  float w = width * 0.5f, h = height * 0.5f;
  std::vector<Vector3> v = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
  std::vector<int> tris;
  AddTriangle(tris, v, 0, 1, 2, {0, 0, -1});
  AddTriangle(tris, v, 0, 2, 3, {0, 0, -1});
  mesh->SetVertices(v);
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  // V grows with y and u with x, so a texture stands upright and unmirrored when seen from -z.
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles(tris, 0);
  mesh->RecalculateBounds();
  return mesh;
}

void GlSceneTest::SetUp() {
  std::string error;
  context = SharedGlContext(&error);
  // The skip returns at once and leaves world and backend null, so a derived SetUp must check
  // IsSkipped before using them.
  if (!context) GTEST_SKIP() << "no OpenGL context can be made here (" << error << "): picture tests skipped";
  world = std::make_unique<TestWorld>();
  auto gl = std::make_unique<GlBackend>(context);
  // Taken before the move below, which hands ownership to Rendering; this pointer only observes.
  backend = gl.get();
  Rendering::SetBackend(std::move(gl));
}

// Also runs after a skipped SetUp, where resetting the empty world does nothing.
void GlSceneTest::TearDown() {
  world.reset();
  backend = nullptr;
}

Camera* GlSceneTest::MakeCamera(Color background, int w, int h) {
  // ReadScreen and Pixel size and index their buffers with these, so they must match the screen
  // size set here.
  width = w;
  height = h;
  Screen::SetSize(w, h);
  GameObject* go = world->Object("Camera");
  go->transform()->SetPosition({0, 0, -5});
  auto* cam = go->AddComponent<Camera>();
  cam->SetBackgroundColor(background);
  return cam;
}

Material* GlSceneTest::MakeMaterial(Color color, const std::string& shader) {
  materials.push_back(std::make_unique<Material>(shader));
  // Stays valid as the vector grows, since growth moves the unique_ptrs and not the materials.
  Material* m = materials.back().get();
  m->SetColor("_Color", color);
  return m;
}

GameObject* GlSceneTest::MakeMeshObject(const std::string& name, std::unique_ptr<Mesh> mesh, Material* material,
                                        Vector3 position) {
  GameObject* go = world->Object(name);
  go->transform()->SetPosition(position);
  go->AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  // The filter already holds the address, which the move does not change.
  meshes.push_back(std::move(mesh));
  return go;
}

std::vector<std::uint8_t> GlSceneTest::ReadScreen() {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  Rendering::backend().ReadPixels(nullptr, 0, 0, width, height, rgba.data());
  return rgba;
}

// No range check: x = width reads the first pixel of the next row up. At width 270, (37, 156)
// starts at byte (156 * 270 + 37) * 4 = 168628.
Rgba GlSceneTest::Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const {
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace atelier::test
