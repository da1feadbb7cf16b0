/*
 * Builds the scene objects that the resize and iron tests act on and wires them to a character.
 * Each garment, label or iron is assembled while awakening is suspended, then awakened as one
 * tree, so components start with their references already set. The scene constructor first creates
 * the base character scene, then the camera, label, garments and iron, and finally re-enables the
 * character so that it picks them up. The returned structs hold plain pointers for tests to
 * inspect and own nothing.
 */
#include "tests/game/gameplay/CharacterToolsFixture.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/AssetDatabase.h"

namespace atelier::test {

using engine::GameObject;
using engine::Mesh;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kLabelController = R"({"type": "AnimatorController",
  "parameters": [{"name": "perfect", "type": "Trigger"}, {"name": "good", "type": "Trigger"},
                 {"name": "tooFar", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Shown", "states": [{"name": "Shown"}]}]})";

SkinnedMeshRenderer* Renderer(const std::string& name, Transform* parent, Vector3 position, Mesh* mesh) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(position);
  auto* r = go->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(mesh);
  return r;
}

engine::ParticleSystem* Emitter(const std::string& name, Transform* parent) {
  auto* fx = GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
  // Keeps an emitter silent until code plays it, so a test can tell from isPlaying() that the
  // steam was started by the iron.
  fx->main().playOnAwake = false;
  return fx;
}

}  // namespace

Mesh* ToolQuad(const std::string& name, int shapes) {
  auto mesh = std::make_unique<Mesh>();
  mesh->SetName(name);
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  // Each shape holds four equal deltas, one per vertex. With shapes = 4 they push z by 0.5, 1, 1.5
  // and 2; with 0 the mesh has no blend shapes.
  for (int s = 0; s < shapes; ++s)
    mesh->AddBlendShape("Shape" + std::to_string(s), std::vector<Vector3>(4, Vector3(0, 0, 0.5f * static_cast<float>(s + 1))));
  // RuntimeAssets takes ownership, which keeps the raw pointer valid after the unique_ptr here is
  // gone.
  return engine::RuntimeAssets::Keep(std::move(mesh));
}

SmoothGarment MakeSmoothGarment(engine::Engine& e, Transform* parent, const std::string& name, Vector3 marker,
                                int targetValue) {
  SmoothGarment g;
  // AddComponent runs before the fields below are filled in, so Awake is held back until the cloth
  // has its renderers and target value.
  e.SuspendAwake();
  GameObject* group = GameObject::Create(name, parent);
  // The quads stay on the z = 0 plane whatever the marker's depth. A marker at (0, 1, -3) gives a
  // surface spanning x -1..1 and y 0..2, which is where the iron's aim lands.
  const Vector3 surface(marker.x, marker.y, 0);
  g.overlay = Renderer(name + " Crumples", group->transform(), surface, ToolQuad(name + " Crumples", 1));
  g.paintable = g.overlay->gameObject()->AddComponent<engine::PaintableMesh>();
  g.mask = g.overlay->gameObject()->AddComponent<engine::PaintableTexture>();
  g.mask->SetResolution(32);
  g.counter = g.overlay->gameObject()->AddComponent<engine::PaintChannelCounter>();
  g.garment = Renderer(name + " Garment", group->transform(), surface, ToolQuad(name + " Garment", 0));
  g.marker = GameObject::Create(name + " Marker", group->transform());
  g.marker->transform()->SetPosition(marker);
  g.marker->transform()->SetEulerAngles(Vector3(10, 0, 0));
  g.cloth = g.marker->AddComponent<CharacterClothSmooth>();
  g.cloth->_renderer = g.overlay;
  g.cloth->_clothRenderer = g.garment;
  g.cloth->_targetValue = targetValue;
  e.ResumeAwake();
  e.AwakeTree(group);
  return g;
}

ResizeGarment MakeResizeGarment(engine::Engine& e, Transform* parent, const std::string& name, Vector3 marker,
                                std::vector<float> caps) {
  ResizeGarment g;
  e.SuspendAwake();
  GameObject* group = GameObject::Create(name, parent);
  // Four shapes are needed because the indexes assigned below run from 0 to 3.
  g.renderer = Renderer(name + " Mesh", group->transform(), Vector3(marker.x, marker.y, 0), ToolQuad(name, 4));
  g.extra = Renderer(name + " Extra", group->transform(), Vector3(marker.x, marker.y, 0), ToolQuad(name + " Extra", 4));
  g.marker = GameObject::Create(name + " Marker", group->transform());
  g.marker->transform()->SetPosition(marker);
  g.cloth = g.marker->AddComponent<CharacterClothResize>();
  g.cloth->_renderer = g.renderer;
  g.cloth->_additionalRenderers.emplace_back(g.extra);
  g.cloth->_blendshapeIndexes = {0};
  g.cloth->_blendshapeCorrectionIndexes = {1};
  // Pairs by position with the correction index list: this curve drives shape 1, so a size of 100
  // gives a weight of 50.
  g.cloth->_blendshapeCorrectionCurves = {engine::AnimationCurve::Linear(0, 0, 100, 50)};
  g.cloth->_blendshapeTooFarIndexes = {2, 3};
  // This index refers to the character's body mesh, not to the quads made here.
  g.cloth->_blendshapeBodyTooFarIndexes = {1};
  g.cloth->_blendshapeBodyTooFarValues = std::move(caps);
  e.ResumeAwake();
  e.AwakeTree(group);
  return g;
}

StatusLabel MakeStatusLabel(scenetest::ContentFolder& content, engine::Engine& e) {
  // The controller has to be on disk before the Load below asks for it by the same path.
  content.Write("anim/Label.asset.json", kLabelController);
  StatusLabel l;
  e.SuspendAwake();
  GameObject* root = GameObject::Create("Status");
  GameObject* face = GameObject::Create("Face", root->transform());
  l.animator = face->AddComponent<engine::Animator>();
  l.animator->SetController(engine::AssetDatabase::Load<engine::AnimatorController>("anim/Label.asset.json"));
  l.text = GameObject::Create("Text", face->transform())->AddComponent<engine::TextMesh>();
  l.status = root->AddComponent<ModificationStatus>();
  for (const char* n : {"Sparkles", "Confetti"}) {
    l.emitters.push_back(Emitter(n, root->transform()));
    l.status->_perfectEmitters.emplace_back(l.emitters.back());
  }
  // Switched off while awakening is still suspended, so the label is already inactive when
  // AwakeTree reaches it.
  root->SetActive(false);
  e.ResumeAwake();
  e.AwakeTree(root);
  return l;
}

engine::Camera* MakeMainCamera(Vector3 position) {
  GameObject* go = GameObject::Create("Main Camera");
  // Character::HandleToolLimits receives no camera, so the iron's band depends on a camera that
  // can be found as the main one.
  go->SetTag("MainCamera");
  go->transform()->SetPosition(position);
  return go->AddComponent<engine::Camera>();
}

// The options are filled by a lambda called on the spot because `s` must be fully built before the
// body runs: everything below uses its world, content folder or character.
ToolsScene::ToolsScene(bool hud, int level)
    : s([&] {
        CharacterSceneOptions o;
        o.steps = {GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory};
        o.hud = hud;
        o.level = level;
        return o;
      }()) {
  engine::Engine& e = s.world.engine();
  camera = MakeMainCamera(Vector3(0, 1, -13));
  label = MakeStatusLabel(s.content, e);
  Transform* root = s.character->transform();
  // All garments must exist before the character is toggled at the end, since that is when it
  // gathers them. Tests rely on this order: index 0 is played first, then index 1. Only the first
  // resize garment has a body cap, 30; the second passes an empty list.
  resize.push_back(MakeResizeGarment(e, root, "Skirt", Vector3(0, 1, -4), {30}));
  resize.push_back(MakeResizeGarment(e, root, "Sleeve", Vector3(0, 1.5f, -4)));
  smooth.push_back(MakeSmoothGarment(e, root, "Shirt", Vector3(0, 1, -3), kTargetValue));
  smooth.push_back(MakeSmoothGarment(e, root, "Dress", Vector3(0.5f, 1.2f, -3), kTargetValue));

  e.SuspendAwake();
  iron = GameObject::Create("Iron");
  ironModel = GameObject::Create("Model", iron->transform())->transform();
  steam = Emitter("Steam", iron->transform());
  painter = iron->AddComponent<engine::PaintAlongTool>();
  // The iron starts hidden, and the tests expect it to appear only about half a second into the
  // smoothing step.
  iron->SetActive(false);
  e.ResumeAwake();
  e.AwakeTree(iron);

  s.character->_iron = iron;
  s.character->_status = label.status;
  // Enabled again: the character gathers the garments just added.
  s.character->gameObject()->SetActive(false);
  s.character->gameObject()->SetActive(true);
}

// Expects a character that has not entered a step yet: the first call moves to step 0 and the
// second to step 1, leaving the resize garments unplayed. After an earlier HandleNextGameplay it
// would overshoot to the accessory step.
void ToolsScene::EnterSmoothStep() {
  s.character->HandleNextGameplay();  // Resize
  s.character->HandleNextGameplay();  // Smooth
}

}  // namespace atelier::test
