/*
 * Raises three class-wide events from the engine's lifecycle callbacks; each event is a
 * function-local static, built on first use, so listeners can subscribe before a relay object
 * exists.
 */
#include "game/meta/QuillonOrvelEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace Quillon::Core {

ATELIER_REFLECT(QuillonOrvelEvents) {}

void QuillonOrvelEvents::Awake() {
  // Comes before the event, so listeners find the object already kept across scene loads.
  engine::DontDestroyOnLoad(gameObject());
  OnAwakeEvent().Invoke();
}
void QuillonOrvelEvents::Start() { OnStartEvent().Invoke(); }
void QuillonOrvelEvents::OnDestroy() { OnDestroyEvent().Invoke(); }

engine::Event<>& QuillonOrvelEvents::OnAwakeEvent() {
  static engine::Event<> e;
  return e;
}
engine::Event<>& QuillonOrvelEvents::OnStartEvent() {
  static engine::Event<> e;
  return e;
}
engine::Event<>& QuillonOrvelEvents::OnDestroyEvent() {
  static engine::Event<> e;
  return e;
}

}  // namespace Quillon::Core
