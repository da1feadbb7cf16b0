#pragma once
// The developer option "RewardedVideo": stands in for the currency panel's "+" button. Once a
// level scene is set up and a rewarded video is available (waiting at most kWaitSeconds of game
// time for one), it asks the game manager for the currency panel's video and, as the panel does,
// grants the extra money when that video pays. Every outcome is logged ("Developer rewarded video:
// …"). Lives among the objects that survive scene loads until its one request is over.
#include <string>

#include "engine/core/Component.h"

class DeveloperRewardedVideo : public engine::Component {
  ATELIER_OBJECT(DeveloperRewardedVideo, engine::Component)
 public:
  static constexpr float kWaitSeconds = 5.0f;

  // Makes one among the surviving objects.
  static void Request();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Finish(const std::string& outcome);
  bool _asked = false;
  bool _done = false;
  float _waited = 0;
};
