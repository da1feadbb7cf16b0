// The particles' part of a frame: each camera's batches of camera-facing quads, one per run of
// systems with one texture and blending, only for the layers the camera sees. Read from a null
// backend that keeps full descriptions.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/FrameRecorder.h"

namespace atelier::test {
namespace {

using namespace engine;

// A still system with `count` particles of size 1 at its object, in its own space.
ParticleSystem* Burst(FrameRecorder& w, const std::string& name, int count, Vector3 position = {}) {
  GameObject* go = w.Object(name);
  go->transform()->SetPosition(position);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->main().playOnAwake = false;
  ps->main().startSpeed = 0;
  ps->main().startSize = 1;
  ps->main().startLifetime = 10;
  ps->emission().rateOverTime = 0;
  ps->shape().enabled = false;
  ps->Emit(count);
  return ps;
}

TEST(ParticleQuads, SystemsOfOneLookShareABatchAndOthersGoInTheirOwn) {
  FrameRecorder w;
  w.MakeCamera("Camera", ~(1 << 8));
  Texture sparkPixels(4, 4);
  Burst(w, "Steam", 3);
  Burst(w, "More steam", 2);  // no renderer either: the same soft disc, the same batch
  ParticleSystem* sparks = Burst(w, "Sparks", 4);
  Material* additive = w.MakeMaterial("Particles/Additive", RenderQueue::kTransparent);
  additive->SetMainTexture(&sparkPixels);
  additive->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
  sparks->gameObject()->AddComponent<MeshRenderer>()->SetSharedMaterial(additive);
  Burst(w, "Unseen", 5)->gameObject()->SetLayer(8);
  w.Frame();

  const QuadList& p = w.first().particles;
  const struct {
    QuadTexture source;
    const Texture* texture;
    BlendMode blend;
    int quads;
    Color color;
  } batches[] = {{QuadTexture::SoftDisc, nullptr, BlendMode::Alpha, 5, Color::white()},
                 {QuadTexture::Given, &sparkPixels, BlendMode::Additive, 4, {0.5f, 0.5f, 0.5f, 1}}};
  ASSERT_EQ(p.batches.size(), std::size(batches));
  for (size_t i = 0; i < std::size(batches); ++i) {
    SCOPED_TRACE(i);
    const QuadList::Batch& b = p.batches[i];
    EXPECT_EQ(b.state.source, batches[i].source);
    EXPECT_EQ(b.state.texture, batches[i].texture);
    EXPECT_EQ(b.state.blend, batches[i].blend);
    EXPECT_EQ(b.end - b.begin, batches[i].quads);
    EXPECT_EQ(p.quads[static_cast<size_t>(b.begin)].color, batches[i].color);
  }
  // A renderer with no mesh beside a system draws no mesh item of its own.
  EXPECT_TRUE(w.first().meshes.empty());
}

TEST(ParticleQuads, QuadsFaceTheCameraWhereverItLooks) {
  for (float yaw : {0.0f, 30.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    FrameRecorder w;
    Camera* camera = w.MakeCamera();
    camera->transform()->SetEulerAngles({0, yaw, 0});
    const Vector3 at{1, 2, 3};
    Burst(w, "Steam", 1, at);
    w.Frame();
    ASSERT_EQ(w.first().particles.quads.size(), 1u);
    const Quad& q = w.first().particles.quads[0];
    const Vector3 forward = camera->transform()->forward();
    const Vector3 across = q.corners[3] - q.corners[0], upward = q.corners[1] - q.corners[0];
    EXPECT_NEAR(Vector3::Dot(across, forward), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(upward, forward), 0, 1e-5f);
    EXPECT_NEAR(across.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(upward.magnitude(), 1, 1e-5f);
    EXPECT_GT(Vector3::Dot(upward, Vector3(0, 1, 0)), 0.99f);  // upright
    const Vector3 centre = (q.corners[0] + q.corners[2]) * 0.5f;
    EXPECT_NEAR((centre - at).magnitude(), 0, 1e-5f);
  }
}

}  // namespace
}  // namespace atelier::test
