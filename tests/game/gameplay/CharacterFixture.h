#pragma once
// A level scene assembled in code around a Character: leveling manager, global state manager,
// CustomGameManager, the avatar (body, two heads with blend shapes, hairs, eyes, materials), the
// clothes rig, the curtain and the gameplay camera. Animator controllers are written into the
// test's content folder.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/state/CustomGameManager.h"
#include "game/leveling/DemoLevelingVariables.h"
#include "game/state/GlobalStateManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/gameplay/MeshDataScriptable.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/game/support/HudFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

// A material named `name` with the colour as its "_Color", owned with the active scene.
engine::Material* NewMaterial(const std::string& name, engine::Color color);

struct CharacterSceneOptions {
  float frameTime = 1.0f / 60.0f;
  int level = 0;
  std::vector<GameplayAction> steps = {GameplayAction::Adjust, GameplayAction::Accessory};
  bool startMeshData = false;
  bool accessoryMeshData = false;
  int savedAvatar = 0;
  bool hud = false;  // a canvas with the UI manager and the HUD (tests/game/support/HudFixture.h)
};

class CharacterScene {
 public:
  static constexpr int kHeadShapes = 10;
  static constexpr int kBodyTriangles = 4;

  explicit CharacterScene(CharacterSceneOptions options = {});
  ~CharacterScene();

  // Enters GAME as the play button does (the intro starts).
  void Play();
  // Runs the intro to its end.
  void PlayThroughIntro();

  TestWorld world;
  scenetest::ContentFolder content;
  CharacterSceneOptions options;

  std::unique_ptr<LevelPipelineScriptable> pipeline;
  std::unique_ptr<BaseTemplate::Leveling::DemoLevelingVariables> variables;
  MeshDataScriptable startCut;
  MeshDataScriptable accessoryCut;

  CustomGameManager* game = nullptr;
  GlobalStateManager* states = nullptr;
  Character* character = nullptr;
  CharacterAvatar* avatar = nullptr;
  engine::Animator* avatarAnimator = nullptr;
  engine::Animator* rig = nullptr;
  engine::Animator* drape = nullptr;
  engine::Animator* headAnimator = nullptr;  // on head 0
  engine::GameObject* gameCamera = nullptr;
  engine::GameObject* anchor = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  std::vector<engine::SkinnedMeshRenderer*> heads;
  std::vector<engine::SkinnedMeshRenderer*> hairs;
  engine::SkinnedMeshRenderer* eye = nullptr;
  engine::SkinnedMeshRenderer* shirt = nullptr;   // shown by the accessory step
  engine::SkinnedMeshRenderer* jacket = nullptr;  // hidden by the accessory step
  engine::Mesh* bodyMesh = nullptr;
  HudObjects hud;  // with options.hud
  std::vector<engine::Material*> skins, nakedSkins, headMaterials, eyeMaterials, eyebrowMaterials;
};

}  // namespace atelier::test
