/*
 * Builds a complete garment scene in code and records what the garment reports. The constructor
 * makes the meshes and the pop animation first, then cameras, the anchor template, the body, the
 * garment with its two objectives and finally the adjust component, which looks for those
 * objectives when enabled. A frame then runs so that the objectives read their start progress from
 * the shape weights. Tests call Start to hand over camera and body, and drive the drags
 * themselves. AdjustRecorder subscribes to the class-wide objective events and to the results of
 * one garment, and stores the calls in order.
 */
#include "tests/game/gameplay/cloth/ClothAdjustFixture.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

namespace atelier::test {

using engine::GameObject;
using engine::Vector3;

namespace {

// Deltas of one shape: `delta` on vertex `vertex`, nothing elsewhere.
std::vector<Vector3> Moves(int vertexCount, int vertex, Vector3 delta) {
  // One delta per mesh vertex, zero-initialised by the vector, so the other vertices stay put.
  // `vertex` must be below `vertexCount`, as the index isn't checked.
  std::vector<Vector3> d(static_cast<size_t>(vertexCount));
  d[static_cast<size_t>(vertex)] = delta;
  return d;
}

std::unique_ptr<engine::Mesh> GarmentMesh() {
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetName("Shirt");
  // In place: vertex 1 at E of A, vertex 2 at E of B.
  mesh->SetVertices({{0, 0, 0}, {1, 1, 0}, {1, 2, 0}, {0, 3, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  const int n = mesh->vertexCount();
  // The order of these calls gives the shape indices and has to match GarmentShape. At weight 100
  // this shape pulls vertex 1 from (1, 1, 0) back to (0, 1, 0), the start of objective A, so
  // dragging towards the target means lowering the weight.
  mesh->AddBlendShape("A", Moves(n, 1, {-1, 0, 0}));
  mesh->AddBlendShape("B", Moves(n, 2, {-1, 0, 0}));
  mesh->AddBlendShape("ATooFar", Moves(n, 1, {0.5f, 0, 0}));
  mesh->AddBlendShape("AAdditional", Moves(n, 3, {0, 0.1f, 0}));
  mesh->AddBlendShape("AReverse", Moves(n, 0, {0.1f, 0, 0}));
  mesh->AddBlendShape("ACorrection", Moves(n, 0, {0, 0.1f, 0}));
  mesh->AddBlendShape("ATooFarAdditional", Moves(n, 3, {0.1f, 0, 0}));
  mesh->AddBlendShape("BTooFar", Moves(n, 2, {0.5f, 0, 0}));
  return mesh;
}

std::unique_ptr<engine::Mesh> BodyMesh() {
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetName("Body");
  mesh->SetVertices({{0, 0, 0.1f}, {1, 0, 0.1f}, {0, 1, 0.1f}});
  // A filler at index 0, so that Follow and FollowTooFar land on 1 and 2 as BodyShape expects.
  mesh->AddBlendShape("Unused", Moves(3, 0, {0, 0, 0.01f}));
  mesh->AddBlendShape("Follow", Moves(3, 1, {0, 0, 0.01f}));
  mesh->AddBlendShape("FollowTooFar", Moves(3, 2, {0, 0, 0.01f}));
  return mesh;
}

// "validate" leads from Idle to Pop.
std::unique_ptr<engine::AnimatorController> PopController() {
  auto c = std::make_unique<engine::AnimatorController>();
  engine::AnimatorControllerParameter validate;
  validate.name = "validate";
  validate.type = engine::AnimatorControllerParameterType::Trigger;
  c->SetParameters({validate});
  engine::AnimatorStateTransition toPop;
  toPop.to = "Pop";
  // The trigger is matched by name, so it must be spelled the same as the parameter above; the
  // threshold 0 plays no part for a trigger.
  toPop.conditions.push_back({"validate", engine::AnimatorConditionMode::If, 0});
  engine::AnimatorState idle;
  idle.name = "Idle";
  idle.transitions.push_back(toPop);
  engine::AnimatorState pop;
  pop.name = "Pop";
  engine::AnimatorControllerLayer layer;
  layer.name = "Base";
  layer.defaultState = "Idle";
  layer.states = {idle, pop};
  c->SetLayers({layer});
  return c;
}

}  // namespace

ClothAdjustScene::ClothAdjustScene()
    : garmentMesh(GarmentMesh()), bodyMesh(BodyMesh()), popController(PopController()) {
  mainCamera = world.Object("Main Camera");
  // The tag marks this as the scene's main camera, as opposed to the gameplay camera, which is a
  // bare object handed over in Start.
  mainCamera->SetTag("MainCamera");
  mainCamera->AddComponent<engine::Camera>();
  mainCamera->AddComponent<engine::CameraBrain>();
  mainCamera->transform()->SetPosition({0, 1, -10});
  gameCamera = world.Object("Game Camera");
  gameCamera->transform()->SetPosition({0, 1, -10});

  // The template stays far behind the stage; only its copies are used.
  anchorTemplate = world.Object("Anchor");
  anchorTemplate->transform()->SetPosition({0, 0, 100});
  // The object names and nesting are part of the fixture: AnchorRing holds the hint, and Pop holds
  // the animator with the target ring below it. The tests look up AnchorRing by name.
  GameObject* ring = GameObject::Create("AnchorRing", anchorTemplate->transform());
  ring->AddComponent<engine::SpriteRenderer>();
  ring->AddComponent<engine::BoxCollider>();
  GameObject::Create("Hint", ring->transform())->AddComponent<engine::SpriteRenderer>();
  GameObject* pop = GameObject::Create("Pop", anchorTemplate->transform());
  // The animator gets a raw pointer; popController stays owned by the scene.
  pop->AddComponent<engine::Animator>()->SetController(popController.get());
  GameObject::Create("AnchorTarget", pop->transform())->AddComponent<engine::SpriteRenderer>();

  body = world.Object("Body")->AddComponent<engine::SkinnedMeshRenderer>();
  body->SetSharedMesh(bodyMesh.get());

  garmentObject = world.Object("Shirt");
  garment = garmentObject->AddComponent<engine::SkinnedMeshRenderer>();
  garment->SetSharedMesh(garmentMesh.get());
  // Both pulls start at full weight, which puts vertices 1 and 2 at x = 0. These weights must be
  // set before the frame at the end, when the start progress is read.
  garment->SetBlendShapeWeight(kShapeA, 100);
  garment->SetBlendShapeWeight(kShapeB, 100);
  lining = GameObject::Create("Lining", garmentObject->transform())->AddComponent<engine::SkinnedMeshRenderer>();
  // The lining shares the garment's mesh, so the same shape indices are valid on it.
  lining->SetSharedMesh(garmentMesh.get());

  GameObject* spots = GameObject::Create("Objectives", garmentObject->transform());
  // Creation order sets the sibling order, which makes A the first objective, with index 0, and B
  // the second.
  a = GameObject::Create("Objective A", spots->transform())->AddComponent<CharacterClothAdjustObjective>();
  a->_renderer = garment;
  a->_additionalRenderer = lining;
  a->_blendshapeIndex = kShapeA;
  a->_blendshapeReverseIndexes = {kShapeAReverse};
  a->_blendshapeAdditionalIndex = kShapeAAdditional;
  a->_blendshapeCorrectionIndex = kShapeACorrection;
  // With start (0, 0), end (1, 1) and slopes of 1 the curve is a straight line, so 0.4 in gives
  // 0.4 out and expected correction weights stay easy to work out.
  a->_blendshapeCorrectionCurve = engine::AnimationCurve({engine::Keyframe(0, 0, 1, 1), engine::Keyframe(1, 1, 1, 1)});
  a->_blendshapeTooFarIndex = kShapeATooFar;
  a->_blendshapeTooFarAdditionalIndex = kShapeATooFarAdditional;
  a->_blendshapeBodyIndex = kBodyFollow;
  a->_blendshapeBodyTooFarIndex = kBodyTooFar;
  a->_verticeIndex = 1;
  // B sets only its main and too-far shapes and has no additional renderer, so it covers an
  // objective with the optional parts left at their defaults.
  b = GameObject::Create("Objective B", spots->transform())->AddComponent<CharacterClothAdjustObjective>();
  b->_renderer = garment;
  b->_blendshapeIndex = kShapeB;
  b->_blendshapeTooFarIndex = kShapeBTooFar;
  b->_verticeIndex = 2;

  // Last, so that enabling it finds both objectives.
  cloth = garmentObject->AddComponent<CharacterClothAdjust>();
  world.Frame();  // the objectives read their start progress
}

ClothAdjustScene::~ClothAdjustScene() = default;

void ClothAdjustScene::Start() {
  cloth->SetupCamera(gameCamera);
  cloth->SetupBody(body);
}

void ClothAdjustScene::DragAToExactly(float progress) {
  // `progress` is in percent while the travel is a fraction: 35 becomes 0.35 and a first finger
  // position of about 0.45.
  float x = FingerForTravel(progress / 100.0f);
  // The limit ends the search when no float finger position gives exactly `progress`; the steps
  // would otherwise swing between the two neighbours for ever. In that case the drag stays at the
  // last position tried.
  for (int i = 0; i < 1000; ++i) {
    cloth->DoModification(OnLineA(x));
    const float now = a->currentBlendUnclamped();
    if (now == progress) return;
    // Moves the finger to the next representable float, up when the progress is too low and down
    // when it is too high.
    x = std::nextafter(x, now < progress ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
  }
}

AdjustRecorder::AdjustRecorder(CharacterClothAdjust* cloth) {
  using O = CharacterClothAdjustObjective;
  // The callbacks capture `this`, so the recorder must stay at one address while subscribed. This
  // event and the next two are static and would also report objectives of another garment.
  subs_.push_back(O::OnAnyObjectiveStarted.Subscribe([this](Vector3 p) { started.push_back(p); }));
  subs_.push_back(O::OnAnyObjectiveUpdated.Subscribe([this](Vector3 p) { updated.push_back(p); }));
  subs_.push_back(O::OnAnyObjectiveDone.Subscribe(
      [this](engine::SkinnedMeshRenderer* r, int vertex, bool needle) { anyDone.push_back({r, vertex, needle}); }));
  // From here on the events belong to the given garment only, which therefore has to exist before
  // the recorder is made.
  subs_.push_back(cloth->OnObjectiveWrong.Subscribe([this](int score, Vector3 p) { wrong.push_back({score, p}); }));
  subs_.push_back(cloth->OnObjectiveDone.Subscribe([this](Vector3 p) { objectiveDone.push_back(p); }));
  subs_.push_back(cloth->OnObjectivesDone.Subscribe([this] { ++objectivesDone; }));
}

}  // namespace atelier::test
