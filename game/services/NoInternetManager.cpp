/*
 * Polls a web address and turns the answers into a popup and an event on the no-connection
 * channel. Update runs two clocks: one starts the checks, the other counts the time since an
 * answer first failed. Answered only records a failure, leaving the popup to Update, but undoes
 * everything itself on success.
 */
#include "game/services/NoInternetManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/RectTransform.h"

ATELIER_REFLECT(NoInternetManager) {
  b.Field("_timeForEachRequest", &NoInternetManager::_timeForEachRequest)
      .Field("_timeAfterShowingPopup", &NoInternetManager::_timeAfterShowingPopup)
      .Field("_popup", &NoInternetManager::_popup)
      .Field("_loadingSprite", &NoInternetManager::_loadingSprite)
      .Field("_speedRotation", &NoInternetManager::_speedRotation)
      .Field("_noConnectionEvent", &NoInternetManager::_noConnectionEvent)
      .Field("_featureEnabled", &NoInternetManager::_featureEnabled)
      .Field("_time", &NoInternetManager::_time);
}

std::string NoInternetManager::Address() { return engine::PublisherSdk::GetRemoteString(kAddressRemoteKey, ""); }

void NoInternetManager::Awake() {
  // The boot scene entered again (the developer panel) brings a second one: the kept one stays.
  for (NoInternetManager* other : engine::FindObjectsOfType<NoInternetManager>(true))
    if (other != this) {
      // Makes this copy's Update return early should it still run before the destruction takes
      // effect.
      _featureEnabled = false;
      engine::Object::Destroy(gameObject());
      return;
    }
  engine::DontDestroyOnLoad(gameObject());
  ShowPopup(false);
}

void NoInternetManager::Start() { Check(); }

void NoInternetManager::Check() {
  if (_requesting) return;
  const std::string address = Address();
  if (address.empty()) {
    // Check comes back every period, so the missing address is logged only the first time.
    if (!_warnedNoAddress)
      engine::Log::Info(std::string("NoInternetManager: no address to check (remote value \"") + kAddressRemoteKey +
                        "\"); the connection is not watched");
    _warnedNoAddress = true;
    return;
  }
  _requesting = true;
  // The answer can arrive after this component is destroyed; the reference then gives null and the
  // answer is dropped, where a captured this would dangle.
  engine::Ref<NoInternetManager> self(this);
  engine::WebRequest::Get(address, _timeForEachRequest, [self](const engine::WebResponse& r) {
    if (NoInternetManager* m = self.get()) m->Answered(r.ok);
  });
}

void NoInternetManager::Answered(bool ok) {
  _requesting = false;
  if (!ok) {
    // Repeated failures do not restart the offline count; only a success or hiding the popup does.
    _disconected = true;
    return;
  }
  // Read before the reset below, since the log line needs the old value.
  const bool wasBlocking = _shownPopup;
  ShowPopup(false);
  _disconected = false;
  _shownPopup = false;
  _timeDisconnected = 0;
  // Raised on every successful answer, not just after a popup, so listeners must accept repeated
  // false values.
  if (BoolEventSO* channel = _noConnectionEvent.get()) channel->RaiseEvent(false);
  if (wasBlocking) engine::Log::Info("NoInternetManager: connection back, popup hidden");
}

void NoInternetManager::SetFeatureEnabled(bool enabled) {
  _featureEnabled = enabled;
  // _disconected is left as it is: switched on again while offline, the feature counts the full
  // delay anew before the popup returns.
  if (enabled || !_shownPopup) return;
  ShowPopup(false);
  _shownPopup = false;
  _timeDisconnected = 0;
  if (BoolEventSO* channel = _noConnectionEvent.get()) channel->RaiseEvent(false);
}

void NoInternetManager::ShowPopup(bool shown) {
  if (engine::GameObject* popup = _popup.get()) popup->SetActive(shown);
}

void NoInternetManager::Update() {
  if (!_featureEnabled) {
    // Switched off from outside (a designer field, a developer option) while the popup shows.
    if (_shownPopup) SetFeatureEnabled(false);
    return;
  }
  const float dt = engine::Time::deltaTime();
  _timeToCHeckInternet += dt;
  if (_timeToCHeckInternet >= _timeForEachRequest) {
    Check();
    // The period restarts even when Check skipped because a request was still out, so the next try
    // comes a full period later.
    _timeToCHeckInternet = 0;
  }
  if (_disconected && !_shownPopup) {
    _timeDisconnected += dt;
    // Counted from the failed answer, not from the loss itself: with the defaults, a check that
    // times out after 2 s brings the popup a little over 3 s later.
    if (_timeDisconnected > _timeAfterShowingPopup) {
      ShowPopup(true);
      _shownPopup = true;
      _timeDisconnected = 0;
      if (BoolEventSO* channel = _noConnectionEvent.get()) channel->RaiseEvent(true);
      engine::Log::Info("NoInternetManager: no connection, popup shown");
    }
  }
  _angle += dt * _speedRotation;
  // One subtraction is enough while a frame turns less than 360 degrees. At 180 degrees per second
  // and 60 frames per second, the first step goes from 360 to 363 and wraps to 3.
  if (_angle >= 360) _angle -= 360;
  if (engine::RectTransform* spinner = _loadingSprite.get())
    spinner->SetLocalEulerAngles(engine::Vector3(0, 0, _angle));
}
