// The player's finger: resize presses, iron strokes, adjust drags, the model's rotation and its
// glide, the two-finger zoom, the first-level hints and the camera moves that end the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Player.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/game/gameplay/CharacterFixture.h"
#include "tests/game/support/HudFixture.h"

namespace atelier::test {
namespace {

using engine::GameObject;
using engine::InputEvents::PointerDown;
using engine::InputEvents::PointerMove;
using engine::InputEvents::PointerUp;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Every step operation the finger sends, in order.
struct Recorder : PlayerInputTarget {
  std::vector<std::string> calls;
  std::vector<float> sizes, ends;
  std::vector<Vector3> strokes;
  std::vector<Vector2> starts, drags;
  // Answer given to StartAdjustModification; false plays a step that refuses the grab.
  bool acceptAdjust = true;

  void StartResizeModification() override { calls.push_back("StartResize"); }
  // Sizes are kept out of `calls`, so a test can compare the whole call list however many frames
  // the press lasts.
  void UpdateClothSize(float p) override { sizes.push_back(p); }
  void EndClothSize(float p) override {
    calls.push_back("EndResize");
    ends.push_back(p);
  }
  void StartSmoothModification() override { calls.push_back("StartSmooth"); }
  void DoSmoothModification(Vector3 offset) override {
    calls.push_back("Smooth");
    strokes.push_back(offset);
  }
  void EndSmoothModification() override { calls.push_back("EndSmooth"); }
  bool StartAdjustModification(float x, float y) override {
    calls.push_back("StartAdjust");
    starts.emplace_back(x, y);
    return acceptAdjust;
  }
  void DoAdjustModification(Vector2 p) override {
    calls.push_back("Adjust");
    drags.push_back(p);
  }
  void EndAdjustModification() override { calls.push_back("EndAdjust"); }
};

// The camera keeps its default rotation and looks along +z, so from z = -10 it faces the wall at
// the origin.
GameObject* MakeMainCamera(TestWorld& world, Vector3 position) {
  GameObject* cam = world.Object("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform()->SetPosition(position);
  return cam;
}

// A wall in front of the camera for the zoom's ray.
void Wall(TestWorld& world) {
  GameObject* wall = world.Object("Wall");
  wall->transform()->SetPosition({0, 2, 0});
  // The box spans 20 units to each side and its near face is at z = -0.5, so rays through any of
  // the pinch points used below meet it.
  wall->AddComponent<engine::BoxCollider>()->SetSize({40, 40, 1});
}

Player* AddPlayer(TestWorld& world, Character* character, GameObject* gameCamera, GameObject* point) {
  engine::Engine& e = world.engine();
  // Awake is held back while the references are filled in; otherwise the player would wake without
  // its character and cameras.
  e.SuspendAwake();
  GameObject* go = world.Object("Player");
  auto* player = go->AddComponent<Player>();
  player->_character = character;
  player->_gameCamera = gameCamera;
  player->_defaultCameraPoint = point;
  // Half a second, which is why the camera tests look at 0.45 s (still moving) and 0.55 s
  // (arrived).
  player->_cameraMoveDuration = 0.5f;
  e.ResumeAwake();
  // Runs the awake that was held back, now that every field above is set.
  e.AwakeTree(go);
  return player;
}

// A player on a bare character whose steps are `steps` (the first is current and available), a
// canvas with the two rotate buttons, a main camera that is also the gameplay camera, and a wall;
// with `withHud`, the HUD on the canvas (found by the player when it is created).
class PlayerScene {
 public:
  explicit PlayerScene(GameplayAction step, bool withHud = false) {
    camera = MakeMainCamera(world, {0, 1, -10});
    point = world.Object("Camera Point");
    point->transform()->SetPosition({0, 1, -10});
    Wall(world);
    left = world.Panel(Player::kArrowLeftName, nullptr, {-400, -700}, {200, 200})->gameObject();
    right = world.Panel(Player::kArrowRightName, nullptr, {400, -700}, {200, 200})->gameObject();
    // The HUD has to exist before AddPlayer below, because the player looks for it while being
    // created.
    if (withHud) hud = BuildHud(world.canvasObject->transform(), nullptr);
    model = world.Object("Character");
    character = model->AddComponent<Character>();
    // The step gets two empty garment lists, so it carries only its action; what the finger does
    // is read from the recorder.
    character->_gameplays.emplace_back(step, std::vector<engine::Ref<engine::SkinnedMeshRenderer>>{},
                                       std::vector<engine::Ref<engine::SkinnedMeshRenderer>>{});
    player = AddPlayer(world, character, camera, point);
    // From here on the step operations go to the recorder, so the tests see what was sent and not
    // its effect on a garment.
    player->SetInputTarget(&recorder);
    // With this flag off the finger's input does not reach the step, so it must be on before a
    // test presses.
    CustomGameManager::isGameOn = true;
    world.Frame();
  }
  // These values are static and outlive the scene. Without the reset, a zoom or a running game
  // would carry over into the next scene, including the next pass of a loop.
  ~PlayerScene() {
    CustomGameManager::isGameOn = false;
    CustomGameManager::isGameEnding = false;
    Player::ZoomRatio = 0.0f;
  }

  // The helpers raise the event and then run one frame, so the player has dealt with it on return.
  // That frame counts in the timing of the tests.
  void Down(Vector2 p, int finger = 0) {
    PointerDown(p, finger);
    world.Frame();
  }
  void Move(Vector2 p, int finger = 0) {
    PointerMove(p, finger);
    world.Frame();
  }
  void Up(int finger = 0) {
    PointerUp(finger);
    world.Frame();
  }
  float Yaw() const { return model->transform()->eulerAngles().y; }

  UITestScene world;
  Recorder recorder;
  GameObject* camera = nullptr;
  GameObject* point = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* model = nullptr;
  Character* character = nullptr;
  Player* player = nullptr;
  HudObjects hud;
};

// The centre of the screen, away from both rotate buttons, so a press here is not taken for a
// button press.
const Vector2 kMiddle{270, 480};

// ---------------------------------------------------------------- resize

TEST(PlayerResize, APressHeldToTheEndValidatesOnceByItself) {
  struct Case {
    int heldFrames;
    bool endsAtFull;
  };
  // At speed 2 each frame adds 2/60, so 30 frames fill the gauge: 40 frames go past the end, 10
  // stop at a third.
  for (Case c : {Case{40, true}, Case{10, false}}) {
    SCOPED_TRACE(c.heldFrames);
    PlayerScene s(GameplayAction::Resize);
    s.player->_modificationSpeed = 2.0f;  // full in 0.5 s
    s.Down(kMiddle);
    EXPECT_EQ(s.recorder.calls, std::vector<std::string>{"StartResize"});
    EXPECT_TRUE(s.player->resizing());
    for (int i = 0; i < c.heldFrames; ++i) s.world.Frame();
    ASSERT_FALSE(s.recorder.sizes.empty());
    // The step receives what is left, 1 minus the progress, so the first value is one frame short
    // of 1.
    EXPECT_NEAR(s.recorder.sizes.front(), 1.0f - 2.0f / 60.0f, 1e-5f);
    if (c.endsAtFull) {
      // Validated while still held: 30 frames reach 1, nothing is sent afterwards.
      ASSERT_EQ(s.recorder.ends.size(), 1u);
      // The sum of frame steps can land slightly above 1, so the end value is checked as a lower
      // bound.
      EXPECT_GE(s.recorder.ends[0], 1.0f);
      EXPECT_LE(s.recorder.sizes.back(), 1e-4f);
      // One frame more than 30 is allowed, as thirty float additions of 2/60 may fall just short
      // of 1.
      EXPECT_LE(s.recorder.sizes.size(), 31u);
      EXPECT_FALSE(s.player->resizing());
    } else {
      EXPECT_TRUE(s.recorder.ends.empty());
    }
    // When the press has already validated itself, this release must not send a second EndResize.
    s.Up();
    s.world.Frames(3);
    ASSERT_EQ(s.recorder.ends.size(), 1u);
    if (!c.endsAtFull) {
      // Ten held frames of 2/60 give 0.333; the frames run by Down and Up add nothing to it.
      EXPECT_NEAR(s.recorder.ends[0], 10.0f * 2.0f / 60.0f, 1e-4f);
    }
    EXPECT_EQ(std::count(s.recorder.calls.begin(), s.recorder.calls.end(), "EndResize"), 1);
  }
}

// The HUD's gauge cursor follows the held press from its start to its mirror image and stays there.
TEST(PlayerResize, TheGaugeCursorFollowsTheHeldPress) {
  PlayerScene s(GameplayAction::Resize, true);
  s.player->_modificationSpeed = 1.0f;  // full in 1 s
  s.Down(kMiddle);
  // The frames add up to 10, 30 and 70, so the progress is 1/6, then 1/2, then held at the end.
  for (int frames : {10, 20, 40}) {
    for (int i = 0; i < frames; ++i) s.world.Frame();
    // The percentage can overshoot 1 while the cursor stops at its mirror position, so it is
    // capped before the comparison.
    const float p = std::min(s.player->resizePercent(), 1.0f);
    ASSERT_GT(p, 0.0f);
    // With progress p the cursor stands at start × (1 - 2p): two thirds of the start at 1/6, zero
    // at 1/2, and minus the start at 1.
    EXPECT_NEAR(s.hud.cursor->anchoredPosition().x, HudObjects::kCursorStart * (1 - 2 * p), 1e-3f) << frames;
  }
  EXPECT_FLOAT_EQ(s.hud.cursor->anchoredPosition().x, -HudObjects::kCursorStart) << "held to the end";
  s.Up();
}

// ---------------------------------------------------------------- iron

TEST(PlayerSmooth, AStrokeIsSentOnlyOnFramesWhereTheFingerMoved) {
  PlayerScene s(GameplayAction::Smooth);
  s.player->_smoothSpeed = 2.0f;
  s.Down({100, 300});
  s.world.Frames(3);  // held still
  // Three still frames leave only the start in the list, so a held finger alone does not iron.
  EXPECT_EQ(s.recorder.calls, std::vector<std::string>{"StartSmooth"});
  // offset = movement / screen width × smooth speed × |camera z| = (54, 27) / 540 × 2 × 10
  s.Move({154, 327});
  ASSERT_EQ(s.recorder.strokes.size(), 1u);
  EXPECT_NEAR(s.recorder.strokes[0].x, 2.0f, 1e-4f);
  EXPECT_NEAR(s.recorder.strokes[0].y, 1.0f, 1e-4f);
  EXPECT_NEAR(s.recorder.strokes[0].z, 0.0f, 1e-6f);
  s.world.Frames(2);
  s.Move({154, 327});  // no real movement
  EXPECT_EQ(s.recorder.strokes.size(), 1u);
  // From the last stroke this is (127 - 154) / 540 × 2 × 10 = -1. Measured from the press at x =
  // 100 it would be +1, so the sign shows which origin is used.
  s.Move({127, 327});  // measured from the last stroke
  ASSERT_EQ(s.recorder.strokes.size(), 2u);
  EXPECT_NEAR(s.recorder.strokes[1].x, -1.0f, 1e-4f);
  EXPECT_NEAR(s.recorder.strokes[1].y, 0.0f, 1e-6f);
  s.Up();
  // The release closes the stroke, so EndSmooth has to be the last call in the list.
  EXPECT_EQ(s.recorder.calls.back(), "EndSmooth");
}

// ---------------------------------------------------------------- adjust

TEST(PlayerAdjust, PressDragAndReleaseFollowTheAcceptedGrab) {
  // Both passes make the same gestures; only the step's answer to the press differs.
  for (bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    PlayerScene s(GameplayAction::Adjust);
    s.recorder.acceptAdjust = accepted;
    s.Down({200, 400});
    // The player's drag state is the answer of StartAdjustModification, so a refused grab leaves
    // it inactive.
    EXPECT_EQ(s.player->adjustActive(), accepted);
    s.Move({210, 420});
    s.Move({230, 450});
    s.Up();
    const std::vector<std::string> grabbed{"StartAdjust", "Adjust", "Adjust", "EndAdjust"};
    // After a refusal neither the two moves nor the release may reach the step, not even as an
    // EndAdjust without a grab.
    const std::vector<std::string> refused{"StartAdjust"};
    const std::vector<std::string>& expected = accepted ? grabbed : refused;
    EXPECT_EQ(s.recorder.calls, expected);
    ASSERT_EQ(s.recorder.starts.size(), 1u);
    // The step gets the press in screen pixels, unscaled, unlike the iron's offsets.
    EXPECT_EQ(s.recorder.starts[0], Vector2(200, 400));
    if (accepted) {
      // Drags carry the finger's position on the screen, not the distance moved since the last
      // frame.
      EXPECT_EQ(s.recorder.drags, (std::vector<Vector2>{{210, 420}, {230, 450}}));
      EXPECT_FALSE(s.player->adjustActive());
    }
  }
}

TEST(PlayerInput, NothingReachesTheStepWhileTheGameIsOffOrTheConnectionIsLost) {
  enum class Block { GameOff, NoConnection, CameraMoving };
  for (Block block : {Block::GameOff, Block::NoConnection, Block::CameraMoving}) {
    SCOPED_TRACE(static_cast<int>(block));
    PlayerScene s(GameplayAction::Adjust);
    if (block == Block::GameOff) CustomGameManager::isGameOn = false;
    // True stands for a lost connection here; the false further down restores it.
    if (block == Block::NoConnection) s.player->OnChangeInternetState(true);
    // Reporting the last cloth as done starts the half-second camera move, during which the finger
    // is ignored.
    if (block == Block::CameraMoving) s.player->HandleClothObjectivesDone(true);
    s.Down({200, 400});
    s.Move({210, 420});
    s.Up();
    // The whole gesture is dropped, including the press, so no later drag or release arrives
    // without its start.
    EXPECT_TRUE(s.recorder.calls.empty());
    // Back to normal, the next press goes through.
    CustomGameManager::isGameOn = true;
    s.player->OnChangeInternetState(false);
    // Outlasts the 0.5 s camera move; without the wait, the CameraMoving case would still be
    // blocked at the next press.
    s.world.Seconds(0.6f);
    s.Down({200, 400});
    // Exactly one call also shows that the blocked gesture was not stored and delivered late.
    EXPECT_EQ(s.recorder.calls, std::vector<std::string>{"StartAdjust"});
  }
}

// ---------------------------------------------------------------- rotation

TEST(PlayerRotation, TheRotateButtonsTurnTheModelAt180DegreesPerSecond) {
  struct Case {
    const char* button;
    float angle;
  };
  for (Case c : {Case{Player::kArrowRightName, -180.0f}, Case{Player::kArrowLeftName, 180.0f}}) {
    SCOPED_TRACE(c.button);
    PlayerScene s(GameplayAction::Accessory);
    ASSERT_TRUE(s.player->isSelectingAccessory());
    // The sign of the expected angle selects the button, and Px turns its canvas position into the
    // screen pixels that a press needs.
    Vector2 at = c.angle < 0 ? UITestScene::Px({400, -700}) : UITestScene::Px({-400, -700});
    s.Down(at);
    // Down has already run one frame, so 29 more make 30, or half a second: 90 degrees at 180 per
    // second. Here the press frame counts.
    s.world.Frames(29);  // half a second held
    EXPECT_NEAR(s.player->nextAngle(), c.angle * 0.5f, 1e-3f);
    s.world.Frames(30);
    EXPECT_NEAR(s.player->nextAngle(), c.angle, 1e-3f);
    // Turns of -180 and 180 end in the same orientation, so the direction is proved by nextAngle
    // and not by this check.
    EXPECT_LT(Quaternion::Angle(s.model->transform()->rotation(), Quaternion::Euler(0, c.angle, 0)), 0.01f);
    // Released on the button: no glide.
    s.Up();
    s.world.Frames(10);
    EXPECT_NEAR(s.player->nextAngle(), c.angle, 1e-3f);
  }
}

TEST(PlayerRotation, AFullWidthSwipeTurnsThreeSixtyAndTheGlideFadesWithinHalfASecond) {
  PlayerScene s(GameplayAction::Accessory);
  s.Down({0, 480});
  // Ten moves of 54 pixels cross the 540-pixel width, and each turns 54 / 540 × 360 = 36 degrees.
  // Swiping to the right makes the angle negative.
  for (int i = 1; i <= 10; ++i) s.Move({54.0f * static_cast<float>(i), 480});  // 36° a frame
  EXPECT_NEAR(s.player->nextAngle(), -360.0f, 1e-3f);

  // The last frame's change goes on after the release, fading linearly to nothing.
  std::vector<float> angles{s.player->nextAngle()};
  s.Up();
  // Up runs a frame itself, so this entry already holds the first step of the glide; angles[0] is
  // the value before the release.
  angles.push_back(s.player->nextAngle());
  for (int i = 0; i < 35; ++i) {
    s.world.Frame();
    angles.push_back(s.player->nextAngle());
  }
  // Glide step k is 36 × (1 - k/30) degrees, so the first one is 36 × 29/30 = 34.8.
  EXPECT_NEAR(angles[0] - angles[1], 36.0f * (1.0f - 1.0f / 30.0f), 1e-3f);
  // Steps 2 to 29 must still turn the model and each must be smaller than the one before. Step 30
  // is zero and is left out.
  for (size_t i = 2; i < 30; ++i) {
    float step = angles[i - 1] - angles[i];
    EXPECT_GT(step, 0.0f) << i;
    EXPECT_LT(step, angles[i - 2] - angles[i - 1]) << i;
  }
  // Half a second after the release the model stands still.
  EXPECT_NEAR(angles[31], angles.back(), 1e-3f);
  // The sum of (1 - k/30) for k from 1 to 30 is 30 - 15.5 = 14.5, so the glide adds 522 degrees in
  // total.
  EXPECT_NEAR(angles[0] - angles.back(), 36.0f * 14.5f, 0.05f);
  EXPECT_LT(Quaternion::Angle(s.model->transform()->rotation(), Quaternion::Euler(0, angles.back(), 0)), 0.01f);
}

TEST(PlayerRotation, OutsideTheAccessoryStepTheModelDoesNotTurn) {
  PlayerScene s(GameplayAction::Adjust);
  s.Down({0, 480});
  // Half the screen width, which would be a turn of 180 degrees in the accessory step.
  s.Move({270, 480});
  s.Up();
  EXPECT_EQ(s.player->nextAngle(), 0.0f);
  EXPECT_LT(Quaternion::Angle(s.model->transform()->rotation(), Quaternion::identity()), 0.01f);
}

// ---------------------------------------------------------------- zoom

TEST(PlayerZoom, PinchingKeepsTheRatioAndTheCentreInsideTheirLimits) {
  PlayerScene s(GameplayAction::Accessory);
  // Taken before the pinch, as this is the camera position that the zoom starts from and returns
  // to at ratio 0.
  const Vector3 base = s.player->accessoryCameraPosition();
  PointerDown({220, 480}, 0);
  PointerDown({320, 480}, 1);
  s.world.Frame();
  ASSERT_TRUE(s.player->zoomAvailable());
  // The fingers' midpoint is the screen centre, so the ray runs straight ahead from the camera at
  // (0, 1) and meets the wall at x = 0, y = 1.
  EXPECT_NEAR(s.player->zoomCenter().x, 0.0f, 1e-3f);
  EXPECT_NEAR(s.player->zoomCenter().y, 1.0f, 1e-3f);

  auto cameraFollows = [&] {
    // The camera lies on the line from its base to the zoom centre, with the ratio as the fraction
    // travelled; at 0.5 it is halfway.
    Vector3 expected = base + (s.player->zoomCenter() - base) * Player::ZoomRatio;
    EXPECT_LT(Vector3::Distance(s.camera->transform()->position(), expected), 1e-4f);
  };
  // Spread far apart: capped at 0.5.
  PointerMove({20, 480}, 0);
  PointerMove({520, 480}, 1);
  s.world.Frame();
  EXPECT_FLOAT_EQ(Player::ZoomRatio, Player::kMaxZoomRatio);
  cameraFollows();
  // Together again: not below 0.
  PointerMove({265, 480}, 0);
  // Now 10 pixels apart, closer than the 100 at the start of the pinch, so an unlimited ratio
  // would turn negative.
  PointerMove({275, 480}, 1);
  s.world.Frame();
  EXPECT_FLOAT_EQ(Player::ZoomRatio, 0.0f);

  struct Pan {
    float dx, dy;
    float x, y;  // where the centre ends
  };
  // The centre moves against the fingers: dragging them left and up pushes it to the right and
  // down. The distances are far too large on purpose, so it ends at the limits, x within ±1.5 and
  // y from 0 to 5.
  for (Pan p : {Pan{-1000, 2000, 1.5f, 0.0f}, Pan{1000, -2000, -1.5f, 5.0f}}) {
    // The positions are read back because the second pan starts where the first one ended. Both
    // fingers shift by the same amount, so their spacing does not change.
    Vector2 a = engine::Input::GetTouch(0).position, b = engine::Input::GetTouch(1).position;
    PointerMove(a + Vector2(p.dx, p.dy), 0);
    PointerMove(b + Vector2(p.dx, p.dy), 1);
    s.world.Frame();
    EXPECT_FLOAT_EQ(s.player->zoomCenter().x, p.x);
    EXPECT_FLOAT_EQ(s.player->zoomCenter().y, p.y);
    cameraFollows();
  }
  PointerUp(0);
  PointerUp(1);
  s.world.Frame();
  // Lifting both fingers ends the zoom, so the next pinch has to find its own centre with a new
  // ray.
  EXPECT_FALSE(s.player->zoomAvailable());
}

TEST(PlayerZoom, AStartPointOutsideTheLimitsIsClampedAndARayThatHitsNothingStartsNoZoom) {
  {
    PlayerScene s(GameplayAction::Accessory);
    // Far right and low on the wall: x beyond 1.5 and y below 0.
    PointerDown({520, 20}, 0);
    PointerDown({530, 30}, 1);
    s.world.Frame();
    ASSERT_TRUE(s.player->zoomAvailable());
    // The limits apply to the starting point too, not only to later panning, so the camera cannot
    // be drawn outside them by the first pinch.
    EXPECT_FLOAT_EQ(s.player->zoomCenter().x, Player::kCameraLimitX);
    EXPECT_FLOAT_EQ(s.player->zoomCenter().y, 0.0f);
  }
  {
    PlayerScene s(GameplayAction::Accessory);
    s.camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // looking away from the wall
    PointerDown({220, 480}, 0);
    PointerDown({320, 480}, 1);
    s.world.Frame();
    EXPECT_FALSE(s.player->zoomAvailable());
    // Spreading the fingers after a failed start must leave the ratio alone, since there is no
    // centre to move towards.
    PointerMove({20, 480}, 0);
    PointerMove({520, 480}, 1);
    s.world.Frame();
    EXPECT_EQ(Player::ZoomRatio, 0.0f);
  }
}

// ---------------------------------------------------------------- first-level hints

TEST(PlayerHints, OnTheFirstLevelTheFirstRotationAndPinchDismissTheirHints) {
  // Level 0 is the first level. On level 1 the same gestures must leave both flags unset.
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    CharacterSceneOptions o;
    o.level = level;
    o.steps = {GameplayAction::Accessory};
    CharacterScene s(o);
    GameObject* camera = MakeMainCamera(s.world, {0, 1, -10});
    Wall(s.world);
    Player* player = AddPlayer(s.world, s.character, camera, camera);
    s.world.Frame();
    ASSERT_TRUE(player->isSelectingAccessory());
    EXPECT_FALSE(player->rotationPerformed());
    EXPECT_FALSE(player->zoomPerformed());

    PointerDown({270, 480}, 0);
    s.world.Frame();
    // The press alone counts as the first rotation; the finger has not moved yet.
    EXPECT_EQ(player->rotationPerformed(), level == 0);
    EXPECT_FALSE(player->zoomPerformed());
    PointerDown({370, 480}, 1);
    s.world.Frame();
    // In the same way the second finger landing is enough for the zoom hint, before any spreading.
    EXPECT_EQ(player->zoomPerformed(), level == 0);
    PointerUp(0);
    PointerUp(1);
    s.world.Frame();
    // The ratio is static, so it is put back before the next level's pass.
    Player::ZoomRatio = 0.0f;
  }
}

// With the HUD: a rotation dismisses the rotation hint (bringing the zoom hint) unless the zoom
// hint is open; a pinch dismisses the zoom hint (bringing the finish hint) unless the rotation hint
// is open. A rotation before any hint brings none.
TEST(PlayerHints, EachFirstLevelHintGoesOnlyWhileTheOtherIsClosed) {
  using Names = std::vector<std::string>;
  enum class Open { None, Rotation, Zoom };
  struct Case {
    Open open;                  // before the press
    // Lets the pinch meet an open rotation hint, the one state in the table where it must not
    // count.
    bool rotationHintAtPinch;   // the rotation hint opened again before the second finger
    bool rotationPerformed;
    Names afterPress;
    bool zoomPerformed;
    Names afterPinch;
  };
  // The rows differ in what is open at each gesture. In the first, both gestures count but bring
  // up no hint. In the last, the press is refused because the zoom hint is open, and the pinch is
  // refused because the rotation hint was opened again, so both hints stay.
  const Case cases[] = {
      {Open::None, false, true, {}, true, {}},
      {Open::Rotation, false, true, {"ZoomHint"}, true, {"FinishHint"}},
      {Open::Zoom, false, false, {"ZoomHint"}, true, {"FinishHint"}},
      {Open::Zoom, true, false, {"ZoomHint"}, false, {"RotationHint", "ZoomHint"}},
  };
  for (const Case& c : cases) {
    // The distance from the start of the table is the row index, so a failure names its row.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    PlayerScene s(GameplayAction::Accessory, true);
    CustomGameView* hud = s.hud.view;
    auto showing = [&] { return s.hud.ShownHints(); };
    if (c.open == Open::Rotation) hud->SetRotationOnboarding(true);
    if (c.open == Open::Zoom) hud->SetZoomOnboarding(true);
    s.Down(kMiddle);
    EXPECT_EQ(s.player->rotationPerformed(), c.rotationPerformed);
    EXPECT_EQ(showing(), c.afterPress);
    // This must sit between the two gestures: opened before the press, the rotation hint would
    // change the outcome of the press as well.
    if (c.rotationHintAtPinch) hud->SetRotationOnboarding(true);
    s.Down({370, 480}, 1);
    EXPECT_EQ(s.player->zoomPerformed(), c.zoomPerformed);
    EXPECT_EQ(showing(), c.afterPinch);
    s.Up(1);
    s.Up(0);
  }
}

TEST(PlayerHints, TheEndOfTheDressingClosesTheRotationAndZoomHints) {
  PlayerScene s(GameplayAction::Accessory, true);
  s.hud.view->SetRotationOnboarding(true);
  s.hud.view->SetZoomOnboarding(true);
  // The handler is called directly and no frame runs, so both hints have to be closed inside the
  // call.
  s.player->HandleAllObjectivesDone();
  EXPECT_FALSE(s.hud.rotation->activeSelf());
  EXPECT_FALSE(s.hud.zoom->activeSelf());
}

// ---------------------------------------------------------------- camera moves

TEST(PlayerCamera, TheLastAdjustClothSendsTheCameraToTheAccessoryView) {
  for (bool isLast : {true, false}) {
    SCOPED_TRACE(isLast);
    CharacterScene s;
    // Placed away from both the camera point and the accessory view, so a camera that wrongly
    // moves or stays is noticed.
    GameObject* camera = MakeMainCamera(s.world, {3, 3, -3});
    GameObject* point = s.world.Object("Camera Point");
    point->transform()->SetPositionAndRotation({0, 1, -10}, Quaternion::Euler(10, 0, 0));
    Player* player = AddPlayer(s.world, s.character, camera, point);
    s.world.Frame();
    s.character->OnClothObjectivesDone.Invoke(isLast);
    // The move starts inside the event, and only for the last cloth; otherwise the camera stays
    // where it was.
    EXPECT_EQ(player->moving(), isLast);
    s.world.Seconds(0.45f);
    EXPECT_EQ(player->moving(), isLast);
    s.world.Seconds(0.1f);
    EXPECT_FALSE(player->moving());
    // The accessory view is the camera point (0, 1, -10) plus (0.4, 0.3, -1). The offset is added
    // along the world axes and is not tilted by the point's 10 degrees.
    Vector3 expected = isLast ? Vector3(0.4f, 1.3f, -11.0f) : Vector3(3, 3, -3);
    EXPECT_LT(Vector3::Distance(camera->transform()->position(), expected), 1e-4f);
    if (isLast) {
      EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(10, 0, 0)), 0.05f);
    }
  }
}

TEST(PlayerCamera, AllObjectivesDoneEndsTheLevelAndTheGameEndsAfterTheMove) {
  CharacterScene s;
  GameObject* camera = MakeMainCamera(s.world, {3, 3, -3});
  GameObject* point = s.world.Object("Camera Point");
  point->transform()->SetPositionAndRotation({0, 1, -10}, Quaternion::Euler(10, 0, 0));
  Player* player = AddPlayer(s.world, s.character, camera, point);
  s.world.Frame();
  // The ending view is the same camera point plus (0, 0.35, -1), so unlike the accessory view it
  // is centred on x.
  EXPECT_LT(Vector3::Distance(player->endingCameraPosition(), {0, 1.35f, -11}), 1e-5f);
  // The model is turned and the zoom set beforehand, so that the resets checked below have
  // something to undo.
  s.character->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Player::ZoomRatio = 0.3f;
  CustomGameManager::isGameOn = true;

  s.character->OnAllObjectivesDone.Invoke();
  EXPECT_FALSE(CustomGameManager::isGameOn);
  // The event switches the game off at once, but the ending flag has to wait until the camera has
  // arrived.
  EXPECT_FALSE(CustomGameManager::isGameEnding);
  EXPECT_TRUE(player->moving());
  EXPECT_EQ(Player::ZoomRatio, 0.0f);
  EXPECT_EQ(player->nextAngle(), 0.0f);
  s.world.Seconds(0.45f);
  EXPECT_FALSE(CustomGameManager::isGameEnding);
  s.world.Seconds(0.1f);
  // Between 0.45 s and 0.55 s the half-second move completes, and its completion is what raises
  // the flag.
  EXPECT_TRUE(CustomGameManager::isGameEnding);
  EXPECT_FALSE(player->moving());
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), {0, 1.35f, -11}), 1e-4f);
  EXPECT_LT(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(10, 0, 0)), 0.05f);
  // The model is turned back to face front along with the move, from the 90 degrees set above.
  EXPECT_LT(Quaternion::Angle(s.character->transform()->rotation(), Quaternion::identity()), 0.05f);

  // Back from the end screen: the game is on again and the camera returns to the accessory view.
  player->HandleBackClicked();
  // Both flags flip inside the call, before the camera has travelled back.
  EXPECT_TRUE(CustomGameManager::isGameOn);
  EXPECT_FALSE(CustomGameManager::isGameEnding);
  s.world.Seconds(0.55f);
  EXPECT_LT(Vector3::Distance(camera->transform()->position(), {0.4f, 1.3f, -11}), 1e-4f);
}

TEST(PlayerReflection, DesignerFieldsKeepTheirNames) {
  const engine::TypeInfo& type = Player::StaticType();
  // The names are looked up as strings at run time, so renaming a member still compiles and shows
  // up here as a null field.
  for (const char* name : {"_character", "_cameraMoveDuration", "_gameCamera", "_defaultCameraPoint", "_modificationSpeed",
                           "_smoothSpeed", "_internetActive", "_modificationCurveAcceleration",
                           "_modificationSpeedAcceleration", "_rotationCurve", "_acceleration"})
    EXPECT_NE(type.FindField(name), nullptr) << name;
}

}  // namespace
}  // namespace atelier::test
