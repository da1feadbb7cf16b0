#pragma once
// The template's ad manager: the framework ad manager that also says, through isPlayingAd,
// whether its rewarded video is playing (from the request to its result).
#include "game/services/AdsManagerBase.h"

namespace BaseTemplate::Managers {

class DemoAdsManager : public AdsManagerBase {
  ATELIER_OBJECT(DemoAdsManager, AdsManagerBase)
 public:
  bool ShowRV(RVCallback callback, const std::string& source) override;
  void GetReward() override;
};

}  // namespace BaseTemplate::Managers
