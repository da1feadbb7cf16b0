/*
 * Counts game time up to a delay and then destroys the whole object, not just this component.
 * Awake or a caller arms the count through Init, and Update does nothing until then.
 */
#include "game/framework/DelayedDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace BaseTemplate::Utils {

ATELIER_REFLECT(DelayedDestroy) {
  b.Field("m_DestroyDelay", &DelayedDestroy::m_DestroyDelay).Field("m_IsAutoInit", &DelayedDestroy::m_IsAutoInit);
}

void DelayedDestroy::Awake() {
  if (m_IsAutoInit) Init();
}

void DelayedDestroy::Init() { Init(m_DestroyDelay); }

void DelayedDestroy::Init(float _DestroyDelay) {
  SetTimers(_DestroyDelay);
  m_IsInit = true;
}

void DelayedDestroy::SetTimers(float _DestroyDelay) {
  m_DestroyTime = _DestroyDelay;
  m_TimeSpent = 0;
}

void DelayedDestroy::Update() {
  if (!m_IsInit) return;
  // The time is tested before this frame is added: with a delay of 1 and frames of 0.5, two frames
  // count and the third destroys.
  if (m_TimeSpent < m_DestroyTime) m_TimeSpent += engine::Time::deltaTime();
  else engine::Object::Destroy(gameObject());
}

}  // namespace BaseTemplate::Utils
