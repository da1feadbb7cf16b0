#pragma once
// The progressive unlock on the success screen's second panel: one win-screen object at a time
// (InventoryManager::winscreenUnlockableObjects) fills up by fillIncrementPerLevel percent every
// level and by fillIncrementPerRV percent for a rewarded video of the framework ad manager; past
// 100 % the object is the player's and goes on the preview character. Progress is stored per
// object ("WinscreenObjectRatio_" + index, 1 = complete) with the first object not yet done
// ("CurrentWinscreenObject"); an object being tried on ("tasting_skin") is offered again to keep.
// The last object of the list is never offered. Continue goes on through the success screen.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/ItemObject.h"

class WinScreenUnlock : public engine::Component {
  ATELIER_OBJECT(WinScreenUnlock, engine::Component)
 public:
  static constexpr float kCompleteRatio = 1.00001f;  // a stored ratio up to this is still offered
  static constexpr float kShownCompleteRatio = 1.0001f;  // a new ratio up to this shows its percentage
  static constexpr float kFillSeconds = 0.8f;
  static constexpr float kVideoFillSeconds = 0.7f;
  static constexpr const char* kSourceTasted = "WinScreenTastedUnlockReward";
  static constexpr const char* kSourceUnlock = "WinScreenUnlockReward";
  static constexpr const char* kSourceProgression = "WinScreenUnlockRewardProgression";

  // The first object from the stored current one on that is not owned and not complete; -1 when
  // there is none (the last object of the list is never offered).
  int GetNextObjectIndex() const;
  // The panel comes up: the level's increment, the thumbnails and the gauge.
  void Setup();
  // The video button: +fillIncrementPerRV percent when the video pays.
  void RV_ButtonClicked();
  void Continue();
  // The video paid: the increment, and the object unlocked and worn when it is complete.
  void GetReward_RVSeen();

  const ItemObject* shownItem() const { return _shownItem.get(); }
  int shownItemIndex() const { return _shownItemIndex; }
  float currentUnlockRatio() const { return _currentUnlockRatio; }
  bool tasting() const { return _tasting; }

  // Designer fields.
  int32_t fillIncrementPerLevel = 10;  // percent
  int32_t fillIncrementPerRV = 20;     // percent
  engine::Ref<engine::Image> jauge_fill;
  engine::Ref<engine::Image> thumbnail_fill;
  engine::Ref<engine::Image> thumbnail_bg;
  engine::Ref<engine::TextLabel> jaugeText;
  engine::Ref<engine::TextLabel> buttonText;
  engine::Ref<engine::TextLabel> EnjoyThisSkinLabel;
  engine::Ref<engine::GameObject> rvGroup;
  engine::Ref<engine::GameObject> continueGroup;
  engine::Ref<engine::GameObject> fx;

 private:
  void FillTo(float from, float to, float seconds);
  engine::Routine ContinueAfterGate();
  static std::string Percent(float ratio);

  engine::Ref<ItemObject> _shownItem;
  int32_t _shownItemIndex = -1;
  float _currentUnlockRatio = 0;
  bool _tasting = false;
};
