#pragma once
// Component: behaviour attached to a game object. Lifecycle, in order: Awake (creation), OnEnable,
// Start (before its first Update), Update / LateUpdate / FixedUpdate every frame while active and
// enabled, OnDisable, OnDestroy; OnApplicationQuit when the application closes. A component whose
// destruction is asked for before its Start never starts. Routines stop when the object is
// deactivated or the component destroyed (not when it is merely disabled); delayed calls by name
// stop only with the component's destruction or CancelInvoke.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
  ATELIER_OBJECT(Component, Object)
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  // Transform and other components without a switch ignore this.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by operation name (registered with b.Method in the type's reflection).
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  // Lifecycle (called by the engine).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  Engine* engine_ = nullptr;  // set while registered with the engine's update list
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered, OnDisable owed
  bool startQueued_ = false;
  int registryIndex_ = -1;
};

}  // namespace engine

#include "engine/core/GameObject.h"  // completes the template members above
