// The model's face in every level scene of the game's own content: each head blinks through its
// eyelid-closing shape and has a face animator for the reactions the character fires, the head
// turns towards the camera while the level is played, and the rating label faces the camera.
// The face animator lets go of the face in the end pose and takes it back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/gameplay/FaceBlink.h"
#include "game/gameplay/FaceCamera.h"
#include "game/gameplay/HeadLook.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/state/CustomGameManager.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using engine::Animator;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

int Shape(const SkinnedMeshRenderer* head, const std::string& name) { return head->sharedMesh()->GetBlendShapeIndex(name); }

float Weight(const SkinnedMeshRenderer* head, const std::string& name) {
  return head->GetBlendShapeWeight(Shape(head, name));
}

// A level scene loaded from the game's content, in the menu (the game not on yet).
class LevelFace : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    CustomGameManager::isGameOn = false;
    CustomGameManager::isGameEnding = false;
    engine::ContentDir::SetCurrent(GameContentDir());
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w.log().Dump();
    w.Frames(2);
    character = w.engine().FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    head = character->head();
    ASSERT_NE(head, nullptr);
    face = character->headAnimator();
    ASSERT_NE(face, nullptr) << "the shown head has a face animator";
  }
  void TearDown() override {
    CustomGameManager::isGameOn = false;
    CustomGameManager::isGameEnding = false;
  }

  // The skeleton's head bone (the one the meshes are skinned to).
  Transform* HeadBone() const {
    for (const engine::Ref<Transform>& bone : character->mainRenderer()->bones())
      if (bone && bone->gameObject()->name() == "Head") return bone.get();
    return nullptr;
  }

  // Runs `seconds` of frames and gives the highest weight of the head's shape meanwhile.
  float Peak(const std::string& shape, float seconds) {
    float peak = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      w.Frame();
      peak = std::max(peak, Weight(head, shape));
    }
    return peak;
  }

  TestWorld w;
  Character* character = nullptr;
  SkinnedMeshRenderer* head = nullptr;
  Animator* face = nullptr;
};

TEST_P(LevelFace, EveryHeadBlinksAndReactsTheHeadBoneLooksAndTheLabelFacesTheCamera) {
  std::vector<engine::Ref<SkinnedMeshRenderer>> heads = character->avatar()->_heads;
  ASSERT_EQ(heads.size(), 6u) << "one head per avatar of the menu's chooser";
  for (const engine::Ref<SkinnedMeshRenderer>& h : heads) {
    const std::string what = h->gameObject()->name();
    auto* blink = h->gameObject()->GetComponent<FaceBlink>();
    ASSERT_NE(blink, nullptr) << what;
    EXPECT_TRUE(blink->enabled()) << what;
    EXPECT_EQ(h->sharedMesh()->GetBlendShapeName(blink->_blendshapeIndex), "Blink") << what;
    EXPECT_GT(blink->_delayInterval.y, 0) << what << ": a maximum of 0 would never blink";
    // The closed-eye expressions hold a blink back; none of them is the blink itself.
    std::vector<std::string> ignored;
    for (int i : blink->_ignoreIfBlendshapeActive) ignored.push_back(h->sharedMesh()->GetBlendShapeName(i));
    EXPECT_EQ(ignored, (std::vector<std::string>{"WinkL", "WinkR", "HappyEyes"})) << what;

    auto* animator = h->gameObject()->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr) << what;
    ASSERT_NE(animator->controller(), nullptr) << what;
    for (const char* p : {"happy", "angry", "smile", "react", "random"}) EXPECT_TRUE(animator->HasParameter(p)) << what << " " << p;
  }
  EXPECT_EQ(head->gameObject()->GetComponent<FaceBlink>()->_renderer.get(), head) << "found on creation";

  // The head looks from a pivot right above the bone the meshes follow, so the clips still turn
  // the bone itself (idle sway, nods, pose tilts).
  Transform* bone = HeadBone();
  ASSERT_NE(bone, nullptr);
  ASSERT_NE(bone->parent(), nullptr);
  auto* look = bone->parent()->gameObject()->GetComponent<HeadLook>();
  ASSERT_NE(look, nullptr) << "HeadLook on " << bone->parent()->gameObject()->name();
  EXPECT_EQ(bone->localPosition(), Vector3(0, 0, 0)) << "the pivot sits on the head joint";
  EXPECT_EQ(look->_mainCamera.get(), engine::Camera::main());

  ModificationStatus* status = character->_status.get();
  ASSERT_NE(status, nullptr);
  auto* text = status->gameObject()->GetComponentInChildren<engine::TextMesh>(true);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->transform()->parent(), nullptr);
  EXPECT_NE(text->transform()->parent()->gameObject()->GetComponent<FaceCamera>(), nullptr);
  EXPECT_EQ(text->transform()->parent()->parent(), status->transform()) << "the label's own placement stays with its parent";
}

TEST_P(LevelFace, TheHeadBlinksWithinAFewSecondsAndOpensAgain) {
  // The delay is drawn in [1.5, 4.5] s and a blink lasts 0.07 + 0.12 s.
  float peak = 0;
  int frame = 0;
  for (; frame < 5 * 60 && peak < 100; ++frame) {
    w.Frame();
    peak = std::max(peak, Weight(head, "Blink"));
  }
  EXPECT_FLOAT_EQ(peak, 100) << "eyes fully shut within 5 s";
  EXPECT_GE(frame, 80) << "not before the shortest delay";
  w.Seconds(0.25f);
  EXPECT_FLOAT_EQ(Weight(head, "Blink"), 0) << "open again";
}

// Fired the way the character fires them (FireOnHead); after the reaction the face is at rest.
TEST_P(LevelFace, EveryHeadReactionMovesTheFaceAndLetsItGo) {
  struct Case {
    const char* trigger;
    int random;
    const char* state;
    const char* shape;
  };
  const Case cases[] = {
      {"happy", 0, "Happy", "HappyEyes"}, {"angry", 0, "Angry", "Anger"},   {"smile", 0, "Smile", "Smile"},
      {"react", 0, "React0", "Surprise"}, {"react", 1, "React1", "Kiss"},   {"react", 2, "React2", "WinkL"},
      {"react", 3, "React3", "MouthOpen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    face->SetTrigger(c.trigger);
    face->SetInteger("random", c.random);  // set after the trigger, as the character does
    EXPECT_GT(Peak(c.shape, 0.5f), 50);
    EXPECT_TRUE(face->GetCurrentAnimatorStateInfo(0).IsName(c.state) || face->GetNextAnimatorStateInfo(0).IsName(c.state));
    w.Seconds(1.5f);
    EXPECT_TRUE(face->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    for (const char* s : {"HappyEyes", "Anger", "Smile", "Surprise", "Kiss", "WinkL", "MouthOpen"})
      EXPECT_FLOAT_EQ(Weight(head, s), 0) << s;
  }
}

// Through the character's own calls: a near miss smiles, a pick plays the drawn reaction.
TEST_P(LevelFace, TheCharactersReactionsReachTheFace) {
  character->HandleAdjustObjectiveWrong(1, Vector3(0, 1, 0));
  EXPECT_GT(Peak("Smile", 0.5f), 50) << "a near miss";
  w.Seconds(1.5f);

  ASSERT_TRUE(character->startAvatarAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  character->PlayReactAnimation();
  const int r = character->previousReactionIndex();
  ASSERT_GE(r, 0);
  EXPECT_EQ(face->GetInteger("random"), r);
  const char* shapes[] = {"Surprise", "Kiss", "WinkL", "MouthOpen"};
  EXPECT_GT(Peak(shapes[r], 0.5f), 50) << "reaction " << r;
  EXPECT_TRUE(face->GetCurrentAnimatorStateInfo(0).IsName("React" + std::to_string(r)));
}

// The end face and a pose face use shapes the reactions move too: the face animator must not put
// them back to rest while posing, and it reacts again once the player is back.
TEST_P(LevelFace, ThePoseFacesStayWhilePosingAndTheReactionsComeBackAfter) {
  character->FinalLaunchEnding();
  w.Seconds(0.2f);
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(Character::kEndPoseHeadBlendShape), 100);
  const int smile = Shape(head, "Smile");
  character->HandleEndPoseSelected(AvatarPose{"Wave", {}, {}, smile});
  w.Seconds(0.5f);
  EXPECT_GE(head->GetBlendShapeWeight(smile), 100) << "the pose face";
  EXPECT_LE(head->GetBlendShapeWeight(Character::kEndPoseHeadBlendShape), 0) << "the end face went";

  character->HandleBackClicked();
  w.Frames(2);
  EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(smile), 0);
  face->SetTrigger("angry");
  EXPECT_GT(Peak("Anger", 0.5f), 50) << "reacting again";
}

// The face (models look along -z) turns towards the camera while the level is played, whichever
// side of the head the camera is on; in the menu it keeps its authored angles.
TEST_P(LevelFace, TheHeadTurnsTowardsTheCameraOnlyWhilePlaying) {
  Transform* bone = HeadBone();
  ASSERT_NE(bone, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto offCamera = [&] {
    const Vector3 towards = camera->transform()->position() - bone->position();
    return Vector3::Angle(bone->rotation() * Vector3(0, 0, -1), towards);
  };
  // The camera sits below the head; moving the model sideways puts it to one side as well.
  for (float x : {0.0f, -0.6f, 0.6f}) {
    SCOPED_TRACE(x);
    character->transform()->SetPosition(Vector3(x, 0, 0));
    CustomGameManager::isGameOn = false;
    w.Frames(2);
    const float menu = offCamera();
    CustomGameManager::isGameOn = true;
    w.Frames(2);
    EXPECT_LT(offCamera(), menu - 2.0f);
    CustomGameManager::isGameEnding = true;
    w.Frames(2);
    EXPECT_NEAR(offCamera(), menu, 0.5f) << "the ending keeps the authored angles";
    CustomGameManager::isGameEnding = false;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFace, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"), atelier::test::WithoutSpaces);

}  // namespace
