// The screen painter: when and where along a stroke a stamp goes for each frequency, the links'
// trailing point and states, and real strokes through a camera onto a paint mask.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvents.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/painting/Painting.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "game/gameplay/PaintHitScreen.h"
#include "tests/support/TestWorld.h"

namespace {

using atelier::test::TestWorld;
using engine::PaintFinger;
using engine::Vector2;

// A painter whose brush draws along a direction.
class AngledPainter : public PaintHitScreen {
 protected:
  bool BrushNeedsAngle() const override { return true; }
};

// Drives a painter's finger updates by hand, as the input manager would.
struct FingerDriver {
  explicit FingerDriver(PaintHitScreen* p) : painter(p) {}
  PaintHitScreen* painter;
  PaintFinger finger;
  bool held = false;

  void Down(Vector2 at) {
    finger = PaintFinger{};
    finger.screenPosition = finger.lastScreenPosition = at;
    held = true;
    painter->HandleFingerUpdate(finger, true, false);
  }
  void MoveTo(Vector2 at, bool up = false) {
    finger.lastScreenPosition = finger.screenPosition;
    finger.screenPosition = at;
    ++finger.age;
    painter->HandleFingerUpdate(finger, false, up);
    if (up) Up();
  }
  void Up() {
    painter->HandleFingerUp(finger);
    held = false;
  }
  Link& link() const { return *painter->FindLink(finger.index); }
};

template <class T = PaintHitScreen>
T* MakePainter(TestWorld& world, FrequencyType frequency, float interval) {
  auto* p = world.Object("Painter")->AddComponent<T>();
  p->SetFrequency(frequency);
  p->SetInterval(interval);
  return p;
}

TEST(PaintHitScreen, PixelIntervalSpacesStampsAlongTheDragAndCarriesTheRest) {
  TestWorld world;
  FingerDriver f{MakePainter(world, FrequencyType::PixelInterval, 10.0f)};
  f.Down({100, 200});
  ASSERT_EQ(f.link().History.size(), 1u);  // the press stamp

  f.MoveTo({135, 200});
  const std::vector<float> xs = {100, 110, 120, 130};
  ASSERT_EQ(f.link().History.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    EXPECT_NEAR(f.link().History[i].x, xs[i], 1e-3f) << i;
    EXPECT_NEAR(f.link().History[i].y, 200.0f, 1e-3f) << i;
  }
  EXPECT_NEAR(f.link().Distance, 5.0f, 1e-3f);

  // The carried 5 px plus 5 more make the next stamp; a short move adds to the carry only.
  f.MoveTo({140, 200});
  ASSERT_EQ(f.link().History.size(), 5u);
  EXPECT_NEAR(f.link().History.back().x, 140.0f, 1e-3f);
  f.MoveTo({143, 200});
  EXPECT_EQ(f.link().History.size(), 5u);
  EXPECT_NEAR(f.link().Distance, 3.0f, 1e-3f);

  // Release clears the link; the next press starts a new stroke.
  Link* link = &f.link();
  f.Up();
  EXPECT_EQ(f.painter->FindLink(0), nullptr);
  EXPECT_TRUE(link->History.empty());
  EXPECT_EQ(link->State, 0);
  EXPECT_EQ(link->Distance, 0.0f);
  f.Down({10, 10});
  EXPECT_EQ(f.painter->links.size(), 1u);  // the released link is reused
  EXPECT_EQ(f.link().History.size(), 1u);
}

TEST(PaintHitScreen, ScaledPixelIntervalCountsReferenceCanvasPixels) {
  TestWorld world;
  FingerDriver f{MakePainter(world, FrequencyType::ScaledPixelInterval, 10.0f)};
  // Spacing = 10 / (1920 / screen height) screen pixels.
  const float spacing = 10.0f / PaintHitScreen::ScreenScaleFactor();
  f.Down({0, 0});
  f.MoveTo({spacing * 3.5f, 0});
  EXPECT_EQ(f.link().History.size(), 4u);
  EXPECT_NEAR(f.link().History[3].x, spacing * 3.0f, 1e-3f);
}

TEST(PaintHitScreen, SingleStampModes) {
  TestWorld world;
  struct Case {
    FrequencyType frequency;
    size_t afterPress, afterMoves, afterRelease;
  };
  const std::vector<Case> cases = {
      {FrequencyType::OnceOnPress, 1, 1, 1},
      {FrequencyType::OnceEveryFrame, 1, 4, 5},
      {FrequencyType::OnceOnRelease, 0, 0, 1},
  };
  for (const Case& c : cases) {
    FingerDriver f{MakePainter(world, c.frequency, 10.0f)};
    f.Down({50, 50});
    EXPECT_EQ(f.link().History.size(), c.afterPress) << static_cast<int>(c.frequency);
    for (int i = 1; i <= 3; ++i) f.MoveTo({50.0f + 20 * i, 50});
    EXPECT_EQ(f.link().History.size(), c.afterMoves) << static_cast<int>(c.frequency);
    Link& link = f.link();
    f.finger.lastScreenPosition = f.finger.screenPosition;
    f.finger.screenPosition = {120, 50};
    f.painter->HandleFingerUpdate(f.finger, false, true);  // the update in which the finger lifts
    EXPECT_EQ(link.History.size(), c.afterRelease) << static_cast<int>(c.frequency);
    if (c.frequency == FrequencyType::OnceOnRelease) {
      EXPECT_EQ(link.History.back(), Vector2(120, 50));
    }
    f.Up();
  }
}

TEST(PaintHitScreen, TimeIntervalStampsOnThePressThenEveryInterval) {
  TestWorld world;
  auto* painter = MakePainter(world, FrequencyType::TimeInterval, 0.25f);
  engine::InputEvents::PointerDown({200, 300});
  world.Frame();
  ASSERT_NE(painter->FindLink(0), nullptr);
  EXPECT_EQ(painter->FindLink(0)->History.size(), 1u);  // on the press itself
  world.Frames(13);                                      // 0.217 s later
  EXPECT_EQ(painter->FindLink(0)->History.size(), 1u);
  world.Frames(3);  // 0.267 s
  EXPECT_EQ(painter->FindLink(0)->History.size(), 2u);
  world.Frames(15);  // 0.517 s
  EXPECT_EQ(painter->FindLink(0)->History.size(), 3u);
  engine::InputEvents::PointerUp();
  world.Frame();
  EXPECT_EQ(painter->FindLink(0), nullptr);
}

TEST(PaintHitScreen, SmallMovesNeverAdvanceALinkPastStateTwo) {
  TestWorld world;
  FingerDriver f{MakePainter<AngledPainter>(world, FrequencyType::OnceOnPress, 10.0f)};
  f.Down({300, 300});
  EXPECT_EQ(f.link().State, 1);
  EXPECT_EQ(f.link().ScreenOld, Vector2(300, 300));
  // Jitter within 2 px of the trailing point: the link stays put and an angled brush waits.
  for (Vector2 p : {Vector2(301, 300), Vector2(300.5f, 301.5f), Vector2(298.6f, 300), Vector2(300, 300)}) {
    f.MoveTo(p);
    EXPECT_EQ(f.link().State, 1);
    EXPECT_EQ(f.link().ScreenOld, Vector2(300, 300));
  }
  EXPECT_TRUE(f.link().History.empty());

  // The first real move: the trailing point stops one pixel short, and for the angled brush that
  // move is the press.
  f.MoveTo({310, 300});
  EXPECT_EQ(f.link().State, 2);
  EXPECT_NEAR(f.link().ScreenOld.x, 309.0f, 1e-4f);
  EXPECT_NEAR(f.link().ScreenDelta.x, 9.0f, 1e-4f);
  EXPECT_EQ(f.link().History.size(), 1u);
  // Holding still after it moves it on to 3; more moves keep it there.
  f.MoveTo({310, 300});
  EXPECT_EQ(f.link().State, 3);
  f.MoveTo({330, 300});
  EXPECT_EQ(f.link().State, 3);
  EXPECT_EQ(f.link().History.size(), 1u);  // once per press
}

// A 2 × 2 quad at z = 0 facing a camera at z = -5; uv (u, v) is the world point (2u - 1, 2v - 1, 0).
class PaintOnGarment : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh_ = std::make_unique<engine::Mesh>();
    mesh_->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh_->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh_->SetTriangles({0, 1, 2, 0, 2, 3});
    engine::GameObject* garment = world_.Object("Garment");
    garment->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh_.get());
    paintable_ = garment->AddComponent<engine::PaintableMesh>();
    mask_ = garment->AddComponent<engine::PaintableTexture>();
    mask_->SetResolution(64);
    engine::GameObject* cam = world_.Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -5});
    camera_ = cam->AddComponent<engine::Camera>();
    painter_ = world_.Object("Painter")->AddComponent<PaintHitScreen>();
    engine::PaintBrush brush;
    brush.radius = 0.04f;
    brush.hardness = 1.0f;
    brush.blend = engine::PaintBlend::Replace;
    painter_->SetBrush(brush);
  }
  Vector2 ScreenAt(Vector2 uv) const {
    engine::Vector3 s = camera_->WorldToScreenPoint({2 * uv.x - 1, 2 * uv.y - 1, 0});
    return {s.x, s.y};
  }
  int Painted(int x, int y) const { return mask_->Get(x, y, engine::PaintChannel::R); }
  int PaintedTexels() const {
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) n += Painted(x, y) > 0;
    return n;
  }

  TestWorld world_;
  std::unique_ptr<engine::Mesh> mesh_;
  engine::PaintableMesh* paintable_ = nullptr;
  engine::PaintableTexture* mask_ = nullptr;
  engine::Camera* camera_ = nullptr;
  PaintHitScreen* painter_ = nullptr;
};

TEST_F(PaintOnGarment, DragPaintsAJoinedStrokeIntoTheMask) {
  painter_->SetFrequency(FrequencyType::PixelInterval);
  painter_->SetInterval(4.0f);
  painter_->storeStates = true;
  engine::InputEvents::PointerDown(ScreenAt({0.2f, 0.5f}));
  world_.Frame();
  EXPECT_EQ(Painted(13, 32), 255);
  EXPECT_EQ(Painted(51, 32), 0);
  engine::InputEvents::PointerMove(ScreenAt({0.8f, 0.5f}));
  world_.Frame();
  for (int x = 13; x <= 51; ++x) EXPECT_EQ(Painted(x, 32), 255) << x;
  EXPECT_EQ(Painted(32, 50), 0);
  engine::InputEvents::PointerUp();
  world_.Frame();
  EXPECT_EQ(painter_->FindLink(0), nullptr);
  // The press stored the undo state before its first stamp.
  EXPECT_TRUE(engine::PaintStates::Undo());
  EXPECT_EQ(PaintedTexels(), 0);
}

TEST_F(PaintOnGarment, OnceOnReleasePreviewsWhileHeldAndPaintsWhereTheFingerLifts) {
  painter_->SetFrequency(FrequencyType::OnceOnRelease);
  engine::InputEvents::PointerDown(ScreenAt({0.3f, 0.3f}));
  world_.Frame();
  engine::InputEvents::PointerMove(ScreenAt({0.7f, 0.6f}));
  world_.Frame();
  EXPECT_EQ(painter_->previewPaintable(), paintable_);
  EXPECT_NEAR(painter_->previewHit().textureCoord.x, 0.7f, 1e-3f);
  EXPECT_EQ(PaintedTexels(), 0);
  engine::InputEvents::PointerUp(ScreenAt({0.75f, 0.25f}), 0);
  world_.Frames(2);
  EXPECT_EQ(Painted(48, 16), 255);
  EXPECT_EQ(Painted(19, 19), 0);
  EXPECT_EQ(Painted(45, 38), 0);
}

TEST_F(PaintOnGarment, HoverPseudoFingerOnlyPreviewsUnlessKeyPressed) {
  painter_->useHover = true;
  painter_->showPreview = true;
  engine::InputEvents::MouseMove(ScreenAt({0.25f, 0.75f}));
  world_.Frames(2);
  EXPECT_EQ(painter_->previewPaintable(), paintable_);
  EXPECT_EQ(PaintedTexels(), 0);
  painter_->keyPressed = true;
  world_.Frame();
  EXPECT_EQ(Painted(16, 48), 255);
}

}  // namespace
