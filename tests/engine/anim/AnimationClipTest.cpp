// Clips sampled by an animator really move the hierarchy: transforms, blend shapes, activation and
// reflected fields; loop versus clamp; values the playing states leave alone rest where they were.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/anim/AnimTestKit.h"

using namespace engine;
using animtest::AnimWorld;
using animtest::Hold;
using animtest::Line;

// A component with plain fields for the Type.field bindings.
class AnimFieldProbe : public Component {
  ATELIER_OBJECT(AnimFieldProbe, Component)
 public:
  // The initial values double as rest values: ActivationAndReflectedFields expects alpha 1 and
  // steps 0 back after Rebind.
  float glow = 0.5f;
  int steps = 0;
  Color tint = Color::white();
};

// A clip reaches a field through the string given here, as in "AnimFieldProbe.glow", so renaming
// one breaks the curves that use it.
ATELIER_REFLECT(AnimFieldProbe) {
  b.Field("glow", &AnimFieldProbe::glow).Field("steps", &AnimFieldProbe::steps).Field("tint", &AnimFieldProbe::tint);
}

// Takes the controller away from an animator as soon as its object is switched on.
class AnimSwitcher : public Component {
  ATELIER_OBJECT(AnimSwitcher, Component)
 public:
  Animator* target = nullptr;
  void OnEnable() override {
    // This runs while the animator is still applying the clip that switched the object on, so the
    // animator loses its controller in the middle of its own frame. The null check covers an
    // OnEnable that comes before target is assigned.
    if (target) target->SetController(nullptr);
  }
};

ATELIER_REFLECT(AnimSwitcher) {}

namespace {

// Shapes get their index from the order of the list, so {"Blink", "Smile"} puts Smile at weight
// index 1. The caller has to hold the returned mesh for as long as a renderer uses it, because
// SetSharedMesh is handed a raw pointer.
std::unique_ptr<Mesh> FaceMesh(std::vector<std::string> shapes) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  for (const std::string& s : shapes) mesh->AddBlendShape(s, {{0, 0, 0}, {0, 0.1f, 0}, {0, 0, 0}});
  return mesh;
}

// A character: Armature/Hips/Spine bones and a Head with a skinned face.
class CharacterClips : public ::testing::Test {
 protected:
  // Builds the hierarchy but no animator. Run adds that later, so a test can first change the pose
  // or switch objects off and have those values count as rest.
  void SetUp() override {
    face = FaceMesh({"Blink", "Smile"});
    root = k.world().Object("Avatar");
    Transform* armature = GameObject::Create("Armature", root->transform())->transform();
    hips = GameObject::Create("Hips", armature)->transform();
    spine = GameObject::Create("Spine", hips)->transform();
    head = GameObject::Create("Head", root->transform())->AddComponent<SkinnedMeshRenderer>();
    head->SetSharedMesh(face.get());
    // A rest height other than zero lets the tests tell "back at rest" (y = 1) from "reset to
    // zero".
    hips->SetLocalPosition({0, 1, 0});
  }

  // Wraps the comma-separated JSON state objects in a one-layer controller and starts it on the
  // avatar. No default state is named, so the first one listed is entered. Call it once per test,
  // after the rest pose is set up, since each call adds another Animator.
  Animator* Run(const std::string& states) {
    AnimatorController* c = k.Controller(R"("layers": [{"name": "Base Layer", "states": [)" + states + "]}]");
    EXPECT_NE(c, nullptr) << k.log().Dump();
    animator = root->AddComponent<Animator>();
    animator->SetController(c);
    return animator;
  }

  // Owns the world that the raw pointers below point into.
  AnimWorld k;
  std::unique_ptr<Mesh> face;
  GameObject* root = nullptr;
  Transform* hips = nullptr;
  Transform* spine = nullptr;
  SkinnedMeshRenderer* head = nullptr;
  Animator* animator = nullptr;
};

TEST_F(CharacterClips, PoseMovesBonesAndFace) {
  // Halfway through, the four curves give y = 1.5, an angle of 20, a scale of 2 and a Smile weight
  // of 50. The range of each starts at its rest value, so a curve that was not applied would show.
  k.Clip("Pose", 1, false,
         Line("Armature/Hips", "localPosition.y", 0, 1, 1, 2) + "," + Line("Armature/Hips/Spine", "localEulerAngles.x", 0, 0, 1, 40) +
             "," + Line("Armature/Hips/Spine", "localScale.z", 0, 1, 1, 3) + "," + Line("Head", "blendShape.Smile", 0, 0, 1, 100));
  Run(R"({"name": "Idle"}, {"name": "Pose", "clip": )" + AnimWorld::ClipRef("Pose") + "}");
  k.Frame();
  // The first frame after Play shows the given time without advancing it, so the values below are
  // those at exactly 0.5.
  animator->Play("Pose", 0, 0.5f);
  k.Frame();
  EXPECT_NEAR(hips->localPosition().y, 1.5f, 1e-4f);
  EXPECT_NEAR(spine->localEulerAngles().x, 20.0f, 1e-3f);
  EXPECT_NEAR(spine->localScale().z, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(spine->localScale().x, 1.0f) << "an axis no curve names keeps its value";
  EXPECT_NEAR(head->GetBlendShapeWeight(1), 50.0f, 1e-3f);
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(0), 0.0f);

  // Back in a state that animates none of it: everything returns to its rest value.
  animator->Play("Idle");
  k.Frame();
  EXPECT_FLOAT_EQ(hips->localPosition().y, 1.0f);
  EXPECT_NEAR(spine->localEulerAngles().x, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(1), 0.0f);
  EXPECT_EQ(k.log().Count(LogLevel::Warning, ""), 0) << k.log().Dump();
}

TEST_F(CharacterClips, QuaternionCurvesAndEulerAxesKeepTheRest) {
  // Set before Run, so 30 degrees is the rest angle of z that the curve on y must leave alone.
  spine->SetLocalEulerAngles({0, 0, 30});
  // The four components together make a turn of 90 degrees about y: sin 45° and cos 45° are both
  // 0.7071. The spine has a curve for one Euler axis only, so the other two come from its rest
  // rotation.
  k.Clip("Turn", 1, false,
         Hold("Armature/Hips", "localRotation.x", 0) + "," + Hold("Armature/Hips", "localRotation.y", 0.70710678f) + "," +
             Hold("Armature/Hips", "localRotation.z", 0) + "," + Hold("Armature/Hips", "localRotation.w", 0.70710678f) + "," +
             Hold("Armature/Hips/Spine", "localEulerAngles.y", 90));
  Run(R"({"name": "Turn", "clip": )" + AnimWorld::ClipRef("Turn") + "}");
  k.Frame();
  EXPECT_TRUE(hips->localRotation() == Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(spine->localRotation() == Quaternion::Euler(0, 90, 30)) << "z stays at its rest angle";
}

// One row of the table: "FromClip" takes the clip's own loop flag, while "Loop" and "Once" in the
// state override it.
struct LoopCase {
  bool clipLoops;
  const char* stateLoop;
  float expectedX;  // at normalised time 1.25 of a 0 → 10 clip
};

class LoopOrClamp : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopOrClamp, SamplesPastTheEnd) {
  const LoopCase& c = GetParam();
  AnimWorld k;
  k.Clip("Move", 1, c.clipLoops, Line("", "localPosition.x", 0, 0, 1, 10));
  AnimatorController* ctrl = k.Controller(std::string(R"("layers": [{"name": "Base", "states": [{"name": "Move", "loop": ")") +
                                          c.stateLoop + R"(", "clip": )" + AnimWorld::ClipRef("Move") + "}]}]");
  Animator* a = k.Animated(ctrl);
  // Time 1.25 is a quarter into the second round. A looping state shows 0.25 of the way from 0 to
  // 10, which is 2.5; a clamped one stays at the end value 10.
  a->Play("Move", 0, 1.25f);
  k.Frame();
  EXPECT_NEAR(a->transform()->localPosition().x, c.expectedX, 1e-3f);
  // The frame above showed 1.25 without advancing, so these 60 frames add one full second to a
  // one-second clip: 2.25, also when the pose is clamped.
  k.Frames(60);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.25f, 1e-3f) << "normalised time keeps counting loops";
  // The expected x also tells the kind of row: 2.5 means looping, 10 means clamped.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).loop, c.expectedX < 5);
}

// The first two rows follow the clip's flag and the last two contradict it, so both directions of
// the override are covered.
INSTANTIATE_TEST_SUITE_P(Table, LoopOrClamp,
                         ::testing::Values(LoopCase{true, "FromClip", 2.5f}, LoopCase{false, "FromClip", 10.0f},
                                           LoopCase{false, "Loop", 2.5f}, LoopCase{true, "Once", 10.0f}));

TEST_F(CharacterClips, ActivationAndReflectedFields) {
  GameObject* badge = GameObject::Create("Badge", root->transform());
  // Switched off before Run, which makes "inactive" the rest state that Rebind goes back to.
  badge->SetActive(false);
  auto* probe = root->AddComponent<AnimFieldProbe>();
  // Covers the kinds of target beside transforms and shapes: the active flag, a float field, one
  // channel of a colour and an int field, which takes the curve's value 3 as a whole number.
  k.Clip("Show", 1, false,
         Hold("Badge", "m_IsActive", 1) + "," + Line("", "AnimFieldProbe.glow", 0, 0, 1, 1) + "," +
             Hold("", "AnimFieldProbe.tint.a", 0.25f) + "," + Hold("", "AnimFieldProbe.steps", 3));
  Run(R"({"name": "Idle"}, {"name": "Show", "clip": )" + AnimWorld::ClipRef("Show") + "}");
  k.Frame();
  EXPECT_FALSE(badge->activeSelf());
  animator->Play("Show", 0, 0.5f);
  k.Frame();
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_NEAR(probe->glow, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(probe->tint.a, 0.25f);
  EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
  EXPECT_EQ(probe->steps, 3);
  // No frame runs between this call and the checks: Rebind itself writes the rest values back,
  // including the active flag.
  animator->Rebind();
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_FLOAT_EQ(probe->tint.a, 1.0f);
  EXPECT_EQ(probe->steps, 0);
}

TEST_F(CharacterClips, ObjectsSwitchedOnByTheClipMayChangeTheAnimator) {
  GameObject* badge = GameObject::Create("Badge", root->transform());
  badge->SetActive(false);
  // The hips curve shows whether values of the dropped controller leak through. Whichever binding
  // is applied first, x must end the frame at 0 and not at 2.
  k.Clip("Show", 1, false, Hold("Badge", "m_IsActive", 1) + "," + Hold("Armature/Hips", "localPosition.x", 2));
  Run(R"({"name": "Show", "clip": )" + AnimWorld::ClipRef("Show") + "}");
  // The badge is still inactive, so adding the component does not run OnEnable yet and target is
  // set in time for the clip to switch the badge on.
  badge->AddComponent<AnimSwitcher>()->target = animator;
  k.Frame();
  EXPECT_EQ(animator->controller(), nullptr);
  EXPECT_FLOAT_EQ(hips->localPosition().x, 0.0f) << "the old controller's values went back to rest";
  EXPECT_FALSE(badge->activeSelf());
  // One more frame, to show that the animator also runs on after losing its controller that way.
  k.Frame();
}

TEST_F(CharacterClips, ShapesFollowTheirNameWhenTheMeshChanges) {
  k.Clip("Smile", 1, false, Hold("Head", "blendShape.Smile", 80));
  Run(R"({"name": "Smile", "clip": )" + AnimWorld::ClipRef("Smile") + "}");
  k.Frame();
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(1), 80.0f);
  // Another head whose shapes come in another order.
  auto other = FaceMesh({"Smile", "Blink", "Angry"});
  // Smile moves from index 1 to index 0 here. A binding that kept the old index would drive Blink
  // instead.
  head->SetSharedMesh(other.get());
  k.Frame();
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(0), 80.0f);
  // The local mesh dies at the end of this test while the renderer lives on with the fixture, so
  // the renderer gets the fixture's mesh back first.
  head->SetSharedMesh(face.get());
}

TEST_F(CharacterClips, UnknownPropertiesWarnAndMissingObjectsAreSkipped) {
  // One curve with a misspelt property on an existing object, one for an object that does not
  // exist, and one good curve.
  k.Clip("Odd", 1, false,
         Hold("Armature/Hips", "localPostion.x", 1) + "," + Hold("Armature/Tail", "localPosition.x", 1) + "," +
             Hold("Armature/Hips", "localPosition.x", 7));
  Run(R"({"name": "Odd", "clip": )" + AnimWorld::ClipRef("Odd") + "}");
  k.Frames(3);
  // One warning after three frames: the misspelt property is reported once and not per frame, and
  // the missing Tail adds none.
  EXPECT_EQ(k.log().Count(LogLevel::Warning, ""), 1) << k.log().Dump();
  EXPECT_TRUE(k.log().Has("Animator \"Avatar\": clip \"Odd\" animates unknown property \"localPostion.x\""));
  EXPECT_FLOAT_EQ(hips->localPosition().x, 7.0f) << "the rest of the clip plays";
}

TEST_F(CharacterClips, EditedClipsAreBoundAgain) {
  k.Clip("Bob", 1, true, Hold("Armature/Hips", "localPosition.y", 2));
  Run(R"({"name": "Bob", "clip": )" + AnimWorld::ClipRef("Bob") + "}");
  k.Frame();
  EXPECT_FLOAT_EQ(hips->localPosition().y, 2.0f);
  // Load hands back the clip object the running state already uses, so the edits below reach the
  // animator without setting the controller again.
  auto* clip = AssetDatabase::Load<AnimationClip>("clips/Bob.asset.json");
  clip->ClearCurves();
  clip->SetCurve("Armature/Hips/Spine", "localPosition.x", AnimationCurve::Constant(0, 1, 4));
  k.Frame();
  EXPECT_FLOAT_EQ(hips->localPosition().y, 1.0f) << "no longer animated: back at rest";
  EXPECT_FLOAT_EQ(spine->localPosition().x, 4.0f);
}

TEST(AnimatorSceneFile, AnimatorsComeFromSceneFilesWithTheirController) {
  AnimWorld k;
  k.Clip("Open", 1, false, Line("", "localPosition.y", 0, 0, 1, 3));
  // Closed has no clip and is the first state, so the curtain stays at rest until "open" is set.
  // The asset has to be written under the name Drape before the scene that refers to it is loaded.
  k.Controller(R"("parameters": [{"name": "open", "type": "Trigger"}, {"name": "close", "type": "Trigger"}],
    "layers": [{"name": "Base Layer", "states": [
      {"name": "Closed", "transitions": [{"to": "Open", "conditions": [{"parameter": "open"}]}]},
      {"name": "Open", "clip": )" + AnimWorld::ClipRef("Open") + R"(, "transitions": [{"to": "Closed", "conditions": [{"parameter": "close"}]}]}]}])",
               "Drape");
  Scene* scene = SceneManager::LoadSceneFromJson(R"({"objects": [{"name": "Curtain", "components": [
      {"type": "Animator", "controller": {"asset": "anim/Drape.asset.json"}, "speed": 2, "updateMode": "UnscaledTime"}]}]})");
  ASSERT_NE(scene, nullptr) << k.log().Dump();
  Animator* a = scene->GetRootGameObjects()[0]->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->speed(), 2.0f);
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  a->SetTrigger("open");
  // The first of the 16 frames enters Open at time 0. The other 15 advance it by 15 × 2/60 = 0.5,
  // which puts y halfway between 0 and 3.
  k.Frames(16);  // at speed 2: half of the one-second clip
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Open"));
  EXPECT_NEAR(a->transform()->localPosition().y, 1.5f, 1e-3f);
}

}  // namespace
