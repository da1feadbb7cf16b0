/*
 * Fills one unlockable object per success screen and gives it to the player once a video takes it
 * past full. Setup picks the object, adds the level's share to its stored ratio and shows it;
 * RV_ButtonClicked asks for a video, and GetReward_RVSeen adds the larger share and unlocks when
 * complete. The ratios live in SettingsKeys, while _shownItemIndex links the steps: it is -1 when
 * nothing is shown, and the video methods then return at once. Continue passes control to
 * SuccessView.
 */
#include "game/screens/WinScreenUnlock.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/economy/InventoryManager.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/AdsManagerBase.h"
#include "game/views/CustomizableSuccesView.h"

ATELIER_REFLECT(WinScreenUnlock) {
  b.Field("fillIncrementPerLevel", &WinScreenUnlock::fillIncrementPerLevel)
      .Field("fillIncrementPerRV", &WinScreenUnlock::fillIncrementPerRV)
      .Field("jauge_fill", &WinScreenUnlock::jauge_fill)
      .Field("thumbnail_fill", &WinScreenUnlock::thumbnail_fill)
      .Field("thumbnail_bg", &WinScreenUnlock::thumbnail_bg)
      .Field("jaugeText", &WinScreenUnlock::jaugeText)
      .Field("buttonText", &WinScreenUnlock::buttonText)
      .Field("EnjoyThisSkinLabel", &WinScreenUnlock::EnjoyThisSkinLabel)
      .Field("rvGroup", &WinScreenUnlock::rvGroup)
      .Field("continueGroup", &WinScreenUnlock::continueGroup)
      .Field("fx", &WinScreenUnlock::fx)
      .Method("Setup", &WinScreenUnlock::Setup)
      .Method("RV_ButtonClicked", &WinScreenUnlock::RV_ButtonClicked)
      .Method("Continue", &WinScreenUnlock::Continue);
}

using BaseTemplate::Behaviours::SetActive;

namespace {

// Points into the inventory's own list, so callers must not keep it; null without an
// InventoryManager.
const std::vector<engine::Ref<ItemObject>>* UnlockableObjects() {
  InventoryManager* inventory = InventoryManager::Instance();
  return inventory ? &inventory->winscreenUnlockableObjects : nullptr;
}

void SetUnlockLabel(const engine::Ref<engine::TextLabel>& label, std::string text) {
  if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

}  // namespace

// The cast cuts and does not round: 0.996 reads 99%, so the gauge does not claim 100% early.
std::string WinScreenUnlock::Percent(float ratio) {
  // Ratios are sums of float tenths: 0.7 may read 0.69999; the percentage is the one meant.
  return std::to_string(static_cast<int>(ratio * 100.0f + 1e-3f)) + "%";
}

int WinScreenUnlock::GetNextObjectIndex() const {
  const auto* objects = UnlockableObjects();
  if (!objects) return -1;
  const int count = static_cast<int>(objects->size());
  // Stopping at count - 1 leaves out the last object, so a list of one or none gives -1. A
  // negative stored index starts at 0.
  for (int i = std::max(0, SettingsKeys::kCurrentWinscreenObject.Get()); i < count - 1; ++i) {
    const ItemObject* item = (*objects)[static_cast<size_t>(i)].get();
    if (!item || InventoryManager::ItemIsUnlocked(item)) continue;
    // A stored 1.0 is still offered, while 1.1 is passed over even if the object was never
    // unlocked.
    if (SettingsKeys::kWinscreenObjectRatio.Get(i) <= kCompleteRatio) return i;
  }
  return -1;
}

void WinScreenUnlock::FillTo(float from, float to, float seconds) {
  for (const engine::Ref<engine::Image>* fill : {&jauge_fill, &thumbnail_fill}) {
    engine::Image* image = fill->get();
    if (!image) continue;
    image->SetFillAmount(from);
    // The stored ratio may pass 1 (0.9 + 0.2 = 1.1), but the picture stops at full.
    engine::Tween::Fill(image, std::min(to, 1.0f), seconds);
  }
}

void WinScreenUnlock::Setup() {
  SetActive(fx, false);
  SetActive(rvGroup, true);
  SetActive(continueGroup, false);
  SetActive(EnjoyThisSkinLabel, false);
  _tasting = false;
  int index = GetNextObjectIndex();
  // Has to come before the read below: in this mode no tried-on object may replace the regular
  // one.
  if (SettingsKeys::kCannonMode.Get() > 0) SettingsKeys::kTastingSkin.Set(-1);
  const int tasting = SettingsKeys::kTastingSkin.Get();
  const auto* objects = UnlockableObjects();
  // A tried-on object takes precedence over the search result, even over -1. Its index is checked
  // against the list size only, so it may be one the search would skip.
  if (tasting >= 0 && objects && tasting < static_cast<int>(objects->size())) {
    index = tasting;
    SetActive(EnjoyThisSkinLabel, true);
  }
  _shownItemIndex = index;
  _shownItem.Reset(index >= 0 && objects ? (*objects)[static_cast<size_t>(index)].get() : nullptr);
  // Covers both an index of -1 and an empty list entry. Resetting the index disables the video
  // button's path.
  if (!_shownItem) {
    _shownItemIndex = -1;
    // Nothing to fill: the success screen goes on (after its press gate).
    if (gameObject()->activeInHierarchy()) StartRoutine(ContinueAfterGate());
    return;
  }
  // Percent to ratio: a stored 0.3 plus 10 / 100 gives 0.4. Every call adds and stores a share, so
  // Setup must run just once per level.
  const float ratio = SettingsKeys::kWinscreenObjectRatio.Get(index) + static_cast<float>(fillIncrementPerLevel) / 100.0f;
  SettingsKeys::kWinscreenObjectRatio.Set(index, ratio);
  _currentUnlockRatio = ratio;
  for (const engine::Ref<engine::Image>* picture : {&thumbnail_fill, &thumbnail_bg})
    if (engine::Image* image = picture->get()) image->SetSprite(_shownItem->thumbnail.get());
  if (ratio < 1.0f) {
    FillTo(0, ratio, kFillSeconds);
    SetUnlockLabel(jaugeText, Percent(ratio));
    SetUnlockLabel(buttonText, "+ " + std::to_string(fillIncrementPerRV) + "%");
  } else {
    FillTo(0, 1, kFillSeconds);
    SetUnlockLabel(jaugeText, "100%");
    SetUnlockLabel(buttonText, "Unlock");
    if (tasting >= 0) {
      // Set only at a full gauge; a tried-on object below 100% is still treated as ordinary
      // progress by RV_ButtonClicked.
      _tasting = true;
      SetUnlockLabel(buttonText, "Keep it");
    }
  }
}

engine::Routine WinScreenUnlock::ContinueAfterGate() {
  // Continue takes the same route as a press on the continue button, so the gate is waited out
  // first.
  co_await engine::RealSeconds(BaseTemplate::UI::CustomizableSuccesView::kContinueGate);
  Continue();
}

void WinScreenUnlock::RV_ButtonClicked() {
  if (!gameObject()->activeInHierarchy() || _shownItemIndex < 0) return;
  const float stored = SettingsKeys::kWinscreenObjectRatio.Get(_shownItemIndex);
  // The tried-on case wins over the others. Otherwise a stored 0.9 + 0.2 reaches 1 and reports
  // kSourceUnlock, while 0.5 + 0.2 reports kSourceProgression.
  const char* source = _tasting                                                                    ? kSourceTasted
                       : stored + static_cast<float>(fillIncrementPerRV) / 100.0f >= 1.0f ? kSourceUnlock
                                                                                                   : kSourceProgression;
  auto* ads = BaseTemplate::Managers::AdsManagerBase::Instance();
  if (!ads) {
    engine::Log::Error("WinScreenUnlock: no framework ad manager in the scene (the Ads object of the level spine)");
    return;
  }
  engine::Ref<WinScreenUnlock> self(this);
  // Nothing is granted before the callback reports success, and the Ref covers a panel destroyed
  // while the video runs.
  ads->ShowRV([self](bool success) {
    if (success && self) self->GetReward_RVSeen();
  }, source);
}

void WinScreenUnlock::GetReward_RVSeen() {
  if (_shownItemIndex < 0) return;
  // Swapping the groups first leaves one paid video per showing, whether or not the object is
  // completed.
  SetActive(rvGroup, false);
  SetActive(continueGroup, true);
  const float before = SettingsKeys::kWinscreenObjectRatio.Get(_shownItemIndex);
  const float ratio = before + static_cast<float>(fillIncrementPerRV) / 100.0f;
  SettingsKeys::kWinscreenObjectRatio.Set(_shownItemIndex, ratio);
  _currentUnlockRatio = ratio;
  FillTo(before, ratio, kVideoFillSeconds);
  // 0.5 + 0.2 stops here and shows 70%; 0.9 + 0.2 = 1.1 goes on to the unlock.
  if (ratio <= kShownCompleteRatio) {
    SetUnlockLabel(jaugeText, Percent(ratio));
    return;
  }
  SetUnlockLabel(jaugeText, "100%");
  if (const ItemObject* item = _shownItem.get()) {
    InventoryManager::UnlockItem(item);
    if (InventoryManager* inventory = InventoryManager::Instance()) inventory->ApplyItem(item);
  }
  // The next search starts just past this object.
  SettingsKeys::kCurrentWinscreenObject.Set(_shownItemIndex + 1);
  SetActive(fx, true);
  // Ends the try-on, so the next Setup does not bring the object up again.
  SettingsKeys::kTastingSkin.Set(-1);
}

void WinScreenUnlock::Continue() {
  if (BaseTemplate::UI::SuccessView* view = BaseTemplate::UI::SuccessView::Instance()) view->OnContinueButton();
}
