/*
 * Spawns copies of a coin, scatters them with tweens, then sends them to a goal and destroys them.
 * PlayAnim adds the copies to rectTransforms and starts Fly, which waits out the scatter, then
 * walks the list from its end and launches one coin a frame. An active coin gets a RemoveAfter
 * timer as long as its flight, which credits it if asked and destroys it. Bursts share the list,
 * so a coin's place in it sets its flight time.
 */
#include "game/economy/CoinsTranslateAnim.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "game/state/GameManager.h"

using engine::Ref;
using engine::RectTransform;

ATELIER_REFLECT(CoinsTranslateAnim) {
  b.Field("_coinImage", &CoinsTranslateAnim::_coinImage)
      .Field("_endPos", &CoinsTranslateAnim::_endPos)
      .Field("_endTargetPos", &CoinsTranslateAnim::_endTargetPos)
      .Field("ScatteringDuration", &CoinsTranslateAnim::ScatteringDuration)
      .Field("TranslateMinDuration", &CoinsTranslateAnim::TranslateMinDuration)
      .Field("AddCoinOnDestroy", &CoinsTranslateAnim::AddCoinOnDestroy)
      .Field("CurrencyPerCoin", &CoinsTranslateAnim::CurrencyPerCoin)
      .Field("RandomSpawnDistance", &CoinsTranslateAnim::RandomSpawnDistance);
}

// Each burst has its own generator, seeded from the engine's so headless runs repeat.
void CoinsTranslateAnim::Awake() { rdm.Seed(static_cast<int>(engine::Random::NextUInt())); }

// With a distance of 150 the span is 300, so a remainder of 0 to 299 becomes -150 to 149. A
// distance of zero or less returns before the modulo could divide by zero.
int CoinsTranslateAnim::Offset() {
  const int span = 2 * RandomSpawnDistance;
  if (span <= 0) return 0;
  return -RandomSpawnDistance + static_cast<int>(rdm.Next() % static_cast<uint32_t>(span));
}

// With the default 0.3 s and a time scale of 1, index 0 flies 0.3 s and index 24 flies 0.54 s.
float CoinsTranslateAnim::FlightDuration(int index) const {
  return TranslateMinDuration + engine::Time::timeScale() * static_cast<float>(index) * kFlightStepPerIndex;
}

void CoinsTranslateAnim::PlayAnim(int amount) {
  if (!gameObject()->activeInHierarchy() || !_coinImage) return;
  const float scatter = ScatteringDuration * engine::Time::timeScale();
  for (int i = 0; i < std::min(amount, kMaxCoins); ++i) {
    engine::GameObject* copy = engine::Instantiate(_coinImage.get(), transform());
    copy->SetActive(true);
    auto* coin = dynamic_cast<RectTransform*>(copy->transform());
    if (!coin) continue;
    rectTransforms.emplace_back(coin);
    const engine::Vector2 from = coin->anchoredPosition();
    const engine::Vector2 to = from + engine::Vector2(static_cast<float>(Offset()), static_cast<float>(Offset()));
    engine::Tween::To([coin] { return coin->anchoredPosition(); }, [coin](engine::Vector2 p) { coin->SetAnchoredPosition(p); },
                      to, scatter)
        .SetTarget(coin)
        .SetUpdate(true);
  }
  StartRoutine(Fly());
}

engine::Routine CoinsTranslateAnim::Fly() {
  co_await engine::Seconds(ScatteringDuration * engine::Time::timeScale());
  RectTransform* goal = _endTargetPos.get();
  // Moving the goal onto _endPos lets its place be read back as an anchored position, the
  // coordinates the coin tweens work in.
  if (goal && _endPos) goal->SetPosition(_endPos->position());
  // Indexing keeps the loop valid when a PlayAnim during one of the waits appends to the list and
  // moves its storage.
  for (int i = static_cast<int>(rectTransforms.size()) - 1; i >= 0; --i) {
    RectTransform* coin = rectTransforms[static_cast<size_t>(i)].get();
    if (!coin) continue;  // a coin of an earlier burst, gone
    const float seconds = FlightDuration(i);
    // Without a goal the coin flies to where it already is, and is still removed after its time.
    const engine::Vector2 end = goal ? goal->anchoredPosition() : coin->anchoredPosition();
    engine::Tween::To([coin] { return coin->anchoredPosition(); }, [coin](engine::Vector2 p) { coin->SetAnchoredPosition(p); },
                      end, seconds)
        .SetTarget(coin)
        .SetUpdate(true);
    if (gameObject()->activeInHierarchy() && coin->gameObject()->activeSelf())
      StartRoutine(RemoveAfter(rectTransforms[static_cast<size_t>(i)], seconds));
    co_await engine::NextFrame();
  }
}

engine::Routine CoinsTranslateAnim::RemoveAfter(Ref<RectTransform> coin, float seconds) {
  co_await engine::Seconds(seconds);
  // A coin launched by two bursts has two timers; the first to finish destroys it, and this check
  // keeps the second from crediting it again.
  if (!coin || coin->gameObject()->IsDestroyPending()) co_return;  // removed by an earlier flight
  if (AddCoinOnDestroy)
    if (GameManager* game = GameManager::Instance()) game->SetCurrency(engine::Mathf::AddClamped(game->Currency(), CurrencyPerCoin));
  engine::Object::Destroy(coin->gameObject());
}
