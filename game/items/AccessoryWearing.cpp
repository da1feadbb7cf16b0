/*
 * Puts an accessory on the avatar and can take its shape changes back. ShowHolder picks the holder
 * and its meshes, while SetShapes writes weights and can log the old ones in a list that
 * RestoreShapes later replays.
 */
#include "game/items/AccessoryWearing.h"

#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace AccessoryWearing {

using engine::Ref;
using engine::SkinnedMeshRenderer;

namespace {

// Every slot of `mesh` gets a fresh copy of the material listed for it (the list has at least as
// many entries as the mesh has slots).
void PutFreshCopies(SkinnedMeshRenderer* mesh, const std::vector<Ref<engine::Material>>& materials) {
  // A null entry leaves that slot's material as it is. Copies keep later changes to the worn
  // material away from the listed one.
  for (int j = 0; j < mesh->materialCount() && j < static_cast<int>(materials.size()); ++j)
    if (engine::Material* m = materials[static_cast<size_t>(j)].get()) mesh->SetSharedMaterial(j, m->CreateCopy());
}

void SetWeight(SkinnedMeshRenderer* mesh, int index, float weight, std::vector<ShapeWeight>* before) {
  // The old weight has to be read before the write below; a null list means no record is wanted.
  if (before) before->push_back({Ref<SkinnedMeshRenderer>(mesh), index, mesh->GetBlendShapeWeight(index)});
  mesh->SetBlendShapeWeight(index, weight);
}

}  // namespace

bool IsShoes(const AccessoryScriptable& accessory) {
  // The search is in the lowered object name, not displayName, and matches anywhere in it.
  return engine::Lower(accessory.name()).find(kShoesLowerName) != std::string::npos;
}

void ShowHolder(engine::Transform* group, const AccessoryScriptable& accessory,
                std::vector<Ref<engine::GameObject>>* switchedOn) {
  const auto on = [switchedOn](engine::GameObject* object) {
    object->SetActive(true);
    if (switchedOn) switchedOn->emplace_back(object);
  };
  for (int i = 0; group && i < group->childCount(); ++i) {
    engine::Transform* holder = group->GetChild(i);
    const bool match = holder->gameObject()->name() == accessory.parentName;
    // Siblings are switched off in the same pass, so at most the holders with the matching name
    // stay on.
    holder->gameObject()->SetActive(match);
    if (!match) continue;
    on(holder->gameObject());
    // Direct children go off before the listed ones go on, which clears what an earlier choice
    // left showing.
    for (int c = 0; c < holder->childCount(); ++c) holder->GetChild(c)->gameObject()->SetActive(false);
    for (const std::string& path : accessory.childNames)
      if (engine::Transform* child = holder->Find(path)) on(child->gameObject());
    for (const AccessoryMaterial& set : accessory.accessoryMaterials) {
      engine::Transform* target = set.skinName.empty() ? holder : holder->Find(set.skinName);
      SkinnedMeshRenderer* mesh = target ? target->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
      if (!mesh) continue;
      // A mesh that receives a set is shown even if childNames omits it. With an empty skinName
      // this is the holder again, so switchedOn can list an object twice.
      on(mesh->gameObject());
      mesh->SetEnabled(true);
      if (!set.materials.empty()) PutFreshCopies(mesh, set.materials);
    }
  }
}

void SetShapes(SkinnedMeshRenderer* body, engine::GameObject* clothRig, const AccessoryScriptable& accessory,
               std::vector<ShapeWeight>* before) {
  const std::vector<int>& on = accessory.blendshapeIndexesToActivate;
  const std::vector<int>& off = accessory.blendshapeIndexesToDeactivate;
  if (body) {
    for (int index : on) SetWeight(body, index, 100, before);
    // Runs after the first loop, so an index in both lists ends at 0.
    for (int index : off) SetWeight(body, index, 0, before);
  }
  if ((on.empty() && off.empty()) || !clothRig) return;
  for (SkinnedMeshRenderer* mesh : clothRig->GetComponentsInChildren<SkinnedMeshRenderer>()) {
    const engine::Mesh* shared = mesh->sharedMesh();
    // Looked up by name on each mesh, as the index can differ between meshes; those without the
    // shape are passed over.
    const int feet = shared ? shared->GetBlendShapeIndex(kFeetShape) : -1;
    if (feet >= 0) SetWeight(mesh, feet, on.empty() ? 0.0f : 100.0f, before);
  }
}

void RestoreShapes(const std::vector<ShapeWeight>& before) {
  // Replays backwards so the oldest value wins. A shape at 30 that is in both lists is logged as
  // 30, then 100; reversed, it gets 100 and then 30, while forward order would leave it at 100.
  for (auto it = before.rbegin(); it != before.rend(); ++it)
    if (SkinnedMeshRenderer* mesh = it->renderer.get()) mesh->SetBlendShapeWeight(it->index, it->weight);
}

}  // namespace AccessoryWearing
