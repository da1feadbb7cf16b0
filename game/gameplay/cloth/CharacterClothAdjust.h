#pragma once
// A garment to pull into place during an Adjust step. Its misplaced spots are the
// CharacterClothAdjustObjective children of one parent under it (an objective's index in the list
// is its sibling position). Character hands it the gameplay camera and the body, forwards the
// finger's world point of a drag (start, move, release) and listens to the results: a wrong
// release (good = 1, bad = 0), an objective done, and all objectives done 1.5 s after the last
// perfect release. Starting the garment frames the gameplay camera on its objectives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine
class CharacterClothAdjustObjective;

class CharacterClothAdjust : public engine::Component {
  ATELIER_OBJECT(CharacterClothAdjust, engine::Component)
 public:
  static constexpr float kObjectivesDoneDelay = 1.5f;  // seconds after the last perfect release
  static constexpr float kFramingDuration = 1.0f;

  // ---- notifications (handler types named after the events)
  using ObjectiveWrong = engine::Event<int, engine::Vector3>::Handler;  // score 1 = good, 0 = bad
  using ObjectiveDone = engine::Event<engine::Vector3>::Handler;
  using ObjectivesBeforeDone = engine::Event<>::Handler;
  using ObjectivesDone = engine::Event<>::Handler;

  engine::Event<int, engine::Vector3> OnObjectiveWrong;
  engine::Event<engine::Vector3> OnObjectiveDone;
  engine::Event<> OnObjectivesBeforeDone;  // declared for listeners; never raised
  engine::Event<> OnObjectivesDone;

  // ---- lifecycle
  void OnEnable() override;  // gathers the objectives and listens to their results
  void OnDisable() override;

  // ---- called by Character
  // Starts the garment: every objective's anchor, then the camera framing.
  void SetupCamera(engine::GameObject* camera);
  void SetupBody(engine::SkinnedMeshRenderer* body);
  // False without an objective, for an objective past the first when checkIsFirst, or when the
  // objective does not accept a drag.
  bool StartModification(CharacterClothAdjustObjective* objective, engine::Vector3 worldPoint, bool checkIsFirst);
  void DoModification(engine::Vector3 worldPoint);
  void EndModification();
  void ForceModification();
  void ForceWrongModification();
  void ForceEndBlend();
  void ShowObjectiveAnchor();
  // The completion sequence, whether or not the garment is still active.
  void CompleteObjective(engine::Vector3 position);

  // ---- results of the objectives (only while active)
  void HandlePerfect(engine::Vector3 position);
  void HandleGood(engine::Vector3 position);
  void HandleBad(engine::Vector3 position);

  // ---- derived values
  int clothAmount() const { return static_cast<int>(_objectives.size()); }
  const std::vector<engine::Ref<CharacterClothAdjustObjective>>& objectives() const { return _objectives; }
  int currentObjectiveIndex() const { return _currentObjectiveIndex; }
  bool active() const { return _active; }
  engine::GameObject* gameCamera() const { return _gameCamera.get(); }
  engine::SkinnedMeshRenderer* body() const { return _body.get(); }

 private:
  CharacterClothAdjustObjective* Current() const;
  void Unsubscribe();
  engine::Routine DoMoveToCenteredPosition();
  engine::Routine DoCompleteObjective(engine::Vector3 position);

  std::vector<engine::Ref<CharacterClothAdjustObjective>> _objectives;
  engine::Ref<engine::GameObject> _gameCamera;
  engine::Ref<engine::SkinnedMeshRenderer> _body;
  int _currentObjectiveIndex = 0;
  bool _active = false;
};
