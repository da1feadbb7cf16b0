#pragma once
// Snapshots of "active" flags: of a scene's top-level objects or of a parent's direct children,
// taken, re-applied (to the objects that still exist) and switched off. The meta loader hides the
// game scenes with them and brings them back exactly as they were.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace Quillon::Meta {

using ActiveSnapshot = std::vector<std::pair<engine::Ref<engine::GameObject>, bool>>;

namespace SceneExtension {
// Empty for a scene that is null or no longer loaded.
ActiveSnapshot SaveState(const engine::Scene* scene);
void Recover(const engine::Scene* scene, const ActiveSnapshot& snapshot);
void Disable(const engine::Scene* scene);
ActiveSnapshot SaveObjectChildrenState(const engine::Transform* parent);
void RecoverObjectChildrenState(const engine::Transform* parent, const ActiveSnapshot& snapshot);
void DisableObjectChildrenState(const engine::Transform* parent);
// Whether the snapshot holds the object.
bool Holds(const ActiveSnapshot& snapshot, const engine::GameObject* object);
}  // namespace SceneExtension

}  // namespace Quillon::Meta
