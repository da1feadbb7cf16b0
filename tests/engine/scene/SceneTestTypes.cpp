/*
 * Registers the reflected fields of the scene tests' types and defines their few longer methods.
 * The registered names are the keys that the tests' JSON uses, such as "count" in the override
 * path ":ScProbe.count". Two static lists, of awakenings and of destroyed objects, outlive the
 * worlds that fill them and keep their entries from test to test until cleared.
 */
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/SceneManager.h"

namespace scenetest {

ATELIER_REFLECT_ENUM(ScMood) {
  e.Value("Calm", ScMood::Calm).Value("Happy", ScMood::Happy).Value("Angry", ScMood::Angry);
}

ATELIER_REFLECT_RECORD(ScStep) {
  b.Field("level", &ScStep::level).Field("label", &ScStep::label).Field("marker", &ScStep::marker).Field("weights", &ScStep::weights);
}

ATELIER_REFLECT(ScPalette) {
  b.Field("colors", &ScPalette::colors).Field("fallback", &ScPalette::fallback).Field("title", &ScPalette::title);
}

ATELIER_REFLECT(ScItem) { b.Field("price", &ScItem::price).Field("palette", &ScItem::palette).Field("model", &ScItem::model); }

ATELIER_REFLECT(ScEmitter) { b.Field("value", &ScEmitter::value); }

std::vector<AwakeNote>& AwakeNotes() {
  static std::vector<AwakeNote> notes;
  return notes;
}

// Looks at the world from inside Awake. If the first note already counts all the probes of a
// scene, they were created before any woke up; a set partner shows that references were resolved
// before that too.
void ScProbe::Awake() {
  int probes = static_cast<int>(Engine::Current().FindObjectsOfType<ScProbe>(true).size());
  AwakeNotes().push_back({gameObject()->name(), probes, partner.get() != nullptr});
}

ATELIER_REFLECT(ScProbe) {
  b.Field("flag", &ScProbe::flag)
      .Field("count", &ScProbe::count)
      .Field("speed", &ScProbe::speed)
      .Field("precise", &ScProbe::precise)
      .Field("label", &ScProbe::label)
      .Field("v2", &ScProbe::v2)
      .Field("v3", &ScProbe::v3)
      .Field("v4", &ScProbe::v4)
      .Field("q", &ScProbe::q)
      .Field("tint", &ScProbe::tint)
      .Field("mood", &ScProbe::mood)
      .Field("step", &ScProbe::step)
      .Field("numbers", &ScProbe::numbers)
      .Field("steps", &ScProbe::steps)
      .Field("target", &ScProbe::target)
      .Field("partner", &ScProbe::partner)
      .Field("pivot", &ScProbe::pivot)
      .Field("links", &ScProbe::links)
      .Field("signal", &ScProbe::signal)
      .Field("palette", &ScProbe::palette)
      .Field("item", &ScProbe::item)
      .Field("prefab", &ScProbe::prefab);
}

std::vector<std::string>& ScWatcher::Destroyed() {
  static std::vector<std::string> names;
  return names;
}

void ScWatcher::Update() {
  if (loadInUpdate.empty()) return;
  lastLoadAccepted = SceneManager::LoadScene(loadInUpdate);
  // Without this the same load would be requested again every frame. The load itself waits for the
  // end of the frame, so this component still exists here.
  loadInUpdate.clear();
}

ATELIER_REFLECT(ScWatcher) { b.Field("loadInUpdate", &ScWatcher::loadInUpdate); }

ATELIER_REFLECT(ScBoxTransform) {
  b.Field("anchorMin", &ScBoxTransform::anchorMin)
      .Field("anchorMax", &ScBoxTransform::anchorMax)
      .Field("sizeDelta", &ScBoxTransform::sizeDelta);
}

}  // namespace scenetest
