/*
 * Runs a level scene from set-up to its end by reacting to game-state changes. Awake calls
 * GlobalSetUp, which finds the scene's managers, subscribes to OnGameStateChanged and lets the
 * state manager enter its start state. From then on each announced state passes through
 * HandleOnGameStateChanged, which reports it and calls the matching handler; success and failure
 * both finish in EndLevel. Currency, scores and completion marks go through SettingsKeys, while
 * the level number goes through the leveling manager. The launched level, the last ended level and
 * the start count are static, so they outlive the scene's manager.
 */
#include "game/state/GameManagerBase.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "game/state/GameManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/framework/ActiveSceneQuery.h"
#include "game/gameplay/camera/MainCamera.h"

namespace BaseTemplate::Managers {

template <class T>
const engine::TypeInfo& GameManagerBase<T>::StaticType() {
  // A function-local static: the type info is built on the first call and the same object is
  // returned afterwards.
  static const engine::TypeInfo* info = engine::detail::BuildTypeInfo<GameManagerBase>(
      "GameManagerBase", &engine::Component::StaticType(), &GameManagerBase::ReflectType_);
  return *info;
}

template <class T>
void GameManagerBase<T>::ReflectType_(engine::TypeBuilder<GameManagerBase>& b) {
  b.Field("_isBonusLevel", &GameManagerBase::_isBonusLevel)
      .Field("m_AndroidAppKey", &GameManagerBase::m_AndroidAppKey)
      .Field("m_IOSAppKey", &GameManagerBase::m_IOSAppKey)
      .Field("m_UseMainCamera", &GameManagerBase::m_UseMainCamera);
}

// ---------------------------------------------------------------- values

template <class T>
int32_t GameManagerBase<T>::Currency() {
  m_Currency = SettingsKeys::kCurrency.Get();
  return m_Currency;
}

template <class T>
void GameManagerBase<T>::SetCurrency(int32_t value) {
  SettingsKeys::kCurrency.Set(value);
  m_Currency = value;
}

template <class T>
void GameManagerBase<T>::SetScore(int32_t value) {
  if (value >= SettingsKeys::kHighscore.Get()) SettingsKeys::kHighscore.Set(value);
  m_Score = value;
}

template <class T>
int32_t GameManagerBase<T>::CurrentLevel() {
  // Without a leveling manager the level reads as 0, so callers need no null check of their own.
  Leveling::ILevelingManager* leveling = LevelingManager.get();
  return leveling ? leveling->GetLevel() : 0;
}

template <class T>
void GameManagerBase<T>::SetCurrentLevel(int32_t value) {
  if (Leveling::ILevelingManager* leveling = LevelingManager.get()) leveling->SaveLevel(value);
  else engine::Log::Error("GameManager: no leveling manager in the scene, level " + std::to_string(value) + " not saved");
}

template <class T>
bool GameManagerBase<T>::IsLevelCompleted(int32_t p_level) const {
  return SettingsKeys::kLevelCompleted.Get(p_level) == 1;
}

template <class T>
void GameManagerBase<T>::SetLevelCompleted(int32_t p_level) {
  SettingsKeys::kLevelCompleted.Set(p_level, 1);
}

template <class T>
int32_t GameManagerBase<T>::GetLevelScore(int32_t p_level) const {
  return SettingsKeys::kLevelScore.Get(p_level);
}

template <class T>
void GameManagerBase<T>::SetLevelScore(int32_t p_level, int32_t p_score) {
  SettingsKeys::kLevelScore.Set(p_level, p_score);
}

// ---------------------------------------------------------------- life of a level

template <class T>
void GameManagerBase<T>::Awake() {
  if (SettingsKeys::kFirstLaunch.Get() == 0) SettingsKeys::kFirstLaunch.Set(1);
  // Started before GlobalSetUp, because entering the start state there can already send a
  // secondary event.
  engine::Analytics::Secondary().Start(m_AndroidAppKey, true);
  GlobalSetUp();
  if (m_UseMainCamera)
    if (MainCamera* camera = MainCamera::Instance()) camera->Init();
  engine::Log::Info("Level " + std::to_string(CurrentLevel()) + " Ready");
  // Set before the event is raised, so a listener that checks the flag already finds it true.
  IsLevelSetup = true;
  OnLevelReady.Invoke();
}

template <class T>
void GameManagerBase<T>::GlobalSetUp() {
  // The leveling and UI managers must be in place before the state manager's Init at the end of
  // this sequence: a state announced there reads CurrentLevel and changes the view.
  LevelingManager = Utils::FindInActiveScene<Leveling::ILevelingManager>();
  if (Leveling::ILevelingManager* leveling = LevelingManager.get()) leveling->Init();
  UIManager = Utils::FindInActiveScene<IUIManager>();
  if (IUIManager* ui = UIManager.get()) ui->Init();
  m_GSManager = GlobalStateManager::Instance();
  // The event is static while this object belongs to a scene. Removing first keeps a repeated
  // set-up from leaving two handlers for the same owner.
  GlobalStateManager::OnGameStateChanged.Remove(this);
  GlobalStateManager::OnGameStateChanged.Add(this, [this](GameState state) { HandleOnGameStateChanged(state); });
  // Must follow the subscription, since Init announces the start state synchronously. With
  // StartState left at MAIN_MENU nothing is announced, because that is already the current state.
  if (GlobalStateManager* states = m_GSManager.get()) states->Init();
  SetCurrency(Currency());
  // The shown amount starts equal to the stored one, so there is no difference to animate when the
  // level opens.
  SetDisplayedCurrency(Currency());
}

template <class T>
void GameManagerBase<T>::HandleOnGameStateChanged(GameState _GameState) {
  // Taken before the switch because HandleSuccess can advance the level. Playing level 4 gives n =
  // 5 and "Level_5", and every report of this change uses that number even once CurrentLevel has
  // become 5.
  const int32_t n = CurrentLevel() + 1;
  const std::string levelName = "Level_" + std::to_string(n);
  const engine::AnalyticsProperties properties{{"Level_Number", n}};
  switch (_GameState) {
    case GameState::MAIN_MENU:
      HandleMainMenu();
      break;
    case GameState::GAME:
      engine::Analytics::Primary().Progression(engine::ProgressionStatus::Start, _eventWorldString, levelName);
      engine::PublisherSdk::LevelStarted(n, [] {});
      StartLevel();
      engine::Analytics::Secondary().Event("Level_Start", properties);
      break;
    case GameState::SUCCESS:
      // The reports go out before HandleSuccess, so they describe the level just played.
      engine::Analytics::Primary().Progression(engine::ProgressionStatus::Complete, _eventWorldString, levelName);
      engine::PublisherSdk::LevelCompleted(n);
      engine::Analytics::Secondary().Event("Level_Passed", properties);
      HandleSuccess();
      break;
    case GameState::FAILURE:
      engine::Analytics::Primary().Progression(engine::ProgressionStatus::Fail, _eventWorldString, levelName);
      engine::PublisherSdk::LevelFailed(n);
      engine::Analytics::Secondary().Event("Level_Failed", properties);
      HandleFailure();
      break;
    default:
      engine::Log::Warning("Game State not found");
      break;
  }
}

template <class T>
void GameManagerBase<T>::StartLevel() {
  ++_gameAdsCount;
  if (IUIManager* ui = UIManager.get()) ui->ChangeView(GameState::GAME, false, false);
  engine::Log::Info("Level Started");
}

template <class T>
void GameManagerBase<T>::HandleSuccess() {
  // GameManager::HandleSuccess has already advanced the level when this runs. After playing level
  // 4, CurrentLevel is 5 and 5 - 1 = 4 is marked; with launched level 2, 2 is marked. EndLevel has
  // to come last, as it resets the launched level to -1.
  if (IUIManager* ui = UIManager.get()) ui->ChangeView(GameState::SUCCESS, false, false);
  // After a normal success CurrentLevel is already the next level: mark the one just played.
  SetLevelCompleted(LaunchedLevel() == -1 ? CurrentLevel() - 1 : LaunchedLevel());
  EndLevel("Success");
}

template <class T>
void GameManagerBase<T>::HandleFailure() {
  if (IUIManager* ui = UIManager.get()) ui->ChangeView(GameState::FAILURE, false, false);
  EndLevel("Failure");
}

template <class T>
void GameManagerBase<T>::EndLevel(const std::string& _Debug) {
  // On a normal success this is the level after the one played (5 after playing 4); on a failure
  // the level has not moved, so it is the failed one.
  SetLevelEnded(CurrentLevel());
  // A failed level is not completed: only the success marks it (HandleSuccess).
  // Used: the next level is the progress again.
  SetLaunchedLevel(-1);
  if (!_Debug.empty()) engine::Log::Info("Level Ended : " + _Debug);
}

template <class T>
void GameManagerBase<T>::OnDestroy() {
  // The static event outlives this object and its handler captures this, so the handler must be
  // gone before destruction ends.
  GlobalStateManager::OnGameStateChanged.Remove(this);
}

template <class T>
void GameManagerBase<T>::ReloadScene(bool async) {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (!active) return;
  if (async) engine::SceneManager::LoadSceneAsync(active->buildIndex());
  else engine::SceneManager::LoadScene(active->buildIndex());
}

template <class T>
void GameManagerBase<T>::OnApplicationQuit() {
  engine::Analytics::Secondary().Event("App_Close_Level", {{"Level_Number", CurrentLevel() + 1}});
}

// The member bodies exist only in this source file, so they are instantiated here for GameManager;
// its header declares the instantiation extern. This must stay below all the definitions and needs
// the complete GameManager type.
template class GameManagerBase<GameManager>;

}  // namespace BaseTemplate::Managers
