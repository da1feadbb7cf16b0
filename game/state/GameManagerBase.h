#pragma once
// The game manager's framework layer: reacts to every game-state change (views, analytics,
// publisher notifications, level counter), keeps the soft currency, score and reward, and does the
// level bookkeeping (completed levels, level scores). Generic over the concrete manager T, whose
// singleton it is; the game uses T = GameManager (instantiated in GameManagerBase.cpp).
//
// Creation set-up (Awake) of a level scene, in order: first-launch mark, secondary analytics start,
// GlobalSetUp (leveling manager, UI manager, state manager, currency), "Level n Ready", then
// IsLevelSetup and OnLevelReady.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/state/GameState.h"
#include "game/state/GlobalStateManager.h"
#include "game/leveling/ILevelingManager.h"
#include "game/views/IUIManager.h"
#include "game/framework/MonoSingleton.h"

namespace BaseTemplate::Managers {

template <class T>
class GameManagerBase : public Behaviours::MonoSingleton<T> {
  ATELIER_OBJECT(GameManagerBase, engine::Component)
 public:
  using GameState = Utils::GameState;

  // The stored soft currency, read from the store on every access. No range check: callers make
  // sure the player can pay before spending.
  int32_t Currency();
  void SetCurrency(int32_t value);
  // What the currency widgets show; they move it towards Currency when they animate.
  int32_t DisplayedCurrency() const { return m_DisplayedCurrency; }
  void SetDisplayedCurrency(int32_t value) { m_DisplayedCurrency = value; }
  // The reward the generic success and failure screens count up.
  int32_t Reward() const { return m_Reward; }
  void SetReward(int32_t value) { m_Reward = value; }
  // CurrentLevel when the last level ended. Process-wide: the gallery, in a scene of its own,
  // reads what the level scene before it wrote.
  static int32_t LevelEnded() { return m_LevelEnded; }
  static void SetLevelEnded(int32_t value) { m_LevelEnded = value; }
  bool IsBonusLevel() const { return _isBonusLevel; }
  int32_t Score() const { return m_Score; }
  // A score at or above the stored "Highscore" becomes the new high score.
  void SetScore(int32_t value);
  // A level chosen outside the normal progression (the gallery); -1 = none. Process-wide, so it
  // survives the load of the level's scene; the end of that level uses it and clears it.
  static int32_t LaunchedLevel() { return m_LaunchedLevel; }
  static void SetLaunchedLevel(int32_t value) { m_LaunchedLevel = value; }
  // Levels started since the process began.
  static int32_t GameAdsCount() { return _gameAdsCount; }

  // 0-based; shown and reported + 1. Reads and saves through the leveling manager.
  int32_t CurrentLevel();
  void SetCurrentLevel(int32_t value);

  bool IsLevelCompleted(int32_t p_level) const;
  void SetLevelCompleted(int32_t p_level);
  int32_t GetLevelScore(int32_t p_level) const;
  void SetLevelScore(int32_t p_level, int32_t p_score);

  // The creation set-up.
  void Awake() override;
  virtual void GlobalSetUp();
  virtual void HandleMainMenu() {}
  virtual void StartLevel();
  virtual void EndLevel(const std::string& _Debug);
  virtual void HandleSuccess();
  virtual void HandleFailure();
  virtual void HandleOnGameStateChanged(GameState _GameState);
  // The destruction clean-up: no more state reactions.
  void OnDestroy() override;
  // Reloads the active scene by its build index.
  virtual void ReloadScene(bool async);

  void OnApplicationQuit() override;

  GlobalStateManager* GSManager() const { return m_GSManager.get(); }

  // Raised at the end of the creation set-up (the main menu writes its level label).
  engine::Event<> OnLevelReady;

  engine::Ref<Leveling::ILevelingManager> LevelingManager;
  engine::Ref<IUIManager> UIManager;
  // True once the set-up is complete; the play button is ignored before.
  bool IsLevelSetup = false;

  // Designer fields.
  bool _isBonusLevel = false;
  // Application keys of the secondary analytics service; only the Android one is used.
  std::string m_AndroidAppKey;
  std::string m_IOSAppKey;
  // The scene uses the camera rig: its main camera is set up with the level.
  bool m_UseMainCamera = true;

 protected:
  int32_t m_Currency = 0;
  int32_t m_DisplayedCurrency = 0;
  int32_t m_Score = 0;
  int32_t m_Reward = 0;
  static inline int32_t m_LevelEnded = -1;
  static inline int32_t _gameAdsCount = 0;
  engine::Ref<GlobalStateManager> m_GSManager;
  // The "world" of analytics progression events.
  std::string _eventWorldString = "world1";
  static inline int32_t m_LaunchedLevel = -1;
};

}  // namespace BaseTemplate::Managers
