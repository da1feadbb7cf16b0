// What a frame draws, as the render module describes it for the backends: cameras in depth order
// with their culling masks, mesh items ordered by queue, sorting order and distance with each
// slot's state resolved once, sprites and world texts in between in batches, the frame sources
// asked as the backend needs, and a camera drawn on its own. Read from the null backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameDescription.h"
#include "engine/render/FrameSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/FrameRecorder.h"

namespace atelier::test {
namespace {

using namespace engine;
using Names = std::vector<std::string>;

TEST(FrameDescription, MeshItemsGoByQueueThenSortingOrderThenDistance) {
  FrameRecorder w;
  w.MakeCamera();
  // Made in a muddle: the order comes from the keys alone. Distances are z + 10 (the camera's at -10).
  const struct {
    const char* name;
    int queue;
    int order;
    float z;
  } objects[] = {
      {"Near veil", RenderQueue::kTransparent, 0, 1},   // transparent: far to near
      {"Late opaque", RenderQueue::kGeometry, 1, -2},   // a higher sorting order draws later, however near
      {"Far opaque", RenderQueue::kGeometry, 0, 6},     // opaque: near to far
      {"Overlay", RenderQueue::kOverlay, 0, 3},
      {"Cutout", RenderQueue::kAlphaTest, 0, 4},        // alpha test still counts as opaque
      {"Near opaque", RenderQueue::kGeometry, 0, 1},
      {"Background", RenderQueue::kBackground, 0, 8},
      {"Far veil", RenderQueue::kTransparent, 0, 6},
  };
  for (const auto& o : objects) w.MakeMeshObject(o.name, w.MakeMaterial("Toon", o.queue), {0, 0, o.z})->SetSortingOrder(o.order);
  w.Frame();

  const CameraFrame& c = w.first();
  EXPECT_EQ(FrameRecorder::MeshNames(c), (Names{"Background", "Near opaque", "Far opaque", "Late opaque", "Cutout",
                                                "Far veil", "Near veil", "Overlay"}));
  for (const MeshItem& item : c.meshes)
    for (const auto& o : objects)
      if (item.renderer->gameObject()->name() == o.name) {
        EXPECT_EQ(item.key.queue, o.queue) << o.name;
        EXPECT_EQ(item.key.order, o.order) << o.name;
        EXPECT_NEAR(item.key.distance, o.z + 10, 1e-4f) << o.name;
      }
  // Nothing but meshes here: one run of them.
  ASSERT_EQ(c.runs.size(), 1u);
  EXPECT_FALSE(c.runs[0].quads);
  EXPECT_EQ(c.runs[0].end, static_cast<int>(c.meshes.size()));
}

TEST(FrameDescription, CamerasGoInDepthOrderAndSeeOnlyTheirLayers) {
  FrameRecorder w;
  Camera* front = w.MakeCamera("Front", 1 << 8, 1);  // enabled first, drawn last
  Camera* back = w.MakeCamera("Back", ~(1 << 8), 0);
  w.MakeCamera("Off")->SetEnabled(false);
  w.MakeMeshObject("Default layer", w.MakeMaterial());
  w.MakeMeshObject("Layer 8", w.MakeMaterial())->gameObject()->SetLayer(8);
  w.MakeMeshObject("Inactive", w.MakeMaterial())->gameObject()->SetActive(false);
  w.MakeMeshObject("Disabled", w.MakeMaterial())->SetEnabled(false);
  w.Frame();

  const FrameDescription& f = w.frame();
  EXPECT_EQ(f.screenWidth, 540);
  EXPECT_EQ(f.screenHeight, 960);
  ASSERT_EQ(f.cameras.size(), 2u);
  EXPECT_EQ(f.cameras[0].camera, back);
  EXPECT_EQ(FrameRecorder::MeshNames(f.cameras[0]), (Names{"Default layer"}));
  EXPECT_EQ(f.cameras[1].camera, front);
  EXPECT_EQ(FrameRecorder::MeshNames(f.cameras[1]), (Names{"Layer 8"}));
  EXPECT_EQ(f.cameras[1].cullingMask, 1 << 8);
  EXPECT_EQ(f.cameras[1].width, 540);
}

TEST(FrameDescription, SlotStateComesFromTheShaderNameTheMaterialAndTheBlocks) {
  const Color white = Color::white(), shadow{0.62f, 0.6f, 0.72f, 1};
  const struct {
    const char* shader;
    int queue;
    const char* floatName;  // set on the material when not null
    float floatValue;
    Shading shading;
    BlendMode blend;
    CullMode cull;
    float cutoff;
  } cases[] = {
      {"Toon", -1, nullptr, 0, Shading::Toon, BlendMode::Opaque, CullMode::Back, -1},
      {"Unlit/Color", -1, nullptr, 0, Shading::Unlit, BlendMode::Opaque, CullMode::Back, -1},
      {"Sprites/Default", -1, nullptr, 0, Shading::Unlit, BlendMode::Opaque, CullMode::Back, -1},
      {"UI/Default", -1, nullptr, 0, Shading::Unlit, BlendMode::Opaque, CullMode::Back, -1},
      {"Toon/Transparent", -1, nullptr, 0, Shading::Toon, BlendMode::Alpha, CullMode::Back, -1},  // the name's queue
      {"Particles/Additive", RenderQueue::kTransparent, nullptr, 0, Shading::Unlit, BlendMode::Additive, CullMode::Back, -1},
      {"Particles/Additive", -1, nullptr, 0, Shading::Unlit, BlendMode::Opaque, CullMode::Back, -1},  // not blended
      {"Toon", -1, "_Cull", 0, Shading::Toon, BlendMode::Opaque, CullMode::Off, -1},
      {"Toon", -1, "_Cull", 1, Shading::Toon, BlendMode::Opaque, CullMode::Front, -1},
      {"Toon", -1, "_Cutoff", 0.3f, Shading::Toon, BlendMode::Opaque, CullMode::Back, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " " + (c.floatName ? c.floatName : ""));
    FrameRecorder w;
    w.MakeCamera();
    Material* m = w.MakeMaterial(c.shader, c.queue);
    if (c.floatName) m->SetFloat(c.floatName, c.floatValue);
    w.MakeMeshObject("Ball", m);
    w.Frame();
    ASSERT_EQ(w.first().meshes.size(), 1u);
    const SurfaceState& s = w.first().meshes[0].surface;
    EXPECT_EQ(s.shading, c.shading);
    EXPECT_EQ(s.blend, c.blend);
    EXPECT_EQ(s.cull, c.cull);
    EXPECT_FLOAT_EQ(s.cutoff, c.cutoff);
    // Tones the material does not set take the toon defaults.
    EXPECT_EQ(s.color, white);
    EXPECT_EQ(s.highlight, white);
    EXPECT_EQ(s.shadow, shadow);
    EXPECT_EQ(s.mainTexture, nullptr);
  }
}

TEST(FrameDescription, OverrideBlocksApplyPerSlotOverTheMaterial) {
  FrameRecorder w;
  w.MakeCamera();
  Texture main(4, 4), swapped(4, 4);
  Material* base = w.MakeMaterial();
  base->SetColor("_Color", Color::red());
  base->SetColor("_SColor", Color::blue());
  base->SetMainTexture(&main);
  base->SetTextureScale("_MainTex", {2, 3});
  base->SetTextureOffset("_MainTex", {0.5f, 0.25f});
  MeshRenderer* r = w.MakeMeshObject("Garment", base);
  r->SetSharedMaterials(std::vector<Material*>{base, base});
  MaterialPropertyBlock wide, slot1;
  wide.SetColor("_Color", Color::green());
  slot1.SetColor("_Color", Color(1, 1, 0, 1));
  slot1.SetTexture("_MainTex", &swapped);
  r->SetPropertyBlock(wide);
  r->SetPropertyBlock(slot1, 1);
  w.Frame();

  const CameraFrame& c = w.first();
  ASSERT_EQ(c.meshes.size(), 2u);
  // The sphere has one sub-mesh: the second slot draws it again.
  EXPECT_EQ(c.meshes[0].slot, 0);
  EXPECT_EQ(c.meshes[1].slot, 1);
  EXPECT_EQ(c.meshes[1].subMesh, 0);
  EXPECT_EQ(c.meshes[0].surface.color, Color::green());   // the renderer-wide block
  EXPECT_EQ(c.meshes[1].surface.color, Color(1, 1, 0, 1));  // its own block replaces the wide one
  EXPECT_EQ(c.meshes[0].surface.shadow, Color::blue());   // what no block sets stays the material's
  EXPECT_EQ(c.meshes[1].surface.shadow, Color::blue());
  EXPECT_EQ(c.meshes[0].surface.mainTexture, &main);
  EXPECT_EQ(c.meshes[1].surface.mainTexture, &swapped);
  for (const MeshItem& item : c.meshes) EXPECT_EQ(item.surface.mainTextureST, Vector4(2, 3, 0.5f, 0.25f));
  EXPECT_EQ(c.meshes[0].model.MultiplyPoint3x4({}), Vector3(0, 0, 0));
}

TEST(FrameDescription, SpritesGoBetweenMeshItemsByTheirKeysInBatchesOfOneTexture) {
  FrameRecorder w;
  w.MakeCamera();
  Texture rings(8, 8), stars(8, 8);
  auto ring = Sprite::Create(&rings), star = Sprite::Create(&stars);
  auto sprite = [&](const char* name, Sprite* s, float z) {
    GameObject* go = w.Object(name);
    go->transform()->SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    return r;
  };
  w.MakeMeshObject("Body", w.MakeMaterial());
  w.MakeMeshObject("Veil", w.MakeMaterial("Toon/Transparent"), {0, 0, 0});
  // Sprites are transparent (far to near) without a material of their own.
  sprite("Ring far", ring.get(), 5);
  sprite("Ring far too", ring.get(), 5);
  sprite("Star far", star.get(), 5);
  sprite("Ring tie", ring.get(), 0);  // the veil's key: the mesh item goes first
  sprite("Ring near", ring.get(), -5);
  sprite("Clear ring", star.get(), 2)->SetColor(Color::clear());  // nothing to see: no batch between the rings
  w.Frame();

  const CameraFrame& c = w.first();
  EXPECT_EQ(FrameRecorder::MeshNames(c), (Names{"Body", "Veil"}));
  ASSERT_EQ(c.runs.size(), 4u);
  EXPECT_FALSE(c.runs[0].quads);  // the body
  EXPECT_TRUE(c.runs[1].quads);   // the far sprites
  EXPECT_FALSE(c.runs[2].quads);  // the veil
  EXPECT_TRUE(c.runs[3].quads);   // the tie and the near ring
  // The far ones: the rings in one batch, the star in its own.
  const struct {
    const Texture* texture;
    int quads;
  } batches[] = {{&rings, 2}, {&stars, 1}, {&rings, 2}};
  ASSERT_EQ(c.world.batches.size(), 3u);
  EXPECT_EQ(c.runs[1].begin, 0);
  EXPECT_EQ(c.runs[1].end, 2);
  EXPECT_EQ(c.runs[3].begin, 2);
  EXPECT_EQ(c.runs[3].end, 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c.world.batches[i].state.texture, batches[i].texture) << i;
    EXPECT_EQ(c.world.batches[i].state.blend, BlendMode::Alpha) << i;
    EXPECT_EQ(c.world.batches[i].end - c.world.batches[i].begin, batches[i].quads) << i;
  }
  // A quad spans the sprite's 8 × 8 pixels at 100 a unit, centred on its object.
  const Quad& q = c.world.quads[static_cast<size_t>(c.world.batches[2].end - 1)];
  EXPECT_EQ(q.corners[0], Vector3(-0.04f, -0.04f, -5));
  EXPECT_EQ(q.corners[2], Vector3(0.04f, 0.04f, -5));
  EXPECT_EQ(q.uv[2], Vector2(1, 1));
}

// A frame source that counts what it is asked.
struct CountingSource : FrameSource {
  int marks = 0, cameras = 0, overlays = 0;
  void MarkRenderers(RendererMarks&) override { ++marks; }
  void DescribeCamera(CameraFrame&) override { ++cameras; }
  void DescribeOverlay(QuadList&) override { ++overlays; }
};

TEST(FrameDescription, SourcesAreAskedOnlyByABackendThatDrawsItems) {
  const struct {
    NullBackend::Detail detail;
    int marks, cameras, overlays;
    size_t meshes;
  } cases[] = {{NullBackend::Detail::Clears, 0, 0, 0, 0}, {NullBackend::Detail::Full, 1, 2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail == NullBackend::Detail::Full ? "full" : "clears");
    FrameRecorder w;
    Rendering::SetBackend(std::make_unique<NullBackend>(c.detail));
    auto& null = static_cast<NullBackend&>(Rendering::backend());
    CountingSource source;
    Rendering::AddFrameSource(&source);
    Rendering::AddFrameSource(&source);  // once is enough
    w.MakeCamera("One");
    w.MakeCamera("Two");
    w.MakeMeshObject("Ball", w.MakeMaterial());
    w.Frame();
    EXPECT_EQ(source.marks, c.marks);
    EXPECT_EQ(source.cameras, c.cameras);
    EXPECT_EQ(source.overlays, c.overlays);
    ASSERT_EQ(null.lastFrame().cameras.size(), 2u);
    EXPECT_EQ(null.lastFrame().cameras[0].meshes.size(), c.meshes);
    EXPECT_EQ(null.lastFrame().cameras[0].background, null.lastFrame().cameras[0].camera->backgroundColor());
    Rendering::RemoveFrameSource(&source);
    w.Frame();
    EXPECT_EQ(source.marks, c.marks);
  }
}

TEST(FrameDescription, ACameraRenderedByHandIsDescribedAlone) {
  FrameRecorder w;
  Camera* main = w.MakeCamera("Main", ~(1 << 9));
  Camera* photo = w.MakeCamera("Photo", 1 << 9);
  photo->SetEnabled(false);
  w.MakeMeshObject("Stage", w.MakeMaterial());
  w.MakeMeshObject("Model", w.MakeMaterial())->gameObject()->SetLayer(9);
  w.Frame();
  photo->Render();
  EXPECT_EQ(w.null->lastCamera().camera, photo);
  EXPECT_EQ(FrameRecorder::MeshNames(w.null->lastCamera()), (Names{"Model"}));
  // The frame stays the frame.
  ASSERT_EQ(w.frame().cameras.size(), 1u);
  EXPECT_EQ(w.frame().cameras[0].camera, main);
  EXPECT_EQ(FrameRecorder::MeshNames(w.frame().cameras[0]), (Names{"Stage"}));
}

TEST(FrameDescription, QuadListsBatchRunsOfOneState) {
  Texture a(1, 1), b(1, 1);
  QuadState onA, onB, clipped, clippedElsewhere, glyphs;
  onA.texture = &a;
  onB.texture = &b;
  clipped = onA;
  clipped.clipped = true;
  clipped.clip = {0, 0, 10, 10};
  clippedElsewhere = clipped;
  clippedElsewhere.clip = {5, 0, 10, 10};
  glyphs.source = QuadTexture::Glyphs;
  // A clip rect that is off does not count; a Break starts a batch whatever the state.
  QuadState onAWithStaleClip = onA;
  onAWithStaleClip.clip = {1, 2, 3, 4};
  const QuadState* sequence[] = {&onA, &onAWithStaleClip, &onB, &onB, &clipped, &clippedElsewhere, &glyphs, nullptr, &glyphs};
  QuadList list;
  for (const QuadState* s : sequence) {
    if (s) list.Add(*s, Quad{});
    else list.Break();
  }
  const int sizes[] = {2, 2, 1, 1, 1, 1};
  ASSERT_EQ(list.batches.size(), std::size(sizes));
  int begin = 0;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(list.batches[i].begin, begin) << i;
    EXPECT_EQ(list.batches[i].end, begin + sizes[i]) << i;
    begin += sizes[i];
  }
  EXPECT_EQ(list.quads.size(), 8u);
  list.Clear();
  list.Add(onA, Quad{});
  EXPECT_EQ(list.batches.size(), 1u);
}

}  // namespace
}  // namespace atelier::test
