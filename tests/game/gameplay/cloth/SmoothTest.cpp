// The smoothing garment: painting kept off until the step, the collider baked from the overlay,
// the outline, the overlay's colour and the completion from the crumple counter (including a
// last stroke that takes the counter straight to 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"

namespace atelier::test {
namespace {

using engine::Vector3;

// Sets up a smoothing garment in its own world, records the positions it reports through
// OnSmoothDone, and follows it from idle to finished. Activate opens the step by enabling painting
// and baking a collider from the overlay. Paint on the mask then lowers the percentage that the
// counter reports on a later frame, and HandleClearCompletion turns such a report into completion,
// which hides the garment's helpers. Some checks go through the real counter, others call
// HandleClearCompletion with texts of their own.
struct Garment {
  TestWorld world;
  SmoothGarment g;
  std::vector<Vector3> done;
  // Declared after done, so it is destroyed first and its callback never outlives the vector it
  // writes to.
  engine::Subscription sub;

  // quietCounter: the counter never runs, so the only reports are the test's own.
  explicit Garment(bool quietCounter = false) {
    g = MakeSmoothGarment(world.engine(), nullptr, "Shirt", Vector3(0, 1, -3), 10);
    // The callback captures this, so a Garment has to stay where it was built; a copy or a move
    // would leave it writing into the old object.
    sub = g.cloth->OnSmoothDone.Subscribe([this](Vector3 p) { done.push_back(p); });
    // Has to happen before the first frame, in which the counter would otherwise send its "100".
    if (quietCounter) g.counter->SetEnabled(false);
    world.Frame();  // Start: painting off, the counter's first report
  }
};

// Only x and y of the point are used. The ray starts at z = -5 and runs along +z, so a length of
// 10 covers depths from -5 to 5.
engine::Ray Front(Vector3 at) { return engine::Ray(Vector3(at.x, at.y, -5), Vector3::forward()); }

TEST(SmoothGarment, PaintingStaysOffUntilActivated) {
  Garment s;
  EXPECT_FALSE(s.g.paintable->activated());
  EXPECT_FALSE(s.g.paintable->enabled());
  EXPECT_FALSE(s.g.mask->enabled());
  // Aims at the overlay itself and still misses, as there is no collider until Activate bakes one.
  EXPECT_FALSE(engine::Physics::Raycast(Front(Vector3(0, 1, 0)), 10.0f));
  EXPECT_FALSE(s.g.cloth->active());
  // The counter reports even while the step is off, and the garment remembers that report: it is
  // what later lets a jump straight to 0 complete.
  EXPECT_EQ(s.g.counter->lastReported(), 100);
}

TEST(SmoothGarment, ActivateBakesTheOverlayIntoACollider) {
  Garment s;
  s.g.overlay->SetBlendShapeWeight(0, 60);  // the overlay is pushed 0.3 back
  s.g.cloth->Activate();
  EXPECT_TRUE(s.g.cloth->active());
  EXPECT_TRUE(s.g.paintable->takesPaint());
  EXPECT_TRUE(s.g.mask->enabled());
  auto* collider = s.g.overlay->GetComponent<engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->triangleCount(), 2);

  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Front(Vector3(0.5f, 1.5f, 0)), &hit, 10.0f));
  EXPECT_EQ(hit.collider.get(), collider);
  EXPECT_NEAR(hit.point.z, 0.3f, 1e-4f);  // the shape it had when activated
  // Fits a quad spanning x from -1 to 1 and y from 0 to 2: (0.5 + 1) / 2 = 0.75 and 1.5 / 2 =
  // 0.75. The same span makes x = 1.5 below a miss.
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
  EXPECT_FALSE(engine::Physics::Raycast(Front(Vector3(1.5f, 1, 0)), 10.0f));

  // Again (the same garment ironed again): still one collider, rebaked.
  s.g.overlay->SetBlendShapeWeight(0, 0);
  s.g.cloth->Activate();
  EXPECT_EQ(s.g.overlay->gameObject()->GetComponents<engine::MeshCollider>().size(), 1u);
  // With the weight back at 0 the hit moves from z = 0.3 to 0, so the collider carries the new
  // shape and not the first bake.
  ASSERT_TRUE(engine::Physics::Raycast(Front(Vector3(0, 1, 0)), &hit, 10.0f));
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
}

TEST(SmoothGarment, CounterReportsDecideCompletion) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;  // after activation, target 10
    bool done;
  };
  // A report completes the step when it is at or below the target of 10, with one exception: a 0
  // counts only after an earlier report other than 0. So {"3"} completes at once and {"40", "0"}
  // completes on its second report, while {"0", "0"} never does.
  const Case cases[] = {
      {"exactly the target", {"40", "10"}, true},
      {"below the target", {"3"}, true},
      {"above the target", {"60", "11"}, false},
      {"0 as the first report is an empty mask", {"0"}, false},
      {"0 again after 0", {"0", "0"}, false},
      {"0 right after a value above the target", {"40", "0"}, true},
      {"blanks around the number", {" 7 "}, true},
  };
  for (const Case& c : cases) {
    // The real counter must be silent here. Its "100" at start would count as an earlier report
    // and turn the case with a single "0" into a completion.
    Garment s(true);
    s.g.cloth->Activate();
    for (const std::string& r : c.reports) s.g.cloth->HandleClearCompletion(r);
    EXPECT_EQ(s.done.size(), c.done ? 1u : 0u) << c.name;
    EXPECT_EQ(s.g.cloth->active(), !c.done) << c.name;
  }
}

TEST(SmoothGarment, AStrokeFromTheStartReportStraightToZeroCompletes) {
  Garment s;  // the counter said "100" at start, before the step
  s.g.cloth->Activate();
  s.g.cloth->HandleClearCompletion("0");
  EXPECT_EQ(s.done.size(), 1u);
}

TEST(SmoothGarment, ReportsBeforeActivationDoNothing) {
  Garment s;
  s.g.cloth->HandleClearCompletion("5");
  EXPECT_TRUE(s.done.empty());
  s.g.cloth->Activate();
  // The same text as before activation still completes, so the early report neither finished the
  // step nor used the value up.
  s.g.cloth->HandleClearCompletion("5");
  EXPECT_EQ(s.done.size(), 1u);
}

TEST(SmoothGarment, ATextThatIsNoNumberIsLoggedAndIgnored) {
  Garment s;
  s.g.cloth->Activate();
  // The whole text has to be an integer. "5%" and "4.5" start with a number below the target and
  // are still refused, and each refused text logs one error.
  for (const char* text : {"ten", "", "5%", "4.5"}) s.g.cloth->HandleClearCompletion(text);
  EXPECT_TRUE(s.done.empty());
  EXPECT_EQ(s.world.log().Count(engine::LogLevel::Error, "not a whole percentage"), 4);
  EXPECT_TRUE(s.world.log().Has("Shirt Marker"));
}

TEST(SmoothGarment, IroningEverythingInOneStrokeCompletesThroughTheCounter) {
  Garment s;
  s.g.cloth->Activate();
  s.world.Frame();
  // An untouched mask completes nothing, however many frames the step has been active.
  EXPECT_TRUE(s.done.empty());
  engine::PaintBrush wide;
  // Taken in uv units, 2 reaches far past the corners, which lie about 0.71 from the centre, so a
  // single stamp covers the whole mask.
  wide.radius = 2.0f;
  wide.hardness = 1.0f;
  wide.blend = engine::PaintBlend::Replace;
  ASSERT_TRUE(s.g.paintable->PaintAt(engine::Vector2(0.5f, 0.5f), wide));
  s.world.Frame();  // the counter sends "0" straight after "100"
  EXPECT_EQ(s.g.counter->lastReported(), 0);
  ASSERT_EQ(s.done.size(), 1u);
  EXPECT_EQ(s.done[0], Vector3(0, 1, -3));
}

TEST(SmoothGarment, OnlyTheTexelsTheOverlayCoversAreCounted) {
  Garment s;
  // The overlay's uv layout uses the left half of the mask only.
  engine::Mesh* half = ToolQuad("Half", 0);
  half->SetUV({{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}});
  // Swapped in before Activate, which takes the overlay as it stands at that moment.
  s.g.overlay->SetSharedMesh(half);
  s.g.cloth->Activate();
  engine::PaintBrush brush;
  brush.radius = 0.36f;
  brush.hardness = 1.0f;
  brush.blend = engine::PaintBlend::Replace;
  // Eleven stamps run up the middle of the left half. In uv units the farthest point of that half
  // lies about 0.255 from a stamp's centre, inside the radius of 0.36, while texels beyond u =
  // 0.61 stay unpainted. The counter still reaches 0, so those are left out of the count.
  for (int i = 0; i <= 10; ++i) s.g.mask->Stamp(engine::Vector2(0.25f, 0.1f * static_cast<float>(i)), brush);
  s.world.Frame();
  EXPECT_EQ(s.g.counter->lastReported(), 0);
  EXPECT_EQ(s.done.size(), 1u);
}

TEST(SmoothGarment, CompletionHidesEverythingOnce) {
  Garment s;
  s.g.cloth->Activate();
  // Creates the outline first, so that completion has one to switch off.
  s.g.cloth->ShowOutline();
  auto* outline = s.g.garment->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  s.g.cloth->HandleClearCompletion("8");
  ASSERT_EQ(s.done.size(), 1u);
  EXPECT_EQ(s.done[0], Vector3(0, 1, -3));
  EXPECT_FALSE(s.g.cloth->active());
  EXPECT_FALSE(s.g.paintable->enabled());
  // The collider is disabled and not removed, so GetComponent still finds it.
  EXPECT_FALSE(s.g.overlay->GetComponent<engine::MeshCollider>()->enabled());
  EXPECT_FALSE(s.g.overlay->gameObject()->activeSelf());
  EXPECT_FALSE(s.g.marker->activeSelf());
  EXPECT_FALSE(outline->enabled());
  EXPECT_FALSE(engine::OutlineService::enabled());
  // Also below the target, but the step is no longer active, so the event is not raised a second
  // time.
  s.g.cloth->HandleClearCompletion("2");
  EXPECT_EQ(s.done.size(), 1u);
}

TEST(SmoothGarment, OutlineIsAddedOrEnabledAndSwitched) {
  Garment s;
  // The switch is global and not part of the world, so it is set to a known state before
  // ShowOutline is expected to turn it on.
  engine::OutlineService::SetEnabled(false);
  EXPECT_EQ(s.g.garment->GetComponent<engine::Outline>(), nullptr);
  s.g.cloth->SetOutline(true);  // none yet: nothing to switch
  EXPECT_EQ(s.g.garment->GetComponent<engine::Outline>(), nullptr);
  s.g.cloth->ShowOutline();
  auto* outline = s.g.garment->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->enabled());
  EXPECT_TRUE(engine::OutlineService::enabled());
  s.g.cloth->SetOutline(false);
  EXPECT_FALSE(outline->enabled());
  // Re-enables the component that SetOutline(false) left in place; the count of 1 below shows that
  // no second one was added.
  s.g.cloth->ShowOutline();
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(s.g.garment->gameObject()->GetComponents<engine::Outline>().size(), 1u);

  // Without a clean garment there is no outline, only the global switch.
  Garment bare;
  bare.g.cloth->_clothRenderer = nullptr;
  bare.g.cloth->ShowOutline();
  bare.g.cloth->SetOutline(true);
  EXPECT_EQ(bare.g.garment->GetComponent<engine::Outline>(), nullptr);
}

TEST(SmoothGarment, OverlayTakesOnlyAVisibleColour) {
  Garment s;
  engine::MaterialPropertyBlock clear;
  clear.SetColor("_Color", engine::Color(1, 0, 0, 0));
  s.g.cloth->SetBlock(clear);
  // A block without any colour is refused just like one with alpha 0, and the overlay is left with
  // no property block at all.
  s.g.cloth->SetBlock(engine::MaterialPropertyBlock());
  EXPECT_FALSE(s.g.overlay->HasPropertyBlock());
  engine::MaterialPropertyBlock red;
  red.SetColor("_Color", engine::Color(1, 0, 0, 1));
  red.SetColor("_SColor", engine::Color(0.5f, 0, 0, 1));
  s.g.cloth->SetBlock(red);
  EXPECT_EQ(s.g.overlay->ResolveColor(0, "_Color"), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(s.g.overlay->ResolveColor(0, "_SColor"), engine::Color(0.5f, 0, 0, 1));
}

TEST(SmoothGarment, CameraGoesToTheMarkerAndHideHidesBoth) {
  Garment s;
  engine::GameObject* camera = s.world.Object("Camera");
  camera->transform()->SetPosition(Vector3(0, 2, -10));
  // The marker's position is returned at once, while the camera itself needs about a second to get
  // there.
  EXPECT_EQ(s.g.cloth->SetupCamera(camera), Vector3(0, 1, -3));
  EXPECT_EQ(s.g.cloth->point(), Vector3(0, 1, -3));
  s.world.Seconds(1.05f);
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), Vector3(0, 1, -3)), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(camera->transform()->rotation(), engine::Quaternion::Euler(10, 0, 0)), 0.01f);
  s.g.cloth->Hide();
  EXPECT_FALSE(s.g.overlay->gameObject()->activeSelf());
  EXPECT_FALSE(s.g.marker->activeSelf());
}

TEST(SmoothGarment, LevelSceneBindsTheCounterByReferenceOrBesideTheOverlay) {
  TestWorld w;
  scenetest::ContentFolder content(w);
  engine::Scene* scene = engine::SceneManager::LoadSceneFromJson(R"json({"objects": [
    {"name": "Crumples", "components": [
      {"type": "SkinnedMeshRenderer", "id": "overlay"}, {"type": "PaintableMesh"},
      {"type": "PaintableTexture", "id": "mask", "resolution": 16},
      {"type": "PaintChannelCounter", "id": "beside", "paintableTexture": {"ref": "mask"}}]},
    {"name": "Counter", "components": [{"type": "PaintChannelCounter", "id": "counter", "paintableTexture": {"ref": "mask"}}]},
    {"name": "Bound", "components": [
      {"type": "CharacterClothSmooth", "_renderer": {"ref": "overlay"}, "_targetValue": 15, "_counter": {"ref": "counter"}}]},
    {"name": "Unbound", "components": [{"type": "CharacterClothSmooth", "_renderer": {"ref": "overlay"}, "_targetValue": 15}]}
  ]})json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  auto* bound = engine::GameObject::Find("Bound")->GetComponent<CharacterClothSmooth>();
  auto* unbound = engine::GameObject::Find("Unbound")->GetComponent<CharacterClothSmooth>();
  // Both bindings are in place before the first frame. An explicit reference is used as given;
  // without one, the counter on the overlay's own object is taken.
  EXPECT_EQ(bound->_counter.get(), engine::GameObject::Find("Counter")->GetComponent<engine::PaintChannelCounter>());
  EXPECT_EQ(unbound->_counter.get(), engine::GameObject::Find("Crumples")->GetComponent<engine::PaintChannelCounter>());
  std::vector<Vector3> done;
  auto a = bound->OnSmoothDone.Subscribe([&](Vector3 p) { done.push_back(p); });
  auto b = unbound->OnSmoothDone.Subscribe([&](Vector3 p) { done.push_back(p); });
  // These first reports have to arrive before the stroke, because a 0 with nothing before it would
  // be taken for an empty mask.
  w.Frame();  // both counters report "100"
  bound->Activate();
  unbound->Activate();
  engine::PaintBrush wide;
  wide.radius = 2.0f;
  wide.hardness = 1.0f;
  wide.blend = engine::PaintBlend::Replace;
  auto* paintable = engine::GameObject::Find("Crumples")->GetComponent<engine::PaintableMesh>();
  // Works only after Activate, which turns painting on. Both counters watch the same mask, so this
  // one stroke brings both to 0 and finishes both garments.
  ASSERT_TRUE(paintable->PaintAt(engine::Vector2(0.5f, 0.5f), wide));
  w.Frame();
  EXPECT_EQ(done.size(), 2u);
}

TEST(SmoothGarment, DesignerFieldsAreReflected) {
  const engine::TypeInfo* info = engine::Reflection::FindType("CharacterClothSmooth");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"_renderer", "_clothRenderer", "_targetValue", "_counter"}) EXPECT_NE(info->FindField(f), nullptr) << f;
}

}  // namespace
}  // namespace atelier::test
