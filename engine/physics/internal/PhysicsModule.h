#pragma once
// Per-engine physics state: the colliders that take part in queries (active and enabled, in the
// order they were enabled) and the layer-name table.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
}

namespace engine::physics_internal {

class PhysicsModule : public EngineModule {
 public:
  PhysicsModule();
  ~PhysicsModule() override;

  void Register(Collider* c);
  void Unregister(Collider* c);
  const std::vector<Collider*>& colliders() const { return colliders_; }

  // Layer names, loaded from the content folder's layers.json on first use.
  std::array<std::string, LayerMask::kLayerCount>& layerNames();
  // Unknown names already warned about (GetMask runs every frame in some callers).
  std::set<std::string, std::less<>> warnedNames;

  bool queriesHitTriggers = true;

 private:
  std::vector<Collider*> colliders_;
  std::array<std::string, LayerMask::kLayerCount> layerNames_;
  bool layerNamesLoaded_ = false;
};

// The current engine's physics (created on first use); null without an engine.
PhysicsModule* TryGetPhysics();

// Built-in layer names, or null for a designer layer.
const char* BuiltinLayerName(int layer);

}  // namespace engine::physics_internal
