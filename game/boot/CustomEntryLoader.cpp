#include "game/boot/CustomEntryLoader.h"

#include <algorithm>  // Required for: std::clamp

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/remote/ABTests.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/meta/QuillonSDK.h"
#include "game/services/CustomAds.h"

ATELIER_REFLECT(CustomEntryLoader) {
  b.Field("_gauge", &CustomEntryLoader::_gauge)
      .Field("_gaugeSize", &CustomEntryLoader::_gaugeSize)
      .Field("_initialLevelpipeline", &CustomEntryLoader::_initialLevelpipeline);
}

namespace {

// In the meta variants the level scene has opened its room scene next to itself by then: the scene
// at position 1 of the loaded scenes becomes the active one. With one scene, the level is active already.
void ActivateLevelScene(engine::AsyncOperation* operation) {
  if (operation->failed) return;
  if (engine::SceneManager::sceneCount() > 1) engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneAt(1));
}

}  // namespace

void CustomEntryLoader::Awake() {
  AdvancedEntryLoader::Awake();
  engine::RectTransform* gauge = _gauge.get();
  if (gauge && _gaugeSize.x == 0 && _gaugeSize.y == 0) {
    _gaugeSize = gauge->sizeDelta();
    gauge->SetSizeDelta({0, _gaugeSize.y});
  }
}

void CustomEntryLoader::OnEnable() {
  engine::PublisherSdk::OnLoaded().Add(this, [this](bool success, int errorCode) { OnCorvaneLoadedEvent(success, errorCode); });
  engine::PublisherSdk::OnReady().Add(this, [this] { OnCorvaneReadyEvent(); });
  Quillon::QuillonSDK::Api().AddOnReadyListener(this, [this] { OnMetaInitialized(); });
}

void CustomEntryLoader::OnDisable() {
  engine::PublisherSdk::OnLoaded().Remove(this);
  engine::PublisherSdk::OnReady().Remove(this);
  if (Quillon::QuillonSDK* sdk = Quillon::QuillonSDK::Find()) sdk->RemoveOnReadyListener(this);
}

void CustomEntryLoader::Start() {
  AdvancedEntryLoader::Start();
  engine::PublisherSdk::Initialize();
}

void CustomEntryLoader::OnCorvaneLoadedEvent(bool success, [[maybe_unused]] int errorCode) {
  // A failed SDK start leaves the game without banner and rewarded-video buttons; the boot still
  // goes on at the ready notification.
  CustomAds::AreAdsActive = success;
}

void CustomEntryLoader::OnCorvaneReadyEvent() { DoLoad(); }

const char* CustomEntryLoader::DimensionFor(int variant) {
  if (variant == 1) return "CityMeta";
  return variant == 2 ? "CityMetaDecoration" : "Control";
}

void CustomEntryLoader::DoLoad() {
  const int variant = ABTests::GetVariant();
  // An unknown variant plays as the control: no meta.
  if (ABTests::IsAnyMetaActive()) Quillon::QuillonSDK::Api().Initialize();
  engine::Analytics::Primary().SetCustomDimension01(DimensionFor(variant));

  LevelPipelineScriptable* vars = Pipeline();
  if (!vars) return;
  std::shared_ptr<engine::AsyncOperation> operation;
  if (vars->ReloadSameScene) {
    operation = engine::SceneManager::LoadSceneAsync(_firstSceneIndex);
  } else {
    const std::string path = GetScenePath(vars);
    UnsubscribeFromRemote();
    if (path.empty()) return;
    operation = engine::SceneManager::LoadSceneAsync(path);
  }
  operation->allowSceneActivation = true;
  // The boot scene goes with the single-mode load, this component with it: the activation rule
  // hangs on the operation itself.
  operation->completed.Add(nullptr, ActivateLevelScene);
  StartRoutine(FollowLoad(operation));
}

engine::Routine CustomEntryLoader::FollowLoad(std::shared_ptr<engine::AsyncOperation> operation) {
  while (!operation->isDone) {
    SetGauge(operation->progress);
    co_await engine::NextFrame();
  }
  SetGauge(operation->progress);
}

void CustomEntryLoader::SetGauge(float progress) {
  if (engine::RectTransform* gauge = _gauge.get())
    gauge->SetSizeDelta({std::clamp(progress, 0.0f, 1.0f) * _gaugeSize.x, gauge->sizeDelta().y});
}
