#pragma once
// Reflected types shared by the scene tests: one component with a field of every kind, a data asset
// pair, a component seen through an interface, and a rect-like transform.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace scenetest {

using namespace engine;

enum class ScMood { Calm = 0, Happy = 1, Angry = 5 };
ATELIER_ENUM(ScMood)

struct ScStep {
  ATELIER_RECORD(ScStep)
  int level = 0;
  std::string label;
  Ref<GameObject> marker;
  std::vector<float> weights;
};

class ScPalette : public Object {
  ATELIER_OBJECT(ScPalette, Object)
 public:
  std::vector<Color> colors;
  Ref<ScPalette> fallback;
  std::string title;
};

class ScItem : public Object {
  ATELIER_OBJECT(ScItem, Object)
 public:
  int price = 0;
  Ref<ScPalette> palette;
  Ref<GameObject> model;  // a prefab
};

class IScSignal {
 public:
  virtual ~IScSignal() = default;
  virtual int Signal() const = 0;
};

class ScEmitter : public Component, public IScSignal {
  ATELIER_OBJECT(ScEmitter, Component)
 public:
  int value = 7;
  int Signal() const override { return value; }
};

// What every ScProbe saw when it woke up, in order.
struct AwakeNote {
  std::string name;
  int probesInWorld;      // probes existing at that moment, awake or not
  bool partnerResolved;   // the partner field already points somewhere
};
std::vector<AwakeNote>& AwakeNotes();

class ScProbe : public Component {
  ATELIER_OBJECT(ScProbe, Component)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion q;
  Color tint;
  ScMood mood = ScMood::Calm;
  ScStep step;
  std::vector<int> numbers;
  std::vector<ScStep> steps;
  Ref<GameObject> target;
  Ref<ScProbe> partner;
  Ref<Transform> pivot;
  std::vector<Ref<Component>> links;
  Ref<IScSignal> signal;
  Ref<ScPalette> palette;
  Ref<ScItem> item;
  Ref<GameObject> prefab;

  void Awake() override;
};

// Records its object's name when destroyed; loads a scene in its Update when told to.
class ScWatcher : public Component {
  ATELIER_OBJECT(ScWatcher, Component)
 public:
  std::string loadInUpdate;
  bool lastLoadAccepted = false;
  static std::vector<std::string>& Destroyed();
  void Update() override;
  void OnDestroy() override { Destroyed().push_back(gameObject()->name()); }
};

// A transform subclass with reflected extra fields (as UI rect transforms have).
class ScBoxTransform : public Transform {
  ATELIER_OBJECT(ScBoxTransform, Transform)
 public:
  Vector2 anchorMin;
  Vector2 anchorMax = {1, 1};
  Vector2 sizeDelta;
};

}  // namespace scenetest
