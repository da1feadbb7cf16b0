// Mesh painting: stamps on masks, brush falloff and blends, joined strokes, counters, undo states,
// the screen-hit path through a camera and the paint-along-a-tool painter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/painting/Painting.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "tests/support/TestMeshes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;
using atelier::test::UvQuad;

namespace {

// Maps uv 0 to 1 onto -1 to 1 in the plane z = 0, so (0.25, 0.75) becomes (-0.5, 0.5, 0). This
// matches the garment only while it stands at the origin.
Vector3 WorldAt(Vector2 uv) { return {2 * uv.x - 1, 2 * uv.y - 1, 0}; }
// The ray starts two units in front of the garment's plane and meets it head on, so it hits at
// exactly the uv asked for.
Ray RayAt(Vector2 uv) { return Ray(WorldAt(uv) + Vector3(0, 0, -2), Vector3::forward()); }

// Hardness 1 keeps full strength up to the rim, so a texel is either fully painted or untouched.
// Value, opacity and channel keep their defaults, and the tests count on those writing 255 into
// red.
PaintBrush HardBrush(float radius, PaintBlend blend = PaintBlend::Replace) {
  PaintBrush b;
  b.radius = radius;
  b.hardness = 1.0f;
  b.blend = blend;
  return b;
}

// One garment that can be hit and painted: a collider for the rays, a paintable that takes the
// stamps and a 64² mask that stores them. Tests either send rays through a PaintConnector or skip
// the ray and stamp by uv with PaintAt.
class Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh_ = UvQuad();
    garment_ = world_.Object("Garment");
    collider_ = garment_->AddComponent<MeshCollider>();
    // The collider gets a plain pointer while the fixture owns the mesh. Tests that change the
    // triangles pass the mesh in again so that rays meet the new shape.
    collider_->SetSharedMesh(mesh_.get());
    paintable_ = garment_->AddComponent<PaintableMesh>();
    mask_ = garment_->AddComponent<PaintableTexture>();
    mask_->SetResolution(64);
  }

  TestWorld world_;
  std::unique_ptr<Mesh> mesh_;
  GameObject* garment_ = nullptr;
  MeshCollider* collider_ = nullptr;
  PaintableMesh* paintable_ = nullptr;
  PaintableTexture* mask_ = nullptr;
};

// Counts texels with any paint at all in one channel, over the whole mask and regardless of
// coverage.
int PaintedTexels(const PaintableTexture& m, PaintChannel ch = PaintChannel::R) {
  int n = 0;
  for (int y = 0; y < m.resolution(); ++y)
    for (int x = 0; x < m.resolution(); ++x) n += m.Get(x, y, ch) > 0;
  return n;
}

TEST_F(Painting, StampLandsAtTheUvOfTheHit) {
  PaintConnector connector;
  ASSERT_EQ(connector.Paint(RayAt({0.25f, 0.75f}), HardBrush(0.05f), nullptr), 1);
  // uv (0.25, 0.75) of a 64² mask is the corner between texels 15/16 and 47/48.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{15, 47}, {16, 48}, {15, 48}, {16, 47}})
    EXPECT_EQ(mask_->Get(x, y, PaintChannel::R), 255) << x << "," << y;
  // Radius 0.05 × 64 = 3.2 texels: nothing four texels away, nothing in other channels.
  EXPECT_EQ(mask_->Get(16 + 4, 48, PaintChannel::R), 0);
  // Texel 43 has its centre at 43.5, which is 4.5 texels below the stamp's centre at 48 and so
  // outside the radius of 3.2.
  EXPECT_EQ(mask_->Get(16, 48 - 5, PaintChannel::R), 0);
  EXPECT_EQ(mask_->Get(16, 48, PaintChannel::G), 0);
  // This is where the stamp would land if u and v were swapped.
  EXPECT_EQ(mask_->Get(48, 16, PaintChannel::R), 0);
}

TEST_F(Painting, BrushChannelChoosesTheLayer) {
  PaintBrush b = HardBrush(0.05f);
  b.channel = PaintChannel::B;
  paintable_->PaintAt({0.5f, 0.5f}, b);
  EXPECT_EQ(mask_->Get(32, 32, PaintChannel::B), 255);
  EXPECT_EQ(mask_->Get(32, 32, PaintChannel::R), 0);
}

TEST_F(Painting, HardnessSetsTheFullStrengthCore) {
  mask_->SetResolution(256);
  struct Case {
    float hardness;
    float distance;  // fraction of the radius from the centre
    int min, max;
  };
  // Smooth fall from the hard core to 0 at the rim.
  const Case cases[] = {
      {1.0f, 0.9f, 255, 255}, {0.5f, 0.4f, 255, 255}, {0.5f, 0.75f, 110, 145},
      {0.0f, 0.5f, 110, 145}, {0.0f, 0.9f, 1, 20},    {0.5f, 1.05f, 0, 0},
  };
  // The ranges near 127 belong to points about halfway between core and rim: with hardness 0.5 the
  // fall runs from 0.5 to 1, so 0.75 is its middle, as 0.5 is with hardness 0.
  for (const Case& c : cases) {
    mask_->Clear();
    PaintBrush b = HardBrush(0.25f);
    b.hardness = c.hardness;
    paintable_->PaintAt({0.5f, 0.5f}, b);
    // Texel centres on the row through the stamp's centre (128.0): texel x sits at x + 0.5.
    const float r = 0.25f * 256;
    // The radius is 64 texels here, so distance 0.75 gives texel 176, whose centre lies at 48.5 /
    // 64 = 0.758 of the radius. That small shift is why the cases give ranges, not exact values.
    const int x = static_cast<int>(128 + c.distance * r - 0.5f + 0.5f);
    const float actual = (static_cast<float>(x) + 0.5f - 128) / r;
    SCOPED_TRACE("hardness " + std::to_string(c.hardness) + " at " + std::to_string(actual));
    const int v = mask_->Get(x, 128, PaintChannel::R);
    EXPECT_GE(v, c.min);
    EXPECT_LE(v, c.max);
  }
  // Strength never rises away from the centre.
  mask_->Clear();
  PaintBrush soft = HardBrush(0.25f);
  soft.hardness = 0.3f;
  paintable_->PaintAt({0.5f, 0.5f}, soft);
  // The rim is at texel 192, so the walk also covers the step from the last painted texels to the
  // empty ones.
  for (int x = 128; x < 200; ++x) EXPECT_LE(mask_->Get(x + 1, 128, PaintChannel::R), mask_->Get(x, 128, PaintChannel::R));
}

TEST_F(Painting, BlendModes) {
  struct Case {
    PaintBlend blend;
    int expected;  // from 100, value 0.5 at opacity 0.5
  };
  // Value times opacity is 0.25, or 63.75 of 255. Add gives 100 + 63.75 = 164, Subtract 100 -
  // 63.75 = 36, and Replace goes half the way from 100 to 127.5, which is 114. Erase scales by 1 -
  // opacity to 50, leaving the value out.
  const Case cases[] = {{PaintBlend::Add, 164}, {PaintBlend::Replace, 114}, {PaintBlend::Subtract, 36}, {PaintBlend::Erase, 50}};
  for (const Case& c : cases) {
    PaintBrush base = HardBrush(0.1f);
    base.value = 100.0f / 255.0f;
    // Replace at full opacity sets exactly 100 whatever the previous case left behind, so the mask
    // need not be cleared between cases.
    paintable_->PaintAt({0.5f, 0.5f}, base);
    ASSERT_EQ(mask_->Get(32, 32, PaintChannel::R), 100);
    PaintBrush b = HardBrush(0.1f, c.blend);
    b.value = 0.5f;
    b.opacity = 0.5f;
    paintable_->PaintAt({0.5f, 0.5f}, b);
    EXPECT_EQ(mask_->Get(32, 32, PaintChannel::R), c.expected) << static_cast<int>(c.blend);
  }
}

TEST_F(Painting, StrokeOfOneOwnerIsJoinedWithoutGaps) {
  PaintConnector connector;
  const PaintBrush b = HardBrush(0.02f);
  // Only the address identifies the stroke's owner; the number itself is not used.
  int owner = 0;
  EXPECT_EQ(connector.Paint(RayAt({0.1f, 0.5f}), b, &owner), 1);
  EXPECT_GT(connector.Paint(RayAt({0.9f, 0.5f}), b, &owner), 30);  // 0.8 uv at 0.005 spacing
  // The stroke runs from 0.1 × 64 = 6.4 to 57.6, and every texel centre in between must be at full
  // strength.
  for (int x = 7; x <= 57; ++x) EXPECT_EQ(mask_->Get(x, 32, PaintChannel::R), 255) << x;

  // Without an owner, or after the joins are broken, the two stamps stay apart.
  mask_->Clear();
  // The owner's last point is still at u = 0.9. Without this break, the next stamp would be joined
  // to it and paint the middle that has to stay empty.
  connector.BreakJoins(&owner);
  connector.Paint(RayAt({0.1f, 0.5f}), b, &owner);
  connector.BreakJoins(&owner);
  connector.Paint(RayAt({0.9f, 0.5f}), b, &owner);
  EXPECT_EQ(mask_->Get(32, 32, PaintChannel::R), 0);
}

TEST_F(Painting, HitCacheReusesTheLastHitWhileThePointStands) {
  PaintConnector connector;
  const PaintBrush b = HardBrush(0.05f, PaintBlend::Add);
  connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr);
  connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr);
  // Two paints with the same ray cost one cast, as casts() counts the rays sent and not the stamps
  // made.
  EXPECT_EQ(connector.casts(), 1);
  // The collider moved: the cached hit is stale.
  garment_->transform()->SetPosition({0.5f, 0, 0});
  connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr);
  EXPECT_EQ(connector.casts(), 2);
  connector.ClearHitCache();
  connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr);
  EXPECT_EQ(connector.casts(), 3);

  // A joined stroke casts its in-between rays, and still caches its end point.
  garment_->transform()->SetPosition({0, 0, 0});
  int owner = 0;
  connector.Paint(RayAt({0.1f, 0.5f}), b, &owner);
  connector.Paint(RayAt({0.4f, 0.5f}), b, &owner);
  const int afterStroke = connector.casts();
  EXPECT_GT(afterStroke, 5);
  // The owner is already at this point, so there is nothing to fill in, and the end point's hit
  // comes from the cache.
  connector.Paint(RayAt({0.4f, 0.5f}), b, &owner);
  EXPECT_EQ(connector.casts(), afterStroke);
}

TEST_F(Painting, SwitchedOffPaintablesTakeNoPaint) {
  const PaintBrush b = HardBrush(0.1f);
  PaintConnector connector;
  paintable_->Deactivate();
  // Deactivating the paintable and disabling the component are separate switches, and either one
  // alone makes Paint report no stamps.
  EXPECT_EQ(connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr), 0);
  paintable_->Activate();
  paintable_->SetEnabled(false);
  EXPECT_EQ(connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr), 0);
  paintable_->SetEnabled(true);
  mask_->SetEnabled(false);
  // With only the mask off, the paintable can still be hit, so the test looks at the mask's texels
  // and leaves the returned count aside.
  connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr);
  EXPECT_EQ(PaintedTexels(*mask_), 0);
  mask_->SetEnabled(true);
  EXPECT_EQ(connector.Paint(RayAt({0.5f, 0.5f}), b, nullptr), 1);
  EXPECT_GT(PaintedTexels(*mask_), 0);
}

TEST_F(Painting, MaskTextureFollowsTheMaskOncePerFrame) {
  Texture* tex = mask_->texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 64);
  const unsigned before = tex->version();
  world_.Frame();
  EXPECT_EQ(tex->version(), before);  // nothing painted, nothing to upload
  // Painting changes the mask's own pixels. The texture is compared only after the next frame,
  // when it has taken them over.
  paintable_->PaintAt({0.5f, 0.5f}, HardBrush(0.1f));
  world_.Frame();
  EXPECT_GT(tex->version(), before);
  EXPECT_NEAR(tex->GetPixel(32, 32).r, 1.0f, 1e-6f);
  EXPECT_EQ(tex->pixels(), mask_->pixels());
}

TEST_F(Painting, CounterTextFallsAsTheMaskIsCoveredAndReachesZero) {
  auto* counter = garment_->AddComponent<PaintChannelCounter>();
  std::vector<std::string> texts;
  auto sub = counter->OnCountText.Subscribe([&](const std::string& t) { texts.push_back(t); });
  world_.Frame();
  ASSERT_EQ(texts, std::vector<std::string>{"100"});

  PaintConnector connector;
  int owner = 0;
  const PaintBrush b = HardBrush(0.1f);
  connector.Paint(RayAt({0.1f, 0.1f}), b, &owner);
  connector.Paint(RayAt({0.9f, 0.1f}), b, &owner);
  world_.Frame();
  ASSERT_EQ(texts.size(), 2u);
  // The stroke covers a band about 0.2 high over the full width, so roughly 80 percent should
  // remain; the bounds leave room for rounding and the ends.
  const int first = std::stoi(texts.back());
  EXPECT_LT(first, 100);
  EXPECT_GT(first, 50);
  world_.Frame();
  EXPECT_EQ(texts.size(), 2u);  // unchanged: not sent again

  // Row after row until the whole mask is covered.
  for (float v = 0.0f; v <= 1.01f; v += 0.1f) {
    // Keeps each row a stroke of its own, so the end of one row is not joined diagonally to the
    // start of the next.
    connector.BreakJoins(&owner);
    const float row = std::clamp(v, 0.01f, 0.99f);  // rays along the quad's border may miss it
    connector.Paint(RayAt({0.01f, row}), b, &owner);
    connector.Paint(RayAt({0.99f, row}), b, &owner);
    world_.Frame();
  }
  EXPECT_EQ(texts.back(), "0");
  // The fall is strict because a text is sent only when it differs from the last one; a repeated
  // number would fail here.
  for (size_t i = 1; i < texts.size(); ++i) EXPECT_LT(std::stoi(texts[i]), std::stoi(texts[i - 1]));
  EXPECT_EQ(mask_->CountAtLeast(PaintChannel::R, 128), 64 * 64);
}

TEST_F(Painting, CounterLeavesOneTexelAboveZero) {
  auto* counter = garment_->AddComponent<PaintChannelCounter>();
  mask_->SetResolution(256);
  // The farthest corner is about 0.71 uv from the centre, so a radius of 2 covers the whole mask
  // in one stamp.
  PaintBrush all = HardBrush(2.0f);
  paintable_->PaintAt({0.5f, 0.5f}, all);
  EXPECT_EQ(counter->remainingPercent(), 0);
  // The radius is 0.256 texels, so the dot reaches only the centre it is placed on; the
  // neighbouring centres are a full texel away.
  PaintBrush dot = HardBrush(0.001f, PaintBlend::Erase);
  paintable_->PaintAt({128.5f / 256, 128.5f / 256}, dot);  // one texel's centre
  // One texel of 65536 is about 0.0015 percent, so the counter has to round up: 0 may appear only
  // when nothing is left.
  EXPECT_EQ(counter->remainingPercent(), 1);
}

TEST_F(Painting, CoverageCountsOnlyTexelsTheUvLayoutCovers) {
  // Only the lower-right uv triangle is laid out; the rest of the mask can never be painted.
  mesh_->SetTriangles({0, 2, 3});
  collider_->SetSharedMesh(mesh_.get());
  paintable_->BuildCoverage();
  // Half the mask is 2048 texels, but those whose centres lie on the diagonal count too, which
  // makes 2080. The tolerance of 96 takes that in.
  EXPECT_NEAR(static_cast<double>(mask_->countedTexels()), 64 * 64 / 2.0, 64 * 1.5);
  auto* counter = garment_->AddComponent<PaintChannelCounter>();
  PaintConnector connector;
  const PaintBrush b = HardBrush(0.08f);
  for (float v = 0.0f; v <= 1.0f; v += 0.05f)
    for (float u = v; u <= 1.0f; u += 0.05f) connector.Paint(RayAt({u, v}), b, nullptr);
  // Zero is reached although about half of the mask stays bare, because texels outside the layout
  // are not part of the total.
  EXPECT_EQ(counter->remainingPercent(), 0);
  EXPECT_LT(PaintedTexels(*mask_), 64 * 64);
}

TEST_F(Painting, IncrementalCountsMatchARescanOfTheMask) {
  for (bool withCoverage : {false, true}) {
    SCOPED_TRACE(withCoverage ? "coverage" : "all texels");
    mask_->SetResolution(64);
    // The pass with coverage has to come second: it leaves the mesh with a single triangle, and
    // nothing puts the full quad back.
    if (withCoverage) {
      mesh_->SetTriangles({0, 2, 3});
      collider_->SetSharedMesh(mesh_.get());
      paintable_->BuildCoverage();
    }
    const PaintBlend blends[] = {PaintBlend::Add, PaintBlend::Replace, PaintBlend::Subtract, PaintBlend::Erase};
    for (int k = 0; k < 40; ++k) {
      PaintBrush b;
      b.radius = 0.05f + 0.01f * static_cast<float>(k % 7);
      b.hardness = 0.1f * static_cast<float>(k % 10);
      b.value = 0.3f + 0.07f * static_cast<float>(k % 10);
      b.opacity = 0.5f + 0.05f * static_cast<float>(k % 10);
      b.blend = blends[k % 4];
      // The stamps run from (0.05, 0.9) down to about (0.95, 0.08) and cross the diagonal near k =
      // 19, so with coverage on they hit both counted and uncounted texels.
      paintable_->PaintAt({0.05f + 0.023f * static_cast<float>(k), 0.9f - 0.021f * static_cast<float>(k)}, b);
    }
    // The thresholds include both ends: 1 counts any paint at all, 255 only full texels.
    for (int threshold : {1, 64, 128, 200, 255}) {
      long expected = 0, total = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          bool counts = true;
          if (withCoverage) {
            // The lower-right triangle (u ≥ v) with the rasteriser's centre rule, plus its corners.
            const float u = (static_cast<float>(x) + 0.5f) / 64, v = (static_cast<float>(y) + 0.5f) / 64;
            counts = u >= v || (x == 0 && y == 0) || (x == 63 && y == 63);
          }
          if (!counts) continue;
          ++total;
          expected += mask_->Get(x, y, PaintChannel::R) >= threshold;
        }
      EXPECT_EQ(mask_->countedTexels(), total);
      EXPECT_EQ(mask_->CountAtLeast(PaintChannel::R, threshold), expected) << threshold;
    }
  }
}

TEST_F(Painting, UndoAndRedoRestoreExactMasks) {
  PaintableTexture* second = world_.Object("Other")->AddComponent<PaintableTexture>();
  second->SetResolution(32);
  const std::vector<std::uint8_t> initial = mask_->pixels(), initial2 = second->pixels();
  PaintBrush soft;
  soft.radius = 0.2f;
  soft.hardness = 0.2f;

  // One call stores the state of every mask in the world, so the stamps on both masks below are
  // undone together. It has to come before the paint it should undo.
  PaintStates::StoreStates();
  paintable_->PaintAt({0.3f, 0.3f}, soft);
  second->Stamp({0.5f, 0.5f}, soft);
  const std::vector<std::uint8_t> a = mask_->pixels(), a2 = second->pixels();
  PaintStates::StoreStates();
  paintable_->PaintAt({0.6f, 0.6f}, soft);
  const std::vector<std::uint8_t> b = mask_->pixels();
  ASSERT_NE(a, b);

  // No state was stored after the last stamp, so Undo has to keep the current masks itself;
  // otherwise the second Redo could not bring back b.
  EXPECT_TRUE(PaintStates::Undo());
  EXPECT_EQ(mask_->pixels(), a);
  EXPECT_TRUE(PaintStates::Undo());
  EXPECT_EQ(mask_->pixels(), initial);
  EXPECT_EQ(second->pixels(), initial2);
  EXPECT_FALSE(PaintStates::Undo());
  EXPECT_TRUE(PaintStates::Redo());
  EXPECT_EQ(mask_->pixels(), a);
  EXPECT_EQ(second->pixels(), a2);
  EXPECT_TRUE(PaintStates::Redo());
  EXPECT_EQ(mask_->pixels(), b);
  EXPECT_FALSE(PaintStates::Redo());

  // The counter follows a restored mask; a new state forgets the redo.
  auto* counter = garment_->AddComponent<PaintChannelCounter>();
  PaintStates::Undo();
  PaintStates::Undo();
  EXPECT_EQ(counter->remainingPercent(), 100);
  PaintStates::StoreStates();
  EXPECT_FALSE(PaintStates::CanRedo());
}

// Adds a camera facing the garment and a screen painter, so that paint starts from a point in
// pixels and passes through the camera before it meets the collider.
class ScreenPainting : public Painting {
 protected:
  void SetUp() override {
    Painting::SetUp();
    GameObject* cam = world_.Object("Main Camera");
    // The test gives the painter no camera, so it has to find this one by itself; the tag marks it
    // as the main camera.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -5});
    camera_ = cam->AddComponent<Camera>();
    painter_ = world_.Object("Painter")->AddComponent<PaintHitScreenBase>();
    painter_->SetBrush(HardBrush(0.05f));
  }
  // Projects a uv on the garment to pixels with the same camera the painter looks through, so the
  // tests do not depend on the screen's size.
  Vector2 ScreenAt(Vector2 uv) const {
    Vector3 s = camera_->WorldToScreenPoint(WorldAt(uv));
    return {s.x, s.y};
  }
  Camera* camera_ = nullptr;
  PaintHitScreenBase* painter_ = nullptr;
};

TEST_F(ScreenPainting, ScreenPointGoesThroughTheCameraToTheMask) {
  PaintConnector connector;
  EXPECT_TRUE(painter_->PaintAt(connector, ScreenAt({0.75f, 0.25f}), ScreenAt({0.75f, 0.25f}), false, 1.0f, nullptr));
  EXPECT_EQ(mask_->Get(48, 16, PaintChannel::R), 255);
  EXPECT_EQ(mask_->Get(16, 48, PaintChannel::R), 0);
  // Off the garment: nothing.
  EXPECT_FALSE(painter_->PaintAt(connector, {2, 2}, {2, 2}, false, 1.0f, nullptr));
  // A preview finds the spot and changes nothing.
  const auto before = mask_->pixels();
  EXPECT_TRUE(painter_->PaintAt(connector, ScreenAt({0.2f, 0.6f}), ScreenAt({0.2f, 0.6f}), true, 0.0f, nullptr));
  EXPECT_EQ(painter_->previewPaintable(), paintable_);
  EXPECT_NEAR(painter_->previewHit().textureCoord.x, 0.2f, 1e-3f);
  EXPECT_EQ(mask_->pixels(), before);
}

TEST_F(ScreenPainting, FingerDragPaintsAJoinedStroke) {
  // Has to be set before the press, because the state is stored at the press, ahead of the first
  // stamp.
  painter_->storeStates = true;
  InputEvents::PointerDown(ScreenAt({0.2f, 0.5f}));
  world_.Frame();
  EXPECT_EQ(mask_->Get(13, 32, PaintChannel::R), 255);
  InputEvents::PointerMove(ScreenAt({0.8f, 0.5f}));
  world_.Frame();
  // A single frame moves the finger by 0.6 uv, so the texels between 12.8 and 51.2 can only come
  // from the join.
  for (int x = 13; x <= 51; ++x) EXPECT_EQ(mask_->Get(x, 32, PaintChannel::R), 255) << x;
  InputEvents::PointerUp();
  world_.Frame();
  EXPECT_TRUE(painter_->fingers().empty());
  // The press stored an undo state: undo clears the stroke.
  EXPECT_TRUE(PaintStates::Undo());
  EXPECT_EQ(PaintedTexels(*mask_), 0);
}

TEST_F(Painting, ToolPaintsUnderItselfAlongItsPath) {
  GameObject* iron = world_.Object("Iron");
  iron->transform()->SetPosition(WorldAt({0.75f, 0.25f}));
  auto* tool = iron->AddComponent<PaintAlongTool>();
  tool->SetBrush(HardBrush(0.03f));
  world_.Frame();
  EXPECT_EQ(mask_->Get(48, 16, PaintChannel::R), 255);

  iron->transform()->SetPosition(WorldAt({0.25f, 0.25f}));
  world_.Frame();
  // The tool jumped half the garment's width in one frame, and the stretch between both places has
  // to be filled.
  for (int x = 16; x <= 48; ++x) EXPECT_EQ(mask_->Get(x, 16, PaintChannel::R), 255) << x;

  // Put down (disabled), moved, picked up again: no join across the jump.
  tool->SetEnabled(false);
  iron->transform()->SetPosition(WorldAt({0.25f, 0.75f}));
  world_.Frame();
  EXPECT_EQ(mask_->Get(16, 48, PaintChannel::R), 0);
  iron->transform()->SetPosition(WorldAt({0.75f, 0.75f}));
  tool->SetEnabled(true);
  world_.Frame();
  EXPECT_EQ(mask_->Get(48, 48, PaintChannel::R), 255);
  EXPECT_EQ(mask_->Get(32, 48, PaintChannel::R), 0);
  // This texel lies between the last place painted and the one the tool was moved to while off;
  // (32, 48) lies between that place and where it was picked up.
  EXPECT_EQ(mask_->Get(16, 32, PaintChannel::R), 0);
}

TEST_F(Painting, IronDefaultsClearAGarmentInAFewSecondsOfStrokes) {
  // A 512² mask swept by the iron at its defaults in zigzag passes, two garment widths a second:
  // the counter must reach 0 within five seconds of ironing.
  mask_->SetResolution(512);
  auto* counter = garment_->AddComponent<PaintChannelCounter>();
  GameObject* iron = world_.Object("Iron");
  auto* tool = iron->AddComponent<PaintAlongTool>();
  // Read from the tool's defaults, so the spacing of the passes follows the brush when its default
  // radius changes.
  const float radius = tool->brush().radius;
  const float speed = 1.0f / 60.0f;  // uv per frame
  float u = 0.01f, v = radius * 0.8f, dir = 1;
  int frames = 0;
  while (counter->remainingPercent() > 0 && frames < 300) {
    iron->transform()->SetPosition(WorldAt({u, v}));
    world_.Frame();
    ++frames;
    u += dir * speed * 2;
    // At either edge the iron is put back inside, turned round and moved up by 1.5 radii. That is
    // less than the brush's width of two, so neighbouring passes overlap. The clamps keep it above
    // the garment.
    if (u > 0.99f || u < 0.01f) {
      u = std::clamp(u, 0.01f, 0.99f);
      dir = -dir;
      v = std::min(0.99f, v + radius * 1.5f);
    }
  }
  EXPECT_EQ(counter->remainingPercent(), 0) << "after " << frames << " frames";
}

}  // namespace

namespace {

// Folds in one byte at a time by xor and multiply, wrapping at 64 bits, so both the value and the
// position of a byte matter. The pinned hashes hold only for these two constants.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Overlapping stamps of every blend, soft and hard, some across the mask's edges, many on texels
// already at the blend's limit: the exact bytes they leave are pinned, so a faster stamp paints
// the same mask.
void PaintStrokeMix(PaintableTexture& mask) {
  const PaintBlend blends[] = {PaintBlend::Add, PaintBlend::Replace, PaintBlend::Subtract, PaintBlend::Erase};
  for (int k = 0; k < 160; ++k) {
    PaintBrush b;
    b.radius = 0.04f + 0.013f * static_cast<float>(k % 9);
    b.hardness = 0.125f * static_cast<float>(k % 9);
    b.value = 0.25f + 0.09f * static_cast<float>(k % 9);
    b.opacity = (k % 5 == 0) ? 1.0f : 0.4f + 0.1f * static_cast<float>(k % 5);
    b.channel = static_cast<PaintChannel>((k / 3) % 4);
    // Each blend lasts ten stamps, so every run of 40 goes through all four: k = 0 to 9 adds, 10
    // to 19 replaces, 20 to 29 subtracts and 30 to 39 erases.
    b.blend = blends[(k / 10) % 4];
    const float s = static_cast<float>(k % 40) / 39.0f;
    // Four slightly rising rows of 40 stamps, with u from -0.05 to 1.05 so that each row starts
    // and ends outside the mask. For k = 45 this gives about (0.09, 0.39).
    const Vector2 uv(-0.05f + 1.1f * s, 0.15f + 0.7f * static_cast<float>(k / 40) / 3.0f + 0.05f * s);
    mask.Stamp(uv, b, (k % 7 == 0) ? 0.5f : 1.0f);
  }
}

}  // namespace

TEST_F(Painting, StampsPaintExactlyTheKnownMask) {
  struct Case {
    int resolution;
    bool coverage;
    std::uint64_t hash;
  };
  // The first and last hash are equal on purpose: coverage changes which texels are counted, never
  // the bytes a stamp leaves. The coverage case stays last because it cuts the mesh down to one
  // triangle.
  const Case cases[] = {{128, false, 7470470344502076133ull}, {97, false, 9035421462685107935ull},
                        {128, true, 7470470344502076133ull}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.resolution) + (c.coverage ? " with coverage" : ""));
    mask_->SetResolution(c.resolution);
    if (c.coverage) {
      mesh_->SetTriangles({0, 2, 3});
      collider_->SetSharedMesh(mesh_.get());
      paintable_->BuildCoverage();
    }
    PaintStrokeMix(*mask_);
    EXPECT_EQ(Fnv1a(mask_->pixels()), c.hash);
    // The counts kept as the stamps landed match a rescan, on every channel.
    for (int ch = 0; ch < 4; ++ch)
      for (int threshold : {1, 100, 255}) {
        long expected = 0, total = 0;
        for (int y = 0; y < c.resolution; ++y)
          for (int x = 0; x < c.resolution; ++x) {
            const int last = c.resolution - 1;
            // The lower-right uv triangle with the rasteriser's centre rule, plus its corners.
            if (c.coverage && !(x >= y || (x == 0 && y == 0) || (x == last && y == last))) continue;
            ++total;
            expected += mask_->Get(x, y, static_cast<PaintChannel>(ch)) >= threshold;
          }
        EXPECT_EQ(mask_->countedTexels(), total);
        EXPECT_EQ(mask_->CountAtLeast(static_cast<PaintChannel>(ch), threshold), expected) << ch << " " << threshold;
      }
  }
}

TEST_F(Painting, MaskTextureStaysIdenticalToTheMaskFrameAfterFrame) {
  mask_->SetResolution(96);
  Texture* tex = mask_->texture();
  const PaintBlend blends[] = {PaintBlend::Add, PaintBlend::Replace, PaintBlend::Subtract, PaintBlend::Erase};
  unsigned seen = tex->version();
  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE(frame);
    // Stamps in a different corner each frame, some reaching over the mask's edge.
    for (int k = 0; k < 3; ++k) {
      PaintBrush b;
      b.radius = 0.05f + 0.02f * static_cast<float>(k);
      b.hardness = 0.3f;
      b.channel = static_cast<PaintChannel>(frame % 4);
      // Three stamps in a row use three different blends, so at least one of them adds or replaces
      // and there is paint to upload in every frame.
      b.blend = blends[(frame + k) % 4];
      b.value = 0.8f;
      const float u = static_cast<float>((frame * 5 + k * 3) % 11) / 10.0f, v = static_cast<float>((frame * 3 + k) % 7) / 6.0f;
      mask_->Stamp({u, v}, b);
    }
    if (frame == 8) PaintStates::StoreStates();
    if (frame == 12) {
      // Goes back to the mask as it was after the stamps of frame 8, which also drops those made
      // in this frame. The texture has to follow although no stamp caused the change.
      ASSERT_TRUE(PaintStates::Undo());
    }
    // Only the texture is changed, not the mask, so this frame's upload has to overwrite a texel
    // that the stamps may not have touched.
    if (frame == 16) tex->SetPixel(0, 95, Color(0.5f, 0.5f, 0.5f, 0.5f));  // someone else writes into it
    if (frame == 20) mask_->Clear();
    world_.Frame();
    ASSERT_EQ(tex->pixels(), mask_->pixels());
    EXPECT_NE(tex->version(), seen);
    seen = tex->version();
  }
  mask_->SetResolution(40);
  world_.Frame();
  // The texture is fetched from the mask again, so the check does not rely on the pointer taken
  // before the resize.
  EXPECT_EQ(mask_->texture()->width(), 40);
  EXPECT_EQ(mask_->texture()->pixels(), mask_->pixels());
}
