// The running tweens of one engine and their frame update.
#include <algorithm>

#include "engine/tween/internal/TweenCore.h"

namespace engine::detail {

TweenModule& Tweens() { return Engine::Current().Module<TweenModule>(); }

void TweenModule::Add(std::shared_ptr<TweenCore> core) {
  core->serial = NextSerial();
  pending_.push_back(std::move(core));
}

void TweenModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  // Tweens made from here on (callbacks) wait in pending_ for the next frame; active_ keeps its
  // size until the sweep below, so indices stay valid whatever the callbacks do.
  for (auto& p : pending_) active_.push_back(std::move(p));
  pending_.clear();

  const TimeState& time = Engine::Current().time();
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore& c = *active_[i];
    if (c.killed || c.parent || c.paused) continue;
    if (c.TargetGone()) {
      KillTween(c, false);
      continue;
    }
    float step = c.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    if (step <= 0) continue;
    GuardTween(c, "update", [&c, step] { GotoForward(c, c.position + step); });
  }

  std::erase_if(active_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->parent; });
}

void TweenModule::OnShutdown() {
  // Quietly: the objects the callbacks would reach are about to go.
  for (auto* list : {&active_, &pending_})
    for (auto& c : *list) KillTween(*c, false);
  active_.clear();
  pending_.clear();
}

std::vector<std::shared_ptr<TweenCore>> TweenModule::Live() const {
  std::vector<std::shared_ptr<TweenCore>> out;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->killed && !c->parent) out.push_back(c);
  return out;
}

int TweenModule::LiveCount() const {
  int n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->killed && !c->parent) ++n;
  return n;
}

}  // namespace engine::detail
