/*
 * Registers a boot scene and level scenes whose objects are created in code, and gives tests
 * access to the managers of the loaded level. LevelScenes resets the process-wide flags, makes the
 * tuning objects and registers one shared builder; Load then starts a scene by index.
 * RecordingUIManager takes the place of the views and turns calls into text lines, in call order.
 * The accessors look the managers up afresh on each call, so they follow a scene change.
 */
#include "tests/game/support/LevelSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Player.h"
#include "game/services/CustomAds.h"
#include "game/services/DemoAdsManager.h"
#include "game/state/GameManager.h"

namespace atelier::test {

using BaseTemplate::Utils::GameState;
using BaseTemplate::Utils::GameStateName;

void RecordingUIManager::Init() {
  calls.push_back("Init");
  // With no game manager at this point, only "Init" is recorded and nothing is subscribed.
  if (GameManager* game = GameManager::Instance())
    game->OnLevelReady.Add(this, [this, game] { calls.push_back("LevelReady " + std::to_string(game->CurrentLevel())); });
}

void RecordingUIManager::ChangeView(GameState state, bool showInstant, bool hideInstant) {
  calls.push_back(std::string("ChangeView ") + GameStateName(state) + (showInstant ? " true" : " false") +
                  (hideInstant ? " true" : " false"));
}

void RecordingUIManager::HideCurrentView(bool isInstant) {
  calls.push_back(std::string("HideCurrentView") + (isInstant ? " true" : " false"));
}

void ResetGameFlags() {
  CustomGameManager::isGameOn = false;
  CustomGameManager::isGameEnding = false;
  CustomGameManager::isReplayingLevel = false;
  CustomGameManager::launchedLevel = 0;
  CustomGameManager::isLoading = false;
  GameManager::SetLaunchedLevel(-1);
  GameManager::SetLevelEnded(-1);
  CustomAds::ResetProcessState();
}

// Index 0 is the boot scene, so build index and level number agree: with levelScenes 3 the list
// has four entries, and index 2 is "scenes/Level 2.scene.json".
std::vector<std::string> RegisterLevelScenes(int levelScenes, std::function<void()> buildLevel) {
  std::vector<std::string> buildList{"scenes/Boot.scene.json"};
  for (int i = 1; i <= levelScenes; ++i) buildList.push_back("scenes/Level " + std::to_string(i) + ".scene.json");
  engine::SceneManager::SetBuildList(buildList);
  engine::SceneManager::RegisterBuilder(buildList[0], [](engine::Scene&) { engine::GameObject::Create("Boot"); });
  for (int i = 1; i <= levelScenes; ++i)
    engine::SceneManager::RegisterBuilder(buildList[static_cast<size_t>(i)], [buildLevel](engine::Scene&) { buildLevel(); });
  return buildList;
}

LevelScenes::LevelScenes(TestWorld& world, int levelScenes) : world_(world) {
  ResetGameFlags();
  pipeline = std::make_unique<LevelPipelineScriptable>();
  variables = std::make_unique<BaseTemplate::Leveling::DemoLevelingVariables>();
  variables->LevelPipeline = pipeline.get();
  // The builder captures this and reads options when a level is built, not here, so a test can
  // change them between construction and Load. The LevelScenes object must stay alive and in place
  // while levels can load; the leveling manager also gets a raw pointer to variables.
  buildList = RegisterLevelScenes(levelScenes, [this] {
    auto* leveling = engine::GameObject::Create("Leveling")->AddComponent<BaseTemplate::Leveling::DemoLevelingManager>();
    leveling->m_LevelingVariables = variables.get();
    engine::GameObject::Create("States")->AddComponent<GlobalStateManager>()->StartState = options.startState;
    engine::GameObject::Create("UI")->AddComponent<RecordingUIManager>();
    engine::GameObject::Create("Environment")->AddComponent<EnvironmentView>();
    if (options.player) engine::GameObject::Create("Player")->AddComponent<Player>();
    engine::GameObject::Create("Game")->AddComponent<CustomGameManager>()->_isBonusLevel = options.bonus;
    if (options.ads) {
      engine::GameObject* ads = engine::GameObject::Create("Ads");
      ads->AddComponent<CustomAds>();
      ads->AddComponent<BaseTemplate::Managers::DemoAdsManager>();
    }
  });
}

// Clears only the replay flag; the others keep their values until ResetGameFlags runs again, as it
// does in the next LevelScenes.
LevelScenes::~LevelScenes() {
  CustomGameManager::isReplayingLevel = false;
}

void LevelScenes::Load(int buildIndex) { engine::SceneManager::LoadScene(buildIndex); }

// Null when there is no game manager or it is not a CustomGameManager.
CustomGameManager* LevelScenes::game() const { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }
GlobalStateManager* LevelScenes::states() const { return GlobalStateManager::Instance(); }
RecordingUIManager* LevelScenes::ui() const { return engine::FindObjectOfType<RecordingUIManager>(); }
BaseTemplate::Leveling::DemoLevelingManager* LevelScenes::leveling() const {
  return BaseTemplate::Leveling::DemoLevelingManager::Instance();
}

std::vector<std::string> LevelScenes::Lines(const std::string& eventName) {
  std::vector<std::string> out;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed(eventName)) out.push_back(e.line);
  return out;
}

}  // namespace atelier::test
