#pragma once
// A boolean event channel (a designer data asset): senders raise it, listeners subscribe to
// OnEventRaised, and neither knows the other. The no-connection channel goes from the connectivity
// watcher to the level's Player (true = no connection). The asset lives as long as the engine, so
// the last value outlives scene loads.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class BoolEventSO : public engine::Object {
  ATELIER_OBJECT(BoolEventSO, engine::Object)
 public:
  engine::Event<bool> OnEventRaised;
  void RaiseEvent(bool value) {
    lastValue_ = value;
    OnEventRaised.Invoke(value);
  }
  // The value last raised (false before any): a listener that comes later starts from it.
  bool lastValue() const { return lastValue_; }

 private:
  bool lastValue_ = false;
};
