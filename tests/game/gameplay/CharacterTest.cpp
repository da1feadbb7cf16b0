// The character's sequencer: the curtain intro, the steps in order, the ending, reactions, the
// red-skin pulse, the end pose's head animation, the corner shortcut and the body cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"
#include "game/persistent/SettingsKeys.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/items/PaletteColorScriptable.h"
#include "tests/game/gameplay/CharacterFixture.h"

namespace atelier::test {
namespace {

using engine::Vector2;
using engine::Vector3;

std::string State(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

// ---------------------------------------------------------------- intro

TEST(CharacterIntro, CurtainCameraRebindAndUnlockFollowTheirTimings) {
  // Each timed event is checked on both sides of its moment: the camera comes between 0.4 and 0.55
  // s, the avatar is rebound between 0.95 and 1.05 s, and the curtain object goes and the game
  // unlocks between 1.95 and 2.05 s. The waits add up, so changing one shifts the checks after it.
  CharacterScene s;
  s.world.Frame();  // scene start: StartReal plays Idle
  EXPECT_EQ(State(s.avatarAnimator), "Idle");
  // Pose has no transitions in the test's controller, so the later return to Idle shows the
  // intro's rebind and not a normal change of state.
  s.avatarAnimator->Play("Pose", 0, 0.0f);
  s.world.Frame();
  ASSERT_EQ(State(s.avatarAnimator), "Pose");

  s.Play();
  s.world.Frame();
  EXPECT_EQ(State(s.drape), "Closed");  // "close" at once
  s.world.Seconds(0.4f);
  EXPECT_FALSE(s.gameCamera->activeSelf());
  s.world.Seconds(0.15f);  // 0.55 s
  EXPECT_TRUE(s.gameCamera->activeSelf());
  EXPECT_EQ(State(s.avatarAnimator), "Pose");
  s.world.Seconds(0.4f);  // 0.95 s
  EXPECT_EQ(State(s.avatarAnimator), "Pose");
  EXPECT_EQ(State(s.drape), "Closed");
  s.world.Seconds(0.1f);  // 1.05 s: rebound, then "open" at the end of that frame
  EXPECT_EQ(State(s.avatarAnimator), "Idle");
  EXPECT_EQ(State(s.drape), "Opened");
  s.world.Seconds(0.9f);  // 1.95 s
  EXPECT_TRUE(s.drape->gameObject()->activeSelf());
  EXPECT_FALSE(CustomGameManager::isGameOn);
  EXPECT_EQ(s.character->gameplayIndex(), -1);
  EXPECT_FALSE(s.character->isAvailable() && s.character->gameplayIndex() >= 0);
  s.world.Seconds(0.1f);  // 2.05 s
  EXPECT_FALSE(s.drape->gameObject()->activeSelf());
  EXPECT_TRUE(CustomGameManager::isGameOn);
  EXPECT_EQ(s.character->gameplayIndex(), 0);
  ASSERT_NE(s.character->currentGameplay(), nullptr);
  EXPECT_EQ(s.character->currentGameplay()->action, GameplayAction::Adjust);
  EXPECT_TRUE(s.character->isAvailable());
}

TEST(CharacterIntro, StartCutIsUndoneWhenTheCameraComes) {
  CharacterSceneOptions o;
  o.startMeshData = true;
  CharacterScene s(o);
  s.world.Frame();
  // The start cut lists two triangles of the body's four, which leaves 6 indices until the camera
  // comes.
  EXPECT_EQ(s.body->sharedMesh()->triangleIndexCount(), 3 * (CharacterScene::kBodyTriangles - 2));
  s.Play();
  s.world.Seconds(0.55f);
  ASSERT_NE(s.body->sharedMesh(), nullptr);
  EXPECT_EQ(s.body->sharedMesh()->triangles(), s.bodyMesh->triangles());
}

// ---------------------------------------------------------------- sequencer

TEST(CharacterSequencer, StepEndsCallTheGameManagerOnlyBetweenSteps) {
  struct Case {
    int index, count;
    bool expected;
  };
  // With three steps the indexes 0 and 1 have a step after them; 2 is the last. An index of -1 is
  // the time before the first step, and 3 of 3 is the ending, so neither is between steps. A
  // single step has no inner end at all.
  const Case cases[] = {{-1, 3, false}, {0, 3, true}, {1, 3, true}, {2, 3, false},
                        {-1, 1, false}, {0, 1, false}, {3, 3, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Character::IsEndOfInnerStep(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(CharacterSequencer, AdjustThenAccessoryThenEnding) {
  CharacterSceneOptions o;
  o.accessoryMeshData = true;
  CharacterScene s(o);
  std::vector<bool> clothDone;
  int allDone = 0;
  s.character->OnClothObjectivesDone.Add(&s, [&](bool last) { clothDone.push_back(last); });
  s.character->OnAllObjectivesDone.Add(&s, [&] { ++allDone; });
  s.world.Frame();
  s.PlayThroughIntro();
  ASSERT_EQ(s.character->gameplayIndex(), 0);

  // The scene has no adjust garment, so this single call ends the Adjust step. The index moves on
  // after about half a second, between the checks at 0.4 s and 0.55 s.
  s.character->HandleAdjustObjectivesDone();  // the adjust cloth's notification
  ASSERT_EQ(clothDone.size(), 1u);
  s.world.Seconds(0.4f);
  EXPECT_EQ(s.character->gameplayIndex(), 0);
  s.world.Seconds(0.15f);
  EXPECT_EQ(s.character->gameplayIndex(), 1);
  EXPECT_EQ(s.character->currentGameplay()->action, GameplayAction::Accessory);
  EXPECT_TRUE(s.shirt->gameObject()->activeSelf());
  EXPECT_FALSE(s.jacket->gameObject()->activeSelf());
  EXPECT_FALSE(s.anchor->activeSelf());
  // The accessory cut takes one triangle out of four, so 9 indices are left; the start cut is off
  // here and takes no part.
  EXPECT_EQ(s.body->sharedMesh()->triangleIndexCount(), 3 * (CharacterScene::kBodyTriangles - 1));

  s.character->HandleAllItemsValidated();
  EXPECT_EQ(allDone, 1);
  EXPECT_FALSE(s.character->isAvailable());
  s.world.Seconds(0.9f);
  EXPECT_EQ(s.character->gameplayIndex(), 1);
  s.world.Seconds(0.15f);  // 1.05 s: past the last step, the ending starts
  EXPECT_EQ(s.character->gameplayIndex(), 2);
  EXPECT_FALSE(s.character->isAvailable());
  EXPECT_FALSE(s.character->isPosing());
  EXPECT_EQ(s.character->currentGameplay()->action, GameplayAction::Accessory);  // clamped
  // The ending waits about half a second before it poses, so the pose comes some 1.5 s after
  // validation. Its face is shape 9 at full weight with the others at 0.
  s.world.Seconds(0.55f);
  EXPECT_TRUE(s.character->isPosing());
  for (int i = 0; i < CharacterScene::kHeadShapes; ++i)
    EXPECT_FLOAT_EQ(s.heads[0]->GetBlendShapeWeight(i), i == 9 ? 100.0f : 0.0f) << i;
}

TEST(CharacterSequencer, FinalCelebrationDelaysTheNextStepOnlyWithSetupThree) {
  for (int setup : {0, 3}) {
    CharacterScene s;
    s.world.Frame();
    // Setup 3 puts a 3 s celebration on top of the usual half second. So at 0.6 s the other setup
    // has moved on, at 3.4 s this one still waits, and by 3.6 s both are on step 1.
    s.game->SetInterstitialsSetup(setup);
    s.PlayThroughIntro();
    s.character->HandleAdjustObjectivesDone();
    s.world.Seconds(0.6f);
    EXPECT_EQ(s.character->gameplayIndex(), setup == 3 ? 0 : 1) << setup;
    s.world.Seconds(2.8f);  // 3.4 s
    EXPECT_EQ(s.character->gameplayIndex(), setup == 3 ? 0 : 1) << setup;
    s.world.Seconds(0.2f);  // 3.6 s
    EXPECT_EQ(s.character->gameplayIndex(), 1) << setup;
  }
}

TEST(CharacterSequencer, BackFromTheEndScreenReturnsToTheAccessoryStep) {
  CharacterScene s;
  s.world.Frame();
  s.PlayThroughIntro();
  s.character->HandleAdjustObjectivesDone();
  s.world.Seconds(0.6f);
  s.character->HandleAllItemsValidated();
  s.world.Seconds(1.7f);
  ASSERT_TRUE(s.character->isPosing());

  s.character->HandleBackClicked();
  EXPECT_FALSE(s.character->isPosing());
  EXPECT_TRUE(s.character->isAvailable());
  EXPECT_EQ(s.character->gameplayIndex(), 1);
  for (int i = 0; i < CharacterScene::kHeadShapes; ++i) EXPECT_FLOAT_EQ(s.heads[0]->GetBlendShapeWeight(i), 0.0f);

  // A second validation leads to the ending again.
  s.character->HandleAllItemsValidated();
  s.world.Seconds(1.7f);
  EXPECT_TRUE(s.character->isPosing());
}

// ---------------------------------------------------------------- reactions

TEST(CharacterReaction, NeverRepeatsUnlessTheSecondDrawDoes) {
  CharacterScene s;
  s.world.Frame();
  const int seed = 1234;
  engine::Random::InitState(seed);
  std::vector<int> played;
  // No frame runs in this loop and react has no transition, so the avatar stays in Idle, the state
  // a reaction needs, and each of the 400 calls makes a draw.
  for (int i = 0; i < 400; ++i) {
    s.character->PlayReactAnimation();
    played.push_back(s.avatarAnimator->GetInteger("random"));
    EXPECT_EQ(s.rig->GetInteger("random"), played.back());
    EXPECT_EQ(s.headAnimator->GetInteger("random"), played.back());
  }
  // The same draws, replayed: a repeat happens exactly when the second draw repeats.
  engine::Random::InitState(seed);
  // Starts at -1 like the character's own last reaction, so the first draw can't count as a
  // repeat. The replay stays in step only if a reaction takes one number, plus one more after a
  // repeat; any other draw in between would shift the numbers that follow.
  int previous = -1, repeats = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    int r = engine::Random::Range(0, 4);
    if (r == previous) {
      r = engine::Random::Range(0, 4);
      if (r == previous) ++repeats;
    }
    ASSERT_EQ(played[i], r) << i;
    previous = r;
  }
  // A repeat needs both draws to hit the last value: 1/4 * 1/4 of 400 is about 25. A single draw
  // would give about 100, well over the bound of 60.
  EXPECT_GT(repeats, 0);
  EXPECT_LT(repeats, 60);  // about 1 in 16, not 1 in 4
}

TEST(CharacterAccessory, APickedColourGoesToTheSelectedGroupsGarment) {
  CharacterScene s;
  s.world.Frame();
  // A recolourable garment: its component is set up before the object wakes.
  engine::GameObject* top = engine::GameObject::Create("Top", s.character->transform());
  top->SetActive(false);
  auto* cloth = top->AddComponent<CharacterClothColor>();
  cloth->_renderer = s.shirt;
  top->SetActive(true);
  s.world.Frame();

  PaletteColorScriptable coral;
  coral.mainColor = engine::Color(1.0f, 0.5f, 0.31f, 1.0f);
  ItemSelectionData group;
  group.group = "Tops";
  group.clothColor = cloth;

  // Without a selected group's garment nothing is coloured; a preselection colours without a
  // reaction; the player's pick colours and reacts.
  s.character->HandleAccessoryColorSelected(&coral, true);
  EXPECT_FALSE(s.shirt->HasPropertyBlock());
  s.character->HandleGroupSelected(group, true);
  s.character->HandleAccessoryColorSelected(&coral, true);
  EXPECT_EQ(s.shirt->ResolveColor(cloth->materialIndex(), "_Color"), coral.mainColor);
  EXPECT_EQ(s.character->previousReactionIndex(), -1);
  s.character->HandleAccessoryColorSelected(&coral, false);
  EXPECT_GE(s.character->previousReactionIndex(), 0);
}

TEST(CharacterReaction, OnlyFromIdle) {
  CharacterScene s;
  s.world.Frame();
  s.avatarAnimator->Play("Pose", 0, 0.0f);
  s.world.Frame();
  // 7 is outside the range a reaction draws from, 0 to 3, so finding it unchanged proves that
  // nothing was drawn.
  s.avatarAnimator->SetInteger("random", 7);
  s.character->PlayReactAnimation();
  EXPECT_EQ(s.avatarAnimator->GetInteger("random"), 7);
  EXPECT_EQ(s.character->previousReactionIndex(), -1);

  // On the way back to Idle counts as Idle.
  s.avatarAnimator->CrossFadeInFixedTime("Idle", 0.5f);
  s.world.Frame();
  // One frame into a fade of half a second the avatar is still blending out of Pose. Without this
  // check the reaction could pass from plain Idle and the case would go untested.
  ASSERT_TRUE(s.avatarAnimator->IsInTransition(0));
  s.character->PlayReactAnimation();
  EXPECT_NE(s.character->previousReactionIndex(), -1);
}

// ---------------------------------------------------------------- red-skin pulse

TEST(CharacterPulse, RisesHoldsAndFallsHalfASecondEach) {
  CharacterScene s;
  s.world.Frame();
  engine::SkinnedMeshRenderer* head = s.heads[0];
  // A copy taken before any pulse, the base for the ratios below. With green at 0.95 progress
  // gives (1 - 0.95) / 0.1 = 0.5, halfway to red.
  const engine::Color start = s.headMaterials[0]->GetColor("_Color");  // (0.2, 1, 1)
  // How far towards red: green runs from 1 down to 0.9.
  auto progress = [&] { return (start.g - head->ResolveColor(0, "_Color").g) / (0.1f * start.g); };

  s.character->HandleAdjustObjectiveWrong(1, Vector3(0, 0, 0));  // good: no pulse
  s.world.Frames(5);
  EXPECT_NEAR(progress(), 0.0f, 1e-5f);

  s.character->HandleAdjustObjectiveWrong(0, Vector3(0, 0, 0));
  // A rise of half a second adds 1/30 per frame at 60 frames a second, so the tolerance of 0.1
  // allows three frames of rounding around the halfway point.
  s.world.Seconds(0.25f);
  EXPECT_NEAR(progress(), 0.5f, 0.1f);
  s.world.Seconds(0.3f);  // 0.55 s
  EXPECT_NEAR(progress(), 1.0f, 1e-4f);
  const engine::Color red = head->ResolveColor(0, "_Color");
  EXPECT_NEAR(red.r, start.r * 1.1f, 1e-5f);
  EXPECT_NEAR(red.b, start.b * 0.9f, 1e-5f);
  s.world.Seconds(0.4f);  // 0.95 s: still held
  EXPECT_NEAR(progress(), 1.0f, 1e-4f);
  // The fall starts at 1 s, so 1.25 s is halfway down and the pulse ends at 1.5 s, before the last
  // check at 1.6 s.
  s.world.Seconds(0.3f);  // 1.25 s
  EXPECT_NEAR(progress(), 0.5f, 0.15f);
  s.world.Seconds(0.35f);  // 1.6 s
  EXPECT_NEAR(progress(), 0.0f, 1e-4f);
  EXPECT_TRUE(s.character->isAvailable() || s.character->gameplayIndex() < 0);  // a bad result never locks
  EXPECT_FALSE(s.character->isWaiting());
}

// ---------------------------------------------------------------- end pose and head

TEST(CharacterHead, AnimatesAtFourHundredPerSecondAndStopsPastTheEnd) {
  CharacterSceneOptions o;
  o.frameTime = 1.0f / 50.0f;  // 8 per frame: 100 is passed on the 13th step, at 104
  CharacterScene s(o);
  s.world.Frame();
  engine::SkinnedMeshRenderer* head = s.heads[0];
  head->SetBlendShapeWeight(9, 100);

  s.character->HandleEndPoseSelected(AvatarPose{"Wave", {}, {}, 3});
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(3), 8.0f);  // first step at once
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(9), 92.0f);
  s.world.Frames(5);
  EXPECT_NEAR(head->GetBlendShapeWeight(3), 48.0f, 1e-3f);
  // Step 12 reaches 96, which is still short, and step 13 gives 104, past the end, so the
  // animation stops. The weight isn't clamped: the falling shape ends at 100 - 104 = -4 in the
  // same way.
  s.world.Frames(7);
  EXPECT_NEAR(head->GetBlendShapeWeight(3), 104.0f, 1e-3f);
  EXPECT_NEAR(head->GetBlendShapeWeight(9), -4.0f, 1e-3f);
  s.world.Frames(10);
  EXPECT_NEAR(head->GetBlendShapeWeight(3), 104.0f, 1e-3f);  // stopped
  EXPECT_NEAR(head->GetBlendShapeWeight(9), -4.0f, 1e-3f);
  for (int i : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(i), 0.0f) << i;
  s.world.Frame();
  EXPECT_EQ(State(s.avatarAnimator), "Wave");
}

TEST(CharacterHead, ANewPoseStopsTheRunningAnimations) {
  CharacterSceneOptions o;
  o.frameTime = 1.0f / 50.0f;
  CharacterScene s(o);
  s.world.Frame();
  engine::SkinnedMeshRenderer* head = s.heads[0];
  s.character->HandleEndPoseSelected(AvatarPose{"Wave", {}, {}, 3});
  s.world.Frames(3);  // shape 3 at 32
  s.character->HandleEndPoseSelected(AvatarPose{"Pose", {}, {}, 5});
  s.world.Frames(20);
  // 32 is a multiple of 8, so the fall lands on 0 exactly; the tolerance accepts a stop there or
  // one step further, at -8. With the old rise still running against it the weight would not get
  // down to 0, which the next check would catch.
  EXPECT_NEAR(head->GetBlendShapeWeight(3), 0.0f, 8.0f + 1e-3f);
  EXPECT_LE(head->GetBlendShapeWeight(3), 0.0f);
  EXPECT_NEAR(head->GetBlendShapeWeight(5), 104.0f, 1e-3f);
}

TEST(CharacterHead, FaceZeroLeavesTheHeadNeutral) {
  CharacterScene s;
  s.world.Frame();
  s.character->HandleEndPoseSelected(AvatarPose{"Pose", {}, {}, 0});
  // Half a second is twice what a shape needs at 400 per second to reach 100, so a face that did
  // start to move would be seen.
  s.world.Frames(30);
  for (int i = 0; i < CharacterScene::kHeadShapes; ++i) EXPECT_FLOAT_EQ(s.heads[0]->GetBlendShapeWeight(i), 0.0f) << i;
}

// ---------------------------------------------------------------- corner shortcut

TEST(CharacterShortcut, CornerTapsMoveThroughTheStates) {
  const Vector2 size(1000, 2000);
  // The origin is at the bottom left with y upwards, so the top corners have the large y. Each
  // corner point lies 50 in from both edges.
  const Vector2 TL(50, 1950), TR(950, 1950), BR(950, 50), BL(50, 50), C(500, 1000);
  struct Case {
    const char* name;
    std::vector<Vector2> presses;
    int state;
    bool currency;
    bool ending;
  };
  // Top-left gives state 1 and top-right then gives state 2. A third press goes back to 0 in each
  // of the cases here: bottom-right sets the currency, bottom-left starts the ending, the centre
  // does nothing. A wrong press at state 1 also goes back to 0, and a second top-left doesn't
  // count as a new start.
  const Case cases[] = {
      {"top-left", {TL}, 1, false, false},
      {"then top-right", {TL, TR}, 2, false, false},
      {"then bottom-right", {TL, TR, BR}, 0, true, false},
      {"then bottom-left", {TL, TR, BL}, 0, false, true},
      {"then centre", {TL, TR, C}, 0, false, false},
      {"top-left twice", {TL, TL}, 0, false, false},
      {"top-right first", {TR}, 0, false, false},
      {"bottom-right too early", {TL, BR}, 0, false, false},
  };
  for (const Case& c : cases) {
    CharacterScene s;
    s.world.Frame();
    s.game->SetCurrency(10);
    for (Vector2 p : c.presses) s.character->HandleCornerPress(p, size);
    EXPECT_EQ(s.character->cheatIndex(), c.state) << c.name;
    EXPECT_EQ(s.game->Currency(), c.currency ? 99999 : 10) << c.name;
    EXPECT_EQ(s.character->isWaiting(), c.ending) << c.name;
    s.world.Seconds(0.6f);
    EXPECT_EQ(s.character->isPosing(), c.ending) << c.name;
  }
}

// ---------------------------------------------------------------- body mesh and bones

TEST(CharacterBody, CutsTheListedTrianglesAndResets) {
  CharacterScene s;
  s.world.Frame();
  // Mark each kept triangle by its first vertex: triangle t is (t, t + 1, t + 2).
  MeshDataScriptable cut;
  // The numbers are index positions: 3 drops triangle 1, (1, 2, 3), and 9 drops triangle 3, (3, 4,
  // 5). What stays is triangle 0, (0, 1, 2), and triangle 2, (2, 3, 4).
  cut.triangles = {3, 9};
  s.character->GenerateNewBodyMesh(cut);
  EXPECT_EQ(s.body->sharedMesh()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 4}));
  EXPECT_NE(s.body->sharedMesh(), s.bodyMesh);
  EXPECT_EQ(s.bodyMesh->triangleIndexCount(), 12);  // the original is untouched

  MeshDataScriptable none;
  // An empty list takes nothing out and doesn't bring the whole body back either: the triangles
  // from the earlier cut stay.
  s.character->GenerateNewBodyMesh(none);
  EXPECT_EQ(s.body->sharedMesh()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 4}));
}

TEST(CharacterBody, ReplaceBonesStopsAtTheFirstMissingName) {
  CharacterScene s;
  engine::GameObject* oldRoot = s.world.Object("OldRig");
  engine::GameObject* newRoot = s.world.Object("NewRig");
  std::vector<engine::Transform*> old;
  std::map<std::string, engine::Transform*> map;
  for (const char* n : {"Hips", "Spine", "Head"}) old.push_back(engine::GameObject::Create(n, oldRoot->transform())->transform());
  // Spine is missing from the new rig but Head is there, so a Head bone left on the old rig shows
  // that the replacing stops at the gap instead of skipping it.
  for (const char* n : {"Hips", "Head"}) map[n] = engine::GameObject::Create(n, newRoot->transform())->transform();
  s.body->SetBones(old);
  Character::ReplaceBones(*s.body, map);
  ASSERT_EQ(s.body->bones().size(), 3u);
  EXPECT_EQ(s.body->bones()[0].get(), map["Hips"]);
  EXPECT_EQ(s.body->bones()[1].get(), old[1]);
  EXPECT_EQ(s.body->bones()[2].get(), old[2]);  // after the missing "Spine": untouched
}

// ---------------------------------------------------------------- avatar

TEST(CharacterAvatarTest, SavedAvatarIsShownAndSelectionIsStored) {
  CharacterSceneOptions o;
  o.savedAvatar = 1;
  CharacterScene s(o);
  s.world.Frame();
  EXPECT_EQ(s.avatar->currentIndex(), 1);
  EXPECT_FALSE(s.heads[0]->gameObject()->activeSelf());
  EXPECT_TRUE(s.heads[1]->gameObject()->activeSelf());
  EXPECT_EQ(s.character->head(), s.heads[1]);

  s.character->HandleAvatarSelected(0);
  EXPECT_EQ(SettingsKeys::kAvatarIndex.Get(), 0);
  EXPECT_TRUE(s.heads[0]->gameObject()->activeSelf());
  EXPECT_FALSE(s.heads[1]->gameObject()->activeSelf());
  EXPECT_EQ(s.body->GetSharedMaterial(0), s.skins[0]);
  EXPECT_EQ(s.body->GetSharedMaterial(1), s.skins[0]);
  EXPECT_EQ(s.heads[0]->GetSharedMaterial(0), s.headMaterials[0]);
  EXPECT_EQ(s.heads[0]->GetSharedMaterial(3), s.eyebrowMaterials[0]);
  EXPECT_EQ(s.eye->GetSharedMaterial(0), s.eyeMaterials[0]);
  EXPECT_TRUE(s.hairs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(s.hairs[1]->gameObject()->activeSelf());
}

TEST(CharacterAvatarTest, SkinHairPoseAndMakeup) {
  CharacterScene s;
  s.world.Frame();
  s.avatar->SwitchAvatar(1);
  // The skin type picks the list and the current avatar the entry: type 1 with avatar 1 gives
  // nakedSkins[1], in both body slots.
  s.avatar->SetSkinType(1);
  EXPECT_EQ(s.body->GetSharedMaterial(0), s.nakedSkins[1]);
  EXPECT_EQ(s.body->GetSharedMaterial(1), s.nakedSkins[1]);
  s.avatar->SetSkinType(0);
  EXPECT_EQ(s.body->GetSharedMaterial(0), s.skins[1]);

  s.avatar->SetHairVisibility(false);
  EXPECT_FALSE(s.hairs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(s.hairs[1]->gameObject()->activeSelf());
  s.avatar->SetHairVisibility(true);
  EXPECT_FALSE(s.hairs[0]->gameObject()->activeSelf());
  EXPECT_TRUE(s.hairs[1]->gameObject()->activeSelf());

  s.heads[1]->SetBlendShapeWeight(2, 40);
  s.heads[0]->SetBlendShapeWeight(2, 40);
  s.avatar->ResetPose();
  EXPECT_FLOAT_EQ(s.heads[1]->GetBlendShapeWeight(2), 0.0f);
  EXPECT_FLOAT_EQ(s.heads[0]->GetBlendShapeWeight(2), 40.0f);  // not the current head

  auto texture = std::make_unique<engine::Texture>();
  s.avatar->SetMakeup(texture.get());
  EXPECT_EQ(s.heads[1]->ResolveTexture(0, "_AltTex"), texture.get());
  EXPECT_EQ(s.heads[1]->ResolveTexture(3, "_AltTex"), texture.get());

  // With this flag a switch leaves the hair objects as they are, so the hair of avatar 1 stays on
  // although avatar 0 is now current.
  s.avatar->_hideHairs = true;
  s.avatar->SwitchAvatar(0);
  EXPECT_TRUE(s.hairs[1]->gameObject()->activeSelf());  // never switched
}

TEST(CharacterAvatarTest, LevelDesignNameIsTheClothesRig) {
  CharacterScene s;
  // The name is that of the object holding the clothes animator. It's read with no frame run, so
  // it has to be there once the character has woken.
  EXPECT_EQ(s.character->ldName(), "Level 7 Clothes");
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

std::string StateOf(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

// ---------------------------------------------------------------- results

TEST(CharacterResults, EachResultFiresItsTriggers) {
  // The head has its own column because it can differ from the body: on validation the body goes
  // to Yes while the head goes to Happy, and at the ending the head stays in Idle.
  struct Case {
    const char* name;
    std::function<void(Character&)> act;
    float wait;
    const char* avatarAndRig;
    const char* head;
  };
  // The waits follow the delays: 0.05 s is three frames for a trigger fired in the call, 0.3 s
  // passes the quarter second of a done objective, and 0.55 s the half second before the ending's
  // pose.
  const Case cases[] = {
      {"good", [](Character& c) { c.HandleAdjustObjectiveWrong(1, {}); }, 0.05f, "Smile", "Smile"},
      {"bad", [](Character& c) { c.HandleAdjustObjectiveWrong(0, {}); }, 0.05f, "Angry", "Angry"},
      {"done", [](Character& c) { c.HandleAdjustObjectiveDone({}); }, 0.3f, "Happy", "Happy"},
      {"validated", [](Character& c) { c.HandleAllItemsValidated(); }, 0.05f, "Yes", "Happy"},
      {"ending", [](Character& c) { c.LaunchEnding(); }, 0.55f, "End", "Idle"},
  };
  // A fresh scene for each row is needed: the result states have no transition out, so a second
  // trigger in the same scene would change nothing.
  for (const Case& c : cases) {
    CharacterScene s;
    s.world.Frame();
    c.act(*s.character);
    s.world.Seconds(c.wait);
    EXPECT_EQ(StateOf(s.avatarAnimator), c.avatarAndRig) << c.name;
    EXPECT_EQ(StateOf(s.rig), c.avatarAndRig) << c.name;
    EXPECT_EQ(StateOf(s.headAnimator), c.head) << c.name;
  }
}

TEST(CharacterResults, ObjectiveDoneShowsAfterAQuarterSecond) {
  CharacterScene s;
  s.world.Frame();
  s.character->HandleAdjustObjectiveDone({});
  s.world.Seconds(0.2f);
  EXPECT_EQ(StateOf(s.avatarAnimator), "Idle");
  s.world.Seconds(0.1f);
  EXPECT_EQ(StateOf(s.avatarAnimator), "Happy");
}

// ---------------------------------------------------------------- reflection

TEST(CharacterReflection, DesignerFieldsAreReflected) {
  // An unknown type gives an empty list, so a class that isn't registered fails the checks below
  // instead of reading through a null pointer.
  auto names = [](const char* type) {
    std::vector<std::string> out;
    const engine::TypeInfo* info = engine::Reflection::FindType(type);
    if (info)
      for (const engine::FieldInfo& f : info->fields) out.push_back(f.name);
    return out;
  };
  const std::vector<std::string> character = names("Character");
  for (const char* f : {"_levelTitle", "_levelTitleKeyword", "_gameplays", "_clothAnimator", "_introFirstCamera",
                        "_gameCamera", "_drape", "_iron", "_startMeshData", "_accessoryMeshData", "_items"})
    EXPECT_NE(std::find(character.begin(), character.end(), f), character.end()) << f;
  const std::vector<std::string> avatar = names("CharacterAvatar");
  for (const char* f : {"_body", "_heads", "_eyes", "_hairs", "_skinMaterials", "_skinNakedMaterials", "_headMaterials",
                        "_eyeMaterials", "_eyebrowMaterials", "_hideHairs", "_currentIndex"})
    EXPECT_NE(std::find(avatar.begin(), avatar.end(), f), avatar.end()) << f;
  EXPECT_EQ(names("MeshDataScriptable"), std::vector<std::string>{"triangles"});
  const engine::TypeDesc& gameplay = Gameplay::RecordType();
  ASSERT_EQ(gameplay.fields.size(), 3u);
  EXPECT_EQ(gameplay.fields[0].type->EnumName(static_cast<int>(GameplayAction::Accessory)), std::string("Accessory"));
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

TEST(CharacterShortcut, ReadsNewPressesEveryFrame) {
  CharacterScene s;
  engine::Screen::SetSize(1000, 2000);
  s.world.Frame();
  s.game->SetCurrency(10);
  // The same three corners as in the table of the earlier shortcut test, top-left, top-right,
  // bottom-right, now as pointer input that the character picks up in its own frames.
  for (engine::Vector2 p : {engine::Vector2(20, 1980), engine::Vector2(980, 1980), engine::Vector2(980, 20)}) {
    engine::InputEvents::PointerDown(p);
    s.world.Frame();
    // If a held pointer counted again, the second top-left would send the state back to 0 and the
    // currency would not be set.
    s.world.Frame();  // held: not a new press
    engine::InputEvents::PointerUp();
    s.world.Frame();
  }
  EXPECT_EQ(s.game->Currency(), 99999);
  EXPECT_EQ(s.character->cheatIndex(), 0);
}

}  // namespace
}  // namespace atelier::test
