#pragma once
// A small garment for the adjust tests, made in code: a four-vertex skinned mesh (with a lining
// sharing it), two objectives under one parent, a body, the "Anchor" template, a main camera with
// its brain and a gameplay camera.
//
// Objective A (sibling 0) pulls vertex 1 from S = (0, 1, 0) to E = (1, 1, 0) (L = 1, X = (2, 1, 0))
// and drives every kind of shape; objective B (sibling 1) pulls vertex 2 from (0, 2, 0) to (1, 2, 0).
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "tests/support/TestWorld.h"

namespace engine {
class Animator;
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine
class CharacterClothAdjust;
class CharacterClothAdjustObjective;

namespace atelier::test {

// Shape indices of the garment mesh.
enum GarmentShape {
  kShapeA = 0,
  kShapeB = 1,
  kShapeATooFar = 2,
  kShapeAAdditional = 3,
  kShapeAReverse = 4,
  kShapeACorrection = 5,
  kShapeATooFarAdditional = 6,
  kShapeBTooFar = 7,
};
// Shape indices of the body mesh.
enum BodyShape { kBodyFollow = 1, kBodyTooFar = 2 };

class ClothAdjustScene {
 public:
  ClothAdjustScene();
  ~ClothAdjustScene();

  // SetupCamera and SetupBody as Character does at the start of the step.
  void Start();
  // A finger at world x on the line of objective A (y = 1).
  static engine::Vector3 OnLineA(float x) { return {x, 1.0f, 0.0f}; }
  static engine::Vector3 OnLineB(float x) { return {x, 2.0f, 0.0f}; }
  // Finger x that moves the anchor by `travel` from a drag begun at x = 0 (inverse of the
  // slow-start curve).
  static float FingerForTravel(float travel) { return travel < 0.05f ? travel * 3.0f : travel + 0.1f; }
  // Drags objective A (already grabbed at x = 0) to `progress`, exactly where a float finger
  // position reaches it (nudged one step at a time), else as near as it gets.
  void DragAToExactly(float progress);

  TestWorld world;
  std::unique_ptr<engine::Mesh> garmentMesh;
  std::unique_ptr<engine::Mesh> bodyMesh;
  std::unique_ptr<engine::AnimatorController> popController;
  engine::GameObject* mainCamera = nullptr;
  engine::GameObject* gameCamera = nullptr;
  engine::GameObject* anchorTemplate = nullptr;
  engine::GameObject* garmentObject = nullptr;
  engine::SkinnedMeshRenderer* garment = nullptr;
  engine::SkinnedMeshRenderer* lining = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  CharacterClothAdjust* cloth = nullptr;
  CharacterClothAdjustObjective* a = nullptr;
  CharacterClothAdjustObjective* b = nullptr;
};

// Records every class-wide objective notification and the garment's results while alive.
struct AdjustRecorder {
  explicit AdjustRecorder(CharacterClothAdjust* cloth);

  struct DoneCall {
    engine::SkinnedMeshRenderer* renderer;
    int vertex;
    bool putNeedle;
  };
  struct WrongCall {
    int score;
    engine::Vector3 position;
  };
  std::vector<engine::Vector3> started, updated, objectiveDone;
  std::vector<DoneCall> anyDone;
  std::vector<WrongCall> wrong;
  int objectivesDone = 0;

 private:
  std::vector<engine::Subscription> subs_;
};

}  // namespace atelier::test
