/*
 * Turns an earning into icons that fly to the counter and report their shares as they land. Setup
 * fills a pool of inactive copies and subscribes to the currency; EarnEvent then starts
 * AnimateRoutine, which picks idle icons, splits the amount and launches one FlyCurrencyAnimation
 * per icon at even gaps. An icon's active flag is the shared state: active means flying, inactive
 * means free for reuse. The currency itself is not changed here, only announced through the two
 * events.
 */
#include "game/economy/CurrencyFeedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/meta/MetaController.h"
#include "game/meta/QuillonSDK.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/economy/CurrencyWidget.h"

namespace Quillon::Currency {

using engine::Ref;
using engine::Transform;

ATELIER_REFLECT(CurrencyFeedback) {
  b.Field("initialValue", &CurrencyFeedback::initialValue)
      .Field("currencyIconObjects", &CurrencyFeedback::currencyIconObjects)
      .Field("curve", &CurrencyFeedback::curve)
      .Field("currencyData", &CurrencyFeedback::currencyData)
      .Field("widget", &CurrencyFeedback::widget)
      .Field("currencyIconPrefab", &CurrencyFeedback::currencyIconPrefab)
      .Field("fromTarget", &CurrencyFeedback::fromTarget)
      .Field("isMetaCurrency", &CurrencyFeedback::isMetaCurrency)
      .Method("Animate1", &CurrencyFeedback::Animate1);
}

void CurrencyFeedback::Setup() {
  if (isMetaCurrency)
    if (Meta::MetaController* meta = QuillonSDK::Api().metaController(); meta && meta->Data() && meta->Data()->MetaCurrency)
      currencyData = meta->Data()->MetaCurrency.get();
  CurrencyData* data = currencyData.get();
  engine::Log::Info("Setup => " + (data ? data->Id : std::string()));
  engine::Image* prefab = currencyIconPrefab.get();
  if (prefab && data) prefab->SetSprite(data->Icon.get());
  if (data) {
    data->EarnEvent.Add(this, [this](int32_t earned) {
      // Asks for the whole pool; AnimateRoutine cuts the number down to the idle icons and the
      // amount earned.
      Animate(static_cast<int>(currencyIconObjects.size()), earned);
    });
    data->SpendEvent.Add(this, [](int32_t) {});
    // Remembers the currency actually subscribed to, so OnDestroy unsubscribes from that one even
    // if currencyData has been changed since.
    _subscribed = data;
  }
  if (!prefab) return;
  for (int i = 0; i < initialValue; ++i) {
    // Switched off before copying so that the copies start inactive, which is what marks them as
    // idle.
    prefab->gameObject()->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), prefab->transform()->parent());
    currencyIconObjects.emplace_back(copy->transform());
  }
}

void CurrencyFeedback::OnDestroy() {
  if (CurrencyData* data = _subscribed.get()) {
    data->EarnEvent.Remove(this);
    data->SpendEvent.Remove(this);
  }
}

std::vector<int32_t> CurrencyFeedback::Shares(int icons, int32_t totalMoney) {
  std::vector<int32_t> shares;
  // The remainder goes to icon 0 so the shares add up to the total: 250 over 16 icons gives 25
  // once and 15 fifteen times. With no icons the loop never runs, so nothing is divided by zero.
  for (int i = 0; i < icons; ++i) shares.push_back(totalMoney / icons + (i == 0 ? totalMoney % icons : 0));
  return shares;
}

void CurrencyFeedback::Animate(int iconQuantity, int32_t totalMoney) {
  StartRoutine(AnimateRoutine(iconQuantity, totalMoney));
}

// Looks at the whole pool, so an animation also waits for icons launched by an overlapping one
// before it reports the end.
bool CurrencyFeedback::AnyIconFlying() const {
  return std::any_of(currencyIconObjects.begin(), currencyIconObjects.end(),
                     [](const Ref<Transform>& icon) { return icon && icon->gameObject()->activeSelf(); });
}

engine::Routine CurrencyFeedback::AnimateRoutine(int iconQuantity, int32_t totalMoney) {
  std::vector<Ref<Transform>> idle;
  for (const Ref<Transform>& icon : currencyIconObjects)
    if (icon && !icon->gameObject()->activeSelf()) idle.push_back(icon);
  // The smallest limit wins: 5 earned with 16 idle icons sends 5 icons of 1 each. A negative total
  // counts as zero and sends none.
  iconQuantity = std::max(0, std::min({iconQuantity, static_cast<int>(std::max<int32_t>(totalMoney, 0)),
                                       static_cast<int>(idle.size())}));
  // Sixteen icons leave 0.0375 s apart.
  const float gap = iconQuantity > 0 ? kDepartures / static_cast<float>(iconQuantity) : 0.0f;
  const std::vector<int32_t> shares = Shares(iconQuantity, totalMoney);
  for (int i = 0; i < iconQuantity; ++i) {
    engine::Log::Info(std::to_string(shares[static_cast<size_t>(i)]));
    Ref<Transform> to = widget ? Ref<Transform>(widget->transform()) : Ref<Transform>();
    StartRoutine(FlyCurrencyAnimation(idle[static_cast<size_t>(i)], fromTarget, to, kTravelTime,
                                      shares[static_cast<size_t>(i)]));
    co_await engine::Seconds(gap);
  }
  while (AnyIconFlying()) co_await engine::Seconds(kFinishCheck);
  OnMovementFinishedEvent.Invoke();
}

// The references are taken by value because the flight outlives the loop pass that started it, and
// with it the caller's local target.
engine::Routine CurrencyFeedback::FlyCurrencyAnimation(Ref<Transform> icon, Ref<Transform> from, Ref<Transform> to,
                                                       float time, int32_t increaseValue) {
  if (!icon) co_return;
  float progress = 0;
  const engine::Vector3 start = from ? from->position() : icon->position();
  icon->SetPosition(start);
  icon->gameObject()->SetActive(true);
  while (icon) {
    if (progress >= 1) {
      // Raised while the icon is still active, so its share is reported before AnyIconFlying can
      // see the pool as idle.
      OnCurrencyProgressEvent.Invoke(increaseValue);
      icon->gameObject()->SetActive(false);
      co_return;
    }
    // Read again each frame, so the icon follows a counter that moves. Without a target it stays
    // at the start and still delivers its share.
    const engine::Vector3 end = to ? to->position() : start;
    icon->SetPosition(start + (end - start) * engine::Mathf::Clamp01(curve.Evaluate(progress)));
    progress += engine::Time::deltaTime() / time;
    co_await engine::NextFrame();
  }
}

}  // namespace Quillon::Currency
