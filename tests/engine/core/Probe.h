#pragma once
// Test components for the core tests: CoreProbe writes each lifecycle callback it gets to a shared
// journal ("<object>:<callback>") and runs optional hooks, so a test can act from inside a callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace coretest {

// Every callback of every CoreProbe, in call order.
std::vector<std::string>& Journal();
// The journal since the last call, then cleared.
std::vector<std::string> TakeJournal();
// Only the lines of one object.
std::vector<std::string> JournalOf(const std::string& object);

class CoreProbe : public engine::Component {
  ATELIER_OBJECT(CoreProbe, engine::Component)
 public:
  using Hook = std::function<void(CoreProbe&)>;
  // Hooks for the callbacks that run before a test can set a member hook.
  static Hook nextAwake;
  static Hook nextEnable;

  Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable, onDestroy, onQuit, onPing;
  bool journalUpdates = false;  // Update / LateUpdate / FixedUpdate lines too
  int updates = 0, lateUpdates = 0, fixedUpdates = 0, pings = 0, ticks = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Operations for delayed calls.
  void Ping();
  void Tick();
  void Explode();

  void Note(const std::string& what) const;
};

// A second probe type, for lookups by type.
class CoreOtherProbe : public CoreProbe {
  ATELIER_OBJECT(CoreOtherProbe, CoreProbe)
};

}  // namespace coretest
