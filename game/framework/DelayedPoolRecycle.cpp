/*
 * Runs a one-shot countdown in game time and then hands an object back to a named pool. Both Init
 * overloads fetch the manager and end in StartDelay, which records the pool, the target and the
 * reset action. Update counts, runs the reset action and frees the target.
 */
#include "game/framework/DelayedPoolRecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace BaseTemplate::Utils {

ATELIER_REFLECT(DelayedPoolRecycle) { b.Field("m_RecycleDelay", &DelayedPoolRecycle::m_RecycleDelay); }

void DelayedPoolRecycle::Init(const std::string& _PoolName, ResetMethod _ResetMethod, float _RecycleDelay) {
  Init(_PoolName, nullptr, std::move(_ResetMethod), _RecycleDelay);
}

void DelayedPoolRecycle::Init(const std::string& _PoolName, engine::Component* _Component, ResetMethod _ResetMethod,
                              float _RecycleDelay) {
  m_PoolingManager = Managers::PoolingManager::Instance();
  StartDelay(_PoolName, _RecycleDelay, _Component, std::move(_ResetMethod));
}

void DelayedPoolRecycle::StartDelay(const std::string& _PoolName, float _RecycleDelay, engine::Component* _Component,
                                    ResetMethod _ResetMethod) {
  // With the default of 3, a request of 0 or -1 waits 3 seconds and a request of 0.5 waits half a
  // second.
  m_FinalRecycleDelay = _RecycleDelay > 0 ? _RecycleDelay : m_RecycleDelay;
  m_PoolName = _PoolName;
  m_Component = _Component;
  m_ResetMethod = std::move(_ResetMethod);
  // Starting again while a delay is running restarts the count from zero with the new settings.
  m_SpentTime = 0;
  m_IsDelayRunning = true;
}

void DelayedPoolRecycle::Update() {
  if (!m_IsDelayRunning) return;
  m_SpentTime += engine::Time::deltaTime();
  if (m_SpentTime < m_FinalRecycleDelay) return;
  // Cleared first so that one start frees once; a reused object needs a new Init or StartDelay.
  m_IsDelayRunning = false;
  if (m_ResetMethod) m_ResetMethod();
  // StartDelay alone does not fetch the manager: find it now rather than free into nothing.
  if (!m_PoolingManager) m_PoolingManager = Managers::PoolingManager::Instance();
  Managers::PoolingManager* pools = m_PoolingManager.get();
  if (!pools) {
    engine::Log::Error("DelayedPoolRecycle on \"" + gameObject()->name() + "\": no PoolingManager in the scene to free into \"" +
                       m_PoolName + "\"");
    return;
  }
  if (m_Component) pools->FreeInstance(m_PoolName, m_Component.get(), false);
  else pools->FreeInstance(m_PoolName, gameObject(), false);
}

}  // namespace BaseTemplate::Utils
