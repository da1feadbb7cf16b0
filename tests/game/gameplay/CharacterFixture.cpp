/*
 * Builds a playable level in code, so that tests can drive a Character without a scene file. The
 * constructor resets the shared flags and settings, writes two animator controllers to the test's
 * content folder and loads them, then assembles the objects while waking is suspended, so that
 * fields are set before the components wake. It wakes the root objects at the end in the order
 * they were collected, the character last. Play and PlayThroughIntro then take the scene into the
 * game, and tests reach its parts through raw pointers, which own nothing: meshes and materials
 * are handed to RuntimeAssets.
 */
#include "tests/game/gameplay/CharacterFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "game/leveling/DemoLevelingManager.h"
#include "game/views/UIManager.h"
#include "game/persistent/SettingsKeys.h"

namespace atelier::test {

using engine::AnimatorController;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

Material* NewMaterial(const std::string& name, engine::Color color) {
  auto m = std::make_unique<Material>();
  m->SetName(name);
  m->SetColor("_Color", color);
  return engine::RuntimeAssets::Keep(std::move(m));
}

namespace {

// Shared by the avatar, the clothes rig and the head. Transitions take no time, so the state name
// tells a test which trigger fired. The result states have no way back, so a second result in the
// same scene wouldn't show. The react trigger has no transition, so a reaction leaves the figure
// in Idle and shows in the random parameter; Pose and Wave are entered by name.
constexpr const char* kFigureController = R"({"type": "AnimatorController",
  "parameters": [
    {"name": "happy", "type": "Trigger"}, {"name": "angry", "type": "Trigger"},
    {"name": "smile", "type": "Trigger"}, {"name": "react", "type": "Trigger"},
    {"name": "yes", "type": "Trigger"}, {"name": "end", "type": "Trigger"},
    {"name": "random", "type": "Int"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [
      {"to": "Happy", "duration": 0, "conditions": [{"parameter": "happy"}]},
      {"to": "Angry", "duration": 0, "conditions": [{"parameter": "angry"}]},
      {"to": "Smile", "duration": 0, "conditions": [{"parameter": "smile"}]},
      {"to": "Yes", "duration": 0, "conditions": [{"parameter": "yes"}]},
      {"to": "End", "duration": 0, "conditions": [{"parameter": "end"}]}]},
    {"name": "Happy"}, {"name": "Angry"}, {"name": "Smile"}, {"name": "Yes"}, {"name": "End"},
    {"name": "Pose"}, {"name": "Wave"}]}]})";

// Opened is a state apart from the starting Open, so a test can tell a curtain that was closed and
// opened again from one that never moved. The open trigger takes effect from Closed only.
constexpr const char* kDrapeController = R"({"type": "AnimatorController",
  "parameters": [{"name": "close", "type": "Trigger"}, {"name": "open", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Open", "states": [
    {"name": "Open", "transitions": [{"to": "Closed", "duration": 0, "conditions": [{"parameter": "close"}]}]},
    {"name": "Closed", "transitions": [{"to": "Opened", "duration": 0, "conditions": [{"parameter": "open"}]}]},
    {"name": "Opened"}]}]})";

// A strip of quads: `triangles` triangles over triangles + 2 vertices, with `shapes` blend shapes.
Mesh* NewMesh(const std::string& name, int triangles, int shapes) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName(name);
  std::vector<Vector3> vertices;
  for (int i = 0; i < triangles + 2; ++i) vertices.emplace_back(static_cast<float>(i / 2), static_cast<float>(i % 2), 0.0f);
  // Taken before the vertices are moved away; each blend shape below needs one offset per vertex.
  const size_t n = vertices.size();
  mesh->SetVertices(std::move(vertices));
  std::vector<int> indices;
  // Triangle t starts at entry 3 * t of the index list and its first index is t, so a cut mesh
  // shows which triangles it kept. The body's 4 triangles give 6 vertices and 12 indices.
  for (int t = 0; t < triangles; ++t) indices.insert(indices.end(), {t, t + 1, t + 2});
  mesh->SetTriangles(std::move(indices));
  for (int s = 0; s < shapes; ++s)
    mesh->AddBlendShape("Shape" + std::to_string(s), std::vector<Vector3>(n, Vector3(0, 0, 0.01f * static_cast<float>(s + 1))));
  return engine::RuntimeAssets::Keep(std::move(mesh));
}

SkinnedMeshRenderer* NewRenderer(const std::string& name, engine::Transform* parent, Mesh* mesh) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh);
  return r;
}

}  // namespace

CharacterScene::CharacterScene(CharacterSceneOptions o) : world(o.frameTime), content(world), options(o) {
  // These are static and outlive a scene, so a value left by an earlier test would carry over into
  // this one.
  CustomGameManager::isGameOn = false;
  CustomGameManager::isGameEnding = false;
  CustomGameManager::isReplayingLevel = false;
  SettingsKeys::kAvatarIndex.Set(o.savedAvatar);

  content.Write("anim/Figure.asset.json", kFigureController);
  content.Write("anim/Drape.asset.json", kDrapeController);
  AnimatorController* figure = engine::AssetDatabase::Load<AnimatorController>("anim/Figure.asset.json");
  AnimatorController* curtain = engine::AssetDatabase::Load<AnimatorController>("anim/Drape.asset.json");

  pipeline = std::make_unique<LevelPipelineScriptable>();
  variables = std::make_unique<BaseTemplate::Leveling::DemoLevelingVariables>();
  variables->LevelPipeline = pipeline.get();
  SettingsKeys::kLevelId.Set(o.level);

  engine::Engine& e = world.engine();
  e.SuspendAwake();
  std::vector<GameObject*> roots;
  auto* leveling = world.Object("Leveling")->AddComponent<BaseTemplate::Leveling::DemoLevelingManager>();
  leveling->m_LevelingVariables = variables.get();
  roots.push_back(leveling->gameObject());
  states = world.Object("States")->AddComponent<GlobalStateManager>();
  roots.push_back(states->gameObject());
  if (o.hud) {
    roots.push_back(world.Object("UI"));
    roots.back()->AddComponent<BaseTemplate::Managers::UIManager>();
    GameObject* canvas = world.Object("Canvas");
    canvas->AddComponent<engine::Canvas>();
    roots.push_back(canvas);
    hud = BuildHud(canvas->transform(), nullptr);
  }
  game = world.Object("Game")->AddComponent<CustomGameManager>();
  roots.push_back(game->gameObject());

  gameCamera = world.Object("GameCamera");
  gameCamera->SetActive(false);
  anchor = world.Object("Anchor");
  drape = world.Object("Drape")->AddComponent<engine::Animator>();
  drape->SetController(curtain);
  roots.insert(roots.end(), {gameCamera, anchor, drape->gameObject()});

  GameObject* root = world.Object("Character");
  roots.push_back(root);
  GameObject* model = GameObject::Create("Avatar", root->transform());
  avatarAnimator = model->AddComponent<engine::Animator>();
  avatarAnimator->SetController(figure);
  avatar = model->AddComponent<CharacterAvatar>();
  for (int i = 0; i < 2; ++i) {
    const float tone = 0.2f + 0.3f * static_cast<float>(i);
    skins.push_back(NewMaterial("Skin" + std::to_string(i), {tone, 1, 1, 1}));
    nakedSkins.push_back(NewMaterial("Naked" + std::to_string(i), {tone, 0.8f, 0.8f, 1}));
    headMaterials.push_back(NewMaterial("Head" + std::to_string(i), {tone, 1, 1, 1}));
    eyeMaterials.push_back(NewMaterial("Eye" + std::to_string(i), {0, 0, tone, 1}));
    eyebrowMaterials.push_back(NewMaterial("Brow" + std::to_string(i), {tone, 0, 0, 1}));
  }
  bodyMesh = NewMesh("Body", kBodyTriangles, 2);
  body = NewRenderer("Body", model->transform(), bodyMesh);
  body->SetSharedMaterials(std::vector<Material*>{skins[0], skins[0]});
  for (int i = 0; i < 2; ++i) {
    SkinnedMeshRenderer* h = NewRenderer("Head" + std::to_string(i), model->transform(), NewMesh("Head", 2, kHeadShapes));
    // Slot 0 takes the head material and slot 3 the eyebrows, the two slots the avatar tests read;
    // 1 and 2 stay empty.
    h->SetSharedMaterials(std::vector<Material*>{headMaterials[static_cast<size_t>(i)], nullptr, nullptr,
                                                 eyebrowMaterials[static_cast<size_t>(i)]});
    heads.push_back(h);
    hairs.push_back(NewRenderer("Hair" + std::to_string(i), model->transform(), NewMesh("Hair", 2, 0)));
  }
  // Just head 0 gets an animator, so tests that read the head's state need saved avatar 0, the
  // default.
  headAnimator = heads[0]->gameObject()->AddComponent<engine::Animator>();
  headAnimator->SetController(figure);
  eye = NewRenderer("Eyes", model->transform(), NewMesh("Eyes", 2, 0));
  avatar->_body = body;
  for (SkinnedMeshRenderer* h : heads) avatar->_heads.emplace_back(h);
  for (SkinnedMeshRenderer* h : hairs) avatar->_hairs.emplace_back(h);
  avatar->_eyes.emplace_back(eye);
  for (size_t i = 0; i < 2; ++i) {
    avatar->_skinMaterials.emplace_back(skins[i]);
    avatar->_skinNakedMaterials.emplace_back(nakedSkins[i]);
    avatar->_headMaterials.emplace_back(headMaterials[i]);
    avatar->_eyeMaterials.emplace_back(eyeMaterials[i]);
    avatar->_eyebrowMaterials.emplace_back(eyebrowMaterials[i]);
  }

  GameObject* clothes = GameObject::Create("Level 7 Clothes", root->transform());
  rig = clothes->AddComponent<engine::Animator>();
  rig->SetController(figure);
  shirt = NewRenderer("Shirt", clothes->transform(), NewMesh("Shirt", 2, 0));
  // The shirt starts hidden and the jacket shown, the reverse of what the accessory step asks for,
  // so both changes can be seen.
  shirt->gameObject()->SetActive(false);
  jacket = NewRenderer("Jacket", clothes->transform(), NewMesh("Jacket", 2, 0));

  character = root->AddComponent<Character>();
  character->_levelTitle = "Gala";
  character->_clothAnimator = rig;
  character->_drape = drape;
  character->_gameCamera = gameCamera;
  // These are positions in the index list where a triangle starts, not triangle numbers: 3 and 9
  // stand for triangles 1 and 3, and the 0 below for triangle 0.
  startCut.triangles = {3, 9};
  accessoryCut.triangles = {0};
  if (o.startMeshData) character->_startMeshData = &startCut;
  if (o.accessoryMeshData) character->_accessoryMeshData = &accessoryCut;
  for (GameplayAction step : o.steps) {
    Gameplay g(step, {}, {});
    if (step == GameplayAction::Accessory) {
      g.meshesToShow.emplace_back(shirt);
      g.meshesToHide.emplace_back(jacket);
    }
    character->_gameplays.push_back(std::move(g));
  }
  e.ResumeAwake();
  // The order is that of collection: the managers first, then the camera and the curtain, then the
  // character that is wired to them.
  for (GameObject* r : roots) e.AwakeTree(r);
}

CharacterScene::~CharacterScene() {
  CustomGameManager::isGameOn = false;
  CustomGameManager::isGameEnding = false;
}

void CharacterScene::Play() { states->ChangeGameState(BaseTemplate::Utils::GameState::GAME); }

void CharacterScene::PlayThroughIntro() {
  Play();
  // The intro unlocks the game about 2 s after it starts; the extra tenth of a second is six
  // frames at the default rate, enough to be past that moment.
  world.Seconds(2.1f);
}

}  // namespace atelier::test
