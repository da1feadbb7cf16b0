#pragma once
// The counting label shared by the two coin panels: every frame it moves the game manager's
// DisplayedCurrency towards Currency and shows it. A count starts when the two differ, with a step
// of timeInterval × gap / animDuration (at least one coin, in the gap's direction), so any count
// takes about the same number of frames; it ends when they are equal. When Currency moves past the
// displayed value the other way during a count, a new count starts from there. With several
// panels in a scene the displayed value moves once per frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

class GameManager;

class CoinCounter : public engine::Component {
  ATELIER_OBJECT(CoinCounter, engine::Component)
 public:
  // The step of a count over `gap` coins: timeInterval × gap / animDuration truncated, at least one
  // coin towards the target.
  static int32_t StepFor(int32_t gap, float timeInterval, float animDuration);

  // Designer fields.
  engine::Ref<engine::TextLabel> _currencyText;
  float timeInterval = 0.05f;  // factor of the step, and the threshold of elapsedTime
  int32_t amountPerInterval = 1;  // the running count's step
  float elapsedTime = 0;
  bool hasToUpdate = false;  // the displayed value differs from Currency
  bool updating = false;     // a count is running

 protected:
  // One frame of the count; the label is rewritten every frame, or only when its text changes.
  void Count(float animDuration, bool rewriteEveryFrame);

 private:
  void Show(int32_t value, bool always);
  // The displayed value has moved this frame already (another panel).
  static bool MovedThisFrame(GameManager* game);

  static inline engine::Ref<GameManager> s_movedBy;
  static inline int s_movedFrame = -1;
};
