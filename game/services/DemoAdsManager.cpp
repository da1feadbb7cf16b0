/*
 * Brackets the base manager's rewarded video with isPlayingAd: the flag takes the base's answer on
 * showing and drops before the base's GetReward runs.
 */
#include "game/services/DemoAdsManager.h"

#include "engine/core/Reflection.h"

namespace BaseTemplate::Managers {

ATELIER_REFLECT(DemoAdsManager) {}

bool DemoAdsManager::ShowRV(RVCallback callback, const std::string& source) {
  const bool shown = AdsManagerBase::ShowRV(std::move(callback), source);
  isPlayingAd = shown;
  return shown;
}

void DemoAdsManager::GetReward() {
  isPlayingAd = false;
  AdsManagerBase::GetReward();
}

}  // namespace BaseTemplate::Managers
