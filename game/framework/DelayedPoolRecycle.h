#pragma once
// Returns a pooled object to its pool after a delay (an effect that plays for a few seconds, then
// goes back). The optional reset action runs just before the object is freed; the object is freed
// where it stands (no re-parenting).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/PoolingManager.h"

namespace BaseTemplate::Utils {

class DelayedPoolRecycle : public engine::Component {
  ATELIER_OBJECT(DelayedPoolRecycle, engine::Component)
 public:
  using ResetMethod = std::function<void()>;

  // A delay of 0 or less uses m_RecycleDelay.
  void Init(const std::string& _PoolName, ResetMethod _ResetMethod, float _RecycleDelay);
  // Frees _Component (not this object) when the delay is over.
  void Init(const std::string& _PoolName, engine::Component* _Component, ResetMethod _ResetMethod, float _RecycleDelay);
  // Init without fetching the pooling manager.
  void StartDelay(const std::string& _PoolName, float _RecycleDelay, engine::Component* _Component,
                  ResetMethod _ResetMethod);

  bool IsDelayRunning() const { return m_IsDelayRunning; }
  float RecycleDelay() const { return m_RecycleDelay; }
  float FinalRecycleDelay() const { return m_FinalRecycleDelay; }

  void Update() override;

  float m_RecycleDelay = 3.0f;

 private:
  std::string m_PoolName;
  float m_FinalRecycleDelay = 0;
  engine::Ref<engine::Component> m_Component;
  ResetMethod m_ResetMethod;
  engine::Ref<Managers::PoolingManager> m_PoolingManager;
  bool m_IsDelayRunning = false;
  float m_SpentTime = 0;
};

}  // namespace BaseTemplate::Utils
