#pragma once
// Destroys its object after a delay of game time. With m_IsAutoInit the countdown starts at
// creation; otherwise it starts with Init. The destruction happens on the first frame whose start
// has already reached the delay.
#include "engine/core/Component.h"

namespace BaseTemplate::Utils {

class DelayedDestroy : public engine::Component {
  ATELIER_OBJECT(DelayedDestroy, engine::Component)
 public:
  void Init();
  void Init(float _DestroyDelay);
  // Sets the delay and clears the count without starting.
  void SetTimers(float _DestroyDelay);

  bool IsInit() const { return m_IsInit; }
  float TimeSpent() const { return m_TimeSpent; }

  void Awake() override;
  void Update() override;

  float m_DestroyDelay = 3.0f;
  bool m_IsAutoInit = true;

 private:
  float m_DestroyTime = 0;
  float m_TimeSpent = 0;
  bool m_IsInit = false;
};

}  // namespace BaseTemplate::Utils
