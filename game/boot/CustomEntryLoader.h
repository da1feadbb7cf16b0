#pragma once
// The game's boot: the component of the boot scene (build index 0). It starts the publisher SDK,
// waits for its ready notification (no time-out), settles the A/B variant, tags the analytics with
// it and loads the level scene of the stored progress through the level pipeline, the loading bar
// following the load. The framework's own paths to Load (remote fetched, time-out) do nothing here.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/boot/AdvancedEntryLoader.h"

namespace engine {
class AsyncOperation;
class RectTransform;
}  // namespace engine

class CustomEntryLoader : public BaseTemplate::AdvancedEntryLoader {
  ATELIER_OBJECT(CustomEntryLoader, BaseTemplate::AdvancedEntryLoader)
 public:
  // Captures the full bar size (when not set yet) and empties the bar.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The framework start step, then the publisher SDK's initialisation.
  void Start() override;
  void Load() override {}

  // Publisher SDK notifications.
  void OnCorvaneLoadedEvent(bool success, int errorCode);
  void OnCorvaneReadyEvent();
  // The meta framework's ready notification: nothing to do.
  void OnMetaInitialized() {}
  // Variant, analytics dimension, then the level scene's asynchronous load.
  void DoLoad();

  // The analytics name of a variant ("Control", "CityMeta", "CityMetaDecoration").
  static const char* DimensionFor(int variant);

  // Designer fields.
  engine::Ref<engine::RectTransform> _gauge;  // the loading bar
  engine::Vector2 _gaugeSize;                 // the full bar; captured at creation when zero
  engine::Ref<LevelPipelineScriptable> _initialLevelpipeline;  // kept for the scene files; not read

 private:
  engine::Routine FollowLoad(std::shared_ptr<engine::AsyncOperation> operation);
  void SetGauge(float progress);
};
