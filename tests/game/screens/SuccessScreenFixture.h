#pragma once
// The end screens of the game's own content: "Tutorial 1" of the build's content folder loaded at a
// stored level, played (GAME) and ended as the game ends it (the success screen's EndLevel, then
// SUCCESS 0.1 s later), with taps on the screens' objects by their path under the canvas and a
// record of every value the stored "Currency" took, frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/screens/CustomSuccessView.h"
#include "game/state/CustomGameManager.h"
#include "game/views/CustomizableFailureView.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

class EndScreens {
 public:
  // Loads the level scene at stored level `level` with the welcome gift given and `coins` coins.
  explicit EndScreens(TestWorld& world, int level = 0, int coins = 200);
  ~EndScreens();

  // The level's pipeline without its bonus scenes (given back at the end): the success screen
  // keeps its own second panel instead of the bonus level offer.
  void WithoutBonusScenes();
  // Enters GAME as the play button does, and lets the intro run.
  void Play();
  // The level ends as after the shutter: EndLevel (then `atEndLevel`), SUCCESS 0.1 s later.
  void Win(const std::function<void()>& atEndLevel = {});
  // Frames for `seconds`, noting the stored currency after each one.
  void Run(float seconds);
  // Frames until `done` (at most `seconds`); whether it came.
  template <class Done>
  bool RunUntil(Done done, float seconds = 20) {
    for (float t = 0; t < seconds && !done(); t += 1.0f / 60.0f) Run(1.0f / 60.0f);
    return done();
  }

  // An object by its path under the level's canvas ("SuccessScreen/FirstPanel/…"), inactive ones
  // included; null when none.
  engine::Transform* Find(const std::string& path) const;
  bool Active(const std::string& path) const;
  // A press and release on the centre of the object's rectangle on screen.
  void Tap(const std::string& path);
  std::string TextOf(const std::string& path) const;

  CustomGameManager* game() const;
  CustomSuccessView* success() const;
  BaseTemplate::UI::CustomizableFailureView* failure() const;
  GlobalStateManager* states() const;
  int currency() const;
  // Every value "Currency" took since the start, in order, each once.
  const std::vector<int>& currencies() const { return _currencies; }

  static constexpr const char* kScreen = "SuccessScreen/FirstPanel/RewardCard/";

 private:
  void Note();
  TestWorld& _world;
  std::vector<int> _currencies;
  std::vector<SceneReference> _bonusScenes;  // taken out by WithoutBonusScenes
  bool _bonusScenesTaken = false;
};

}  // namespace atelier::test
