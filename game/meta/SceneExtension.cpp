/*
 * Records the active flags of a scene's roots or a parent's direct children, switches them off and
 * re-applies them. The caller has to save before disabling, because the disabling functions keep
 * no record of what was on. The scene functions do nothing unless IsLive accepts the scene, the
 * parent ones do nothing for a null parent.
 */
#include "game/meta/SceneExtension.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Quillon::Meta::SceneExtension {

namespace {

bool IsLive(const engine::Scene* scene) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  // A caller's pointer may outlast its scene, so the engine is asked before the scene is used.
  return scene && engine && engine->IsSceneAlive(scene);
}

void Reapply(const ActiveSnapshot& snapshot) {
  // Objects that are gone give a null handle and are skipped; objects added since the snapshot are
  // not in it and keep their flag.
  for (const auto& [object, active] : snapshot)
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

ActiveSnapshot SaveState(const engine::Scene* scene) {
  ActiveSnapshot out;
  if (!IsLive(scene)) return out;
  for (engine::GameObject* root : scene->GetRootGameObjects()) out.emplace_back(root, root->activeSelf());
  return out;
}

void Recover(const engine::Scene* scene, const ActiveSnapshot& snapshot) {
  // The scene only decides whether to act; the objects come from the snapshot alone.
  if (IsLive(scene)) Reapply(snapshot);
}

void Disable(const engine::Scene* scene) {
  if (!IsLive(scene)) return;
  for (engine::GameObject* root : scene->GetRootGameObjects()) root->SetActive(false);
}

ActiveSnapshot SaveObjectChildrenState(const engine::Transform* parent) {
  ActiveSnapshot out;
  if (!parent) return out;
  for (int i = 0; i < parent->gameObject()->ChildCount(); ++i) {
    engine::GameObject* child = parent->gameObject()->ChildAt(i);
    out.emplace_back(child, child->activeSelf());
  }
  return out;
}

void RecoverObjectChildrenState(const engine::Transform* parent, const ActiveSnapshot& snapshot) {
  if (parent) Reapply(snapshot);
}

void DisableObjectChildrenState(const engine::Transform* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->gameObject()->ChildCount(); ++i) parent->gameObject()->ChildAt(i)->SetActive(false);
}

bool Holds(const ActiveSnapshot& snapshot, const engine::GameObject* object) {
  for (const auto& entry : snapshot)
    if (entry.first.get() == object) return true;
  return false;
}

}  // namespace Quillon::Meta::SceneExtension
