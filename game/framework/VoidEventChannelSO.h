#pragma once
// Event channel assets: designer-authored notification objects that decouple senders from
// listeners. A sender raises the asset; every listener of the asset is called at once, in the
// order they subscribed. The assets live as long as the engine.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Quillon::Core {

class VoidEventChannelSO : public engine::Object {
  ATELIER_OBJECT(VoidEventChannelSO, engine::Object)
 public:
  void RaiseEvent() { OnEventRaised.Invoke(); }

  std::string m_Description;
  engine::Event<> OnEventRaised;
};

template <class T>
class GenericEventChannelSO : public engine::Object {
 public:
  void RaiseEvent(T value) { OnEventRaised.Invoke(value); }

  std::string m_Description;
  engine::Event<T> OnEventRaised;
};

}  // namespace Quillon::Core
