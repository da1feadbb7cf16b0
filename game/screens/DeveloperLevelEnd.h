#pragma once
// The developer options "WinLevel" and "FailLevel": they end the level of the running game. Once
// a level scene is set up, the level is started (GAME, as the play button does); it ends as soon as
// it has been played to its end pose, or when nobody has touched the screen for kIdleSeconds of
// play after the intro: won as after the shutter (the success screen's EndLevel, then SUCCESS
// 0.1 s later), or failed (FAILURE, which brings the failure screen). Each outcome is logged
// ("Developer level end: …"). Lives among the objects that survive scene loads until its one level
// has ended.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class DeveloperLevelEnd : public engine::Component {
  ATELIER_OBJECT(DeveloperLevelEnd, engine::Component)
 public:
  enum class Outcome { Success, Failure };
  static constexpr float kEndScreenshotDelay = 0.1f;  // the success screen's EndLevel → SUCCESS
  static constexpr float kIdleSeconds = 5.0f;          // without a touch after the intro

  // Makes one among the surviving objects.
  static void Request(Outcome outcome);

  void Update() override;

 private:
  engine::Routine Win();
  void Finish(const std::string& outcome);
  // The level has been played to its end pose, or left alone long enough.
  bool ReadyToEnd();

  Outcome _outcome = Outcome::Success;
  bool _ending = false;
  float _idle = 0;
};
