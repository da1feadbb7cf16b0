/*
 * Animates the coin total by moving the game manager's displayed amount towards the real one and
 * writing it to a label. Count is the per-frame driver: it fixes a step when a count starts,
 * applies it and stops at the target. The displayed amount belongs to the manager, so counters
 * running together share one count.
 */
#include "game/economy/CoinCounter.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/state/GameManager.h"
#include "game/services/GameSounds.h"

ATELIER_REFLECT(CoinCounter) {
  b.Field("_currencyText", &CoinCounter::_currencyText)
      .Field("timeInterval", &CoinCounter::timeInterval)
      .Field("amountPerInterval", &CoinCounter::amountPerInterval)
      .Field("elapsedTime", &CoinCounter::elapsedTime)
      .Field("hasToUpdate", &CoinCounter::hasToUpdate)
      .Field("updating", &CoinCounter::updating);
}

// A gap of 100 with interval 0.5 and duration 2 gives 25. A gap of 3 gives 0.75, cut to 0 and
// raised to 1, so a small gap still closes.
int32_t CoinCounter::StepFor(int32_t gap, float timeInterval, float animDuration) {
  const auto step = static_cast<int32_t>(timeInterval * static_cast<float>(gap) / animDuration);
  return gap < 0 ? std::min(step, -1) : std::max(step, 1);
}

// The first counter to ask in a frame gets false and moves the amount; the others get true, which
// keeps two counters from doubling the speed.
bool CoinCounter::MovedThisFrame(GameManager* game) {
  const int frame = engine::Time::frameCount();
  if (s_movedBy.get() == game && s_movedFrame == frame) return true;
  s_movedBy = game;
  s_movedFrame = frame;
  return false;
}

void CoinCounter::Show(int32_t value, bool always) {
  engine::TextLabel* label = _currencyText.get();
  if (!label) return;
  std::string text = std::to_string(value);
  if (always || label->text() != text) label->SetText(std::move(text));
}

void CoinCounter::Count(float animDuration, bool rewriteEveryFrame) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const int32_t target = game->Currency();
  int32_t shown = game->DisplayedCurrency();
  hasToUpdate = shown != target;
  if (!hasToUpdate) {
    Show(target, rewriteEveryFrame);
    updating = false;
    return;
  }
  const int32_t gap = target - shown;
  // A change of direction needs a new step, or the count would run away from its target.
  if (!updating || (gap > 0) != (amountPerInterval > 0)) {
    // Coins coming in jingle once per count.
    if (gap > 0 && !updating) GameSounds::Play(GameSounds::Sound::Coins);
    updating = true;
    amountPerInterval = StepFor(gap, timeInterval, animDuration);
    elapsedTime = timeInterval;
  }
  elapsedTime += engine::Time::deltaTime();
  if (elapsedTime > timeInterval && !MovedThisFrame(game)) {
    shown += amountPerInterval;
    // Stops an overshoot: from 95 with step 10 and target 100, 105 becomes 100.
    if ((amountPerInterval > 0 && shown > target) || (amountPerInterval < 0 && shown < target)) shown = target;
    game->SetDisplayedCurrency(shown);
  }
  Show(game->DisplayedCurrency(), true);
}
