#pragma once
// Lifecycle relay: its class-wide notifications are raised when the relay object is created, when
// it starts and when it is destroyed. The facade creates it once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quillon::Core {

class QuillonOrvelEvents : public engine::Component {
  ATELIER_OBJECT(QuillonOrvelEvents, engine::Component)
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static engine::Event<>& OnAwakeEvent();
  static engine::Event<>& OnStartEvent();
  static engine::Event<>& OnDestroyEvent();
};

}  // namespace Quillon::Core
