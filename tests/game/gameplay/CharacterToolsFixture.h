#pragma once
// Garments for the ironing and resizing steps, the rating label and a main camera, built in code;
// and a level around a Character holding them (resize, then smooth, then accessories) with the iron
// tool: model, steam and paint-along painter.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/math/Vector.h"
#include "engine/platform/outline/Outline.h"
#include "engine/platform/painting/Painting.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/game/gameplay/CharacterFixture.h"

namespace atelier::test {

// A 2 × 2 quad centred on its object, facing the camera at negative z, uv 0..1 across it; shape s
// moves every vertex by (s + 1) × 0.5 along +z at weight 100.
engine::Mesh* ToolQuad(const std::string& name, int shapes);

struct SmoothGarment {
  engine::GameObject* marker = nullptr;
  CharacterClothSmooth* cloth = nullptr;
  engine::SkinnedMeshRenderer* overlay = nullptr;  // paintable, counter beside it
  engine::SkinnedMeshRenderer* garment = nullptr;  // the clean garment
  engine::PaintableMesh* paintable = nullptr;
  engine::PaintableTexture* mask = nullptr;
  engine::PaintChannelCounter* counter = nullptr;
};

// The marker sits at `marker`; the overlay and the garment at (marker.x, marker.y, 0), beside the
// marker under `parent`. Awoken before it returns.
SmoothGarment MakeSmoothGarment(engine::Engine& e, engine::Transform* parent, const std::string& name,
                                engine::Vector3 marker, int targetValue);

struct ResizeGarment {
  engine::GameObject* marker = nullptr;
  CharacterClothResize* cloth = nullptr;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  engine::SkinnedMeshRenderer* extra = nullptr;  // the additional renderer
};

// Size shape 0, correction shape 1 (curve: weight = p / 2), too-far shapes 2 and 3; body too-far
// shape 1 with the given caps.
ResizeGarment MakeResizeGarment(engine::Engine& e, engine::Transform* parent, const std::string& name,
                                engine::Vector3 marker, std::vector<float> caps = {});

// The rating label: inactive, with an animator holding the triggers "perfect", "good" and
// "tooFar" (which stay set: no transitions) and a text child. Two perfect emitters.
struct StatusLabel {
  ModificationStatus* status = nullptr;
  engine::Animator* animator = nullptr;
  engine::TextMesh* text = nullptr;
  std::vector<engine::ParticleSystem*> emitters;
};
StatusLabel MakeStatusLabel(scenetest::ContentFolder& content, engine::Engine& e);

engine::Camera* MakeMainCamera(engine::Vector3 position);

// Steps: Resize, Smooth, Accessory; two garments of each tool kind under the character.
class ToolsScene {
 public:
  static constexpr int kTargetValue = 10;

  // With `hud`, the scene has the HUD (CharacterScene::hud); the level index is `level`.
  explicit ToolsScene(bool hud = false, int level = 0);

  // Runs the sequencer into the Smooth step (its first garment begins).
  void EnterSmoothStep();

  CharacterScene s;
  engine::Camera* camera = nullptr;  // main camera at (0, 1, -13): the iron's band is |x| <= 1
  StatusLabel label;
  std::vector<ResizeGarment> resize;
  std::vector<SmoothGarment> smooth;
  engine::GameObject* iron = nullptr;
  engine::Transform* ironModel = nullptr;
  engine::ParticleSystem* steam = nullptr;
  engine::PaintAlongTool* painter = nullptr;
};

}  // namespace atelier::test
