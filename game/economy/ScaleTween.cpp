/*
 * Replays a scale animation on demand: Restart kills the running tween first, so two do not drive
 * one scale, then snaps to initialScale, which stays visible through any delayToStart.
 */
#include "game/economy/ScaleTween.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ATELIER_REFLECT(ScaleTween) {
  b.Field("initialScale", &ScaleTween::initialScale)
      .Field("finalScale", &ScaleTween::finalScale)
      .Field("curve", &ScaleTween::curve)
      .Field("duration", &ScaleTween::duration)
      .Field("delayToStart", &ScaleTween::delayToStart)
      .Method("Restart", &ScaleTween::Restart);
}

void ScaleTween::Restart() {
  _running.Kill();
  transform()->SetLocalScale(initialScale);
  _running = engine::Tween::Scale(transform(), finalScale, duration).SetEase(curve).SetDelay(delayToStart);
}
