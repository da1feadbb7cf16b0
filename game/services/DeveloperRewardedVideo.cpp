/*
 * Waits in Update for a level that is set up, asks the game manager for one video, then leaves the
 * ending to CustomAds' notifications. _asked is true while the request is out and _done once it is
 * over; every outcome passes through Finish, which logs it and destroys the object.
 */
#include "game/services/DeveloperRewardedVideo.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/AdMediation.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(DeveloperRewardedVideo) {}

using RVType = CustomAds::RVType;

void DeveloperRewardedVideo::Request() {
  engine::GameObject* go = engine::GameObject::CreateInScene(
      "DeveloperRewardedVideo", engine::Engine::Current().dontDestroyOnLoadScene());
  go->AddComponent<DeveloperRewardedVideo>();
}

void DeveloperRewardedVideo::OnEnable() {
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) {
    // The notification reaches all listeners, so other types, and a reward that comes before this
    // request, are ignored.
    if (!_asked || type != RVType::PLUS_EXTRA_MONEY) return;
    if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->GiveExtraMoney();
    Finish("paid, +" + std::to_string(CustomGameManager::kExtraMoneyAmount) + " coins");
  });
  CustomAds::OnRewardCanceled.Add(this, [this](RVType type) {
    if (_asked && type == RVType::PLUS_EXTRA_MONEY) Finish("not paid");
  });
}

void DeveloperRewardedVideo::OnDisable() {
  CustomAds::OnRewardValidated.Remove(this);
  CustomAds::OnRewardCanceled.Remove(this);
}

void DeveloperRewardedVideo::Update() {
  if (_asked || _done) return;
  auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  // Returns before the count below, so time spent without a ready level does not use up
  // kWaitSeconds.
  if (!game || !game->IsLevelSetup || !CustomAds::Instance()) return;
  _waited += engine::Time::deltaTime();
  // Once the wait is used up the request is made anyway, and its refusal gives the "no video
  // available" outcome.
  if (!engine::AdMediation::IsRewardedVideoAvailable() && _waited < kWaitSeconds) return;
  if (!game->AskExtraMoneyFromCurrency()) {
    Finish("no video available");
    return;
  }
  _asked = true;
  engine::Log::Info("Developer rewarded video: shown");
}

void DeveloperRewardedVideo::Finish(const std::string& outcome) {
  engine::Log::Info("Developer rewarded video: " + outcome);
  _asked = false;
  // Keeps Update from asking again should it still run before the object is gone.
  _done = true;
  engine::Object::Destroy(gameObject());
}
