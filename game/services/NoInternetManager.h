#pragma once
// The connectivity watcher: kept across scene loads, it asks a web address every
// _timeForEachRequest seconds and, once the device has been offline for _timeAfterShowingPopup
// seconds, shows a no-connection popup that covers the screen and raises the no-connection
// channel (the level's Player ignores touches meanwhile). The first answer hides the popup again.
//
// The address is a setting: the publisher SDK's remote value "ConnectivityUrl" (remote.json or
// --remote ConnectivityUrl=http://…); without one no check is made. One request at a time: a
// period that ends while a request is out starts none, and each request gives up after one period.
// Switching the feature off (SetFeatureEnabled(false)) hides a popup that shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/BoolEventSO.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class NoInternetManager : public engine::Component {
  ATELIER_OBJECT(NoInternetManager, engine::Component)
 public:
  static constexpr const char* kAddressRemoteKey = "ConnectivityUrl";

  void Awake() override;
  void Start() override;
  void Update() override;

  // The address asked ("" when the remote value is not set).
  static std::string Address();
  void SetFeatureEnabled(bool enabled);
  bool featureEnabled() const { return _featureEnabled; }
  bool disconnected() const { return _disconected; }
  bool popupShown() const { return _shownPopup; }
  bool requestInFlight() const { return _requesting; }

  // ---- [designer fields]
  float _timeForEachRequest = 2.0f;     // seconds between checks (and each check's time-out)
  float _timeAfterShowingPopup = 3.0f;  // seconds offline before the popup shows
  engine::Ref<engine::GameObject> _popup;
  engine::Ref<engine::RectTransform> _loadingSprite;
  float _speedRotation = 180.0f;  // degrees per second of the spinner
  engine::Ref<BoolEventSO> _noConnectionEvent;

 private:
  void Check();
  void Answered(bool ok);
  void ShowPopup(bool shown);

  float _timeToCHeckInternet = 0;
  bool _disconected = false;
  bool _shownPopup = false;
  float _timeDisconnected = 0;
  bool _featureEnabled = true;
  float _angle = 360;
  float _time = 2;  // kept for the designers; not read
  bool _requesting = false;
  bool _warnedNoAddress = false;
};
