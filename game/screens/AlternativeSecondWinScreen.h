#pragma once
// The bonus-level offer: a panel that stands in for the success screen's second panel and offers
// a bonus level for a rewarded video of the framework ad manager ("WinScreenBonusLevel"). When the
// video pays, the bonus scene due at this level (the level pipeline's bonus scenes, every
// BonusSceneOccurenceStep levels) is marked played and loaded.
//
// It offers itself at start to the success screen above it whenever the level pipeline has bonus
// scenes; the success screen shows it instead of its own second panel only at a bonus occurrence
// (IsOfferedAt), and keeps its own second panel at every other level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class LevelPipelineScriptable;

class AlternativeSecondWinScreen : public engine::Component {
  ATELIER_OBJECT(AlternativeSecondWinScreen, engine::Component)
 public:
  static constexpr float kFadeIn = 0.35f;
  static constexpr const char* kSource = "WinScreenBonusLevel";

  // The bonus scene due at `level` (CurrentLevel - "bonus_offset"): the pipeline's pick for the
  // index (level - 1) / step, moved on by half the list when this is a bonus occurrence and every
  // bonus scene has been played.
  static std::string BonusScenePathFor(const LevelPipelineScriptable& pipeline, int level);
  // Whether the offer is due after a success at `level` (CurrentLevel - "bonus_offset", after the
  // level increment): every BonusSceneOccurenceStep levels, never from a bonus level itself.
  static bool IsOfferedAt(const LevelPipelineScriptable& pipeline, int level, bool bonusLevel);
  // The same for the running level.
  bool IsOfferedNow() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void Show();
  virtual void PlayRVButtonCallback();
  virtual void RVCallback(bool success);

  bool done() const { return _done; }

  // Designer fields.
  engine::Ref<engine::Button> PlayRVButton;
  engine::Ref<engine::CanvasGroup> _group;  // the panel's own when unset
  float _fadeDuration = 0.35f;  // not read: the fade takes kFadeIn

 private:
  engine::CanvasGroup* Group();
  bool _done = false;
  bool _listening = false;
};
