/*
 * Checks the way from JSON text to live objects: scene files, prefabs with overrides, shared data
 * assets and loaders for other file types. A test writes its files with ContentFolder, which also
 * makes that folder the current content folder, so it has to be created before anything is loaded
 * by path. The load is then judged by the objects found in the scene, the notes left by Awake and
 * the exact log lines. Awake notes are cleared just before the load or copy under test. A load
 * with errors gives no scene at all.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace scenetest;

namespace {

// Looks at the top level of the scene and returns the first object with this name, or null if
// there is none. Deeper objects are reached with ChildAt or Find on the result.
GameObject* Root(Scene* scene, const std::string& name) {
  for (GameObject* go : scene->GetRootGameObjects())
    if (go->name() == name) return go;
  return nullptr;
}

// Returns null when the load fails, so callers assert on the result and print the log with it. The
// scene is looked up by the same path it was loaded with.
Scene* LoadFile(const std::string& path) {
  if (!SceneManager::LoadScene(path, LoadSceneMode::Additive)) return nullptr;  // outside a frame: at once
  return Engine::Current().FindScene(path);
}

// The root has no name of its own and takes "Anchor" from the file name. Its probe refers to ids
// declared further down, and the two probes, on the root and on Ring, are what the Awake counts in
// the tests below rely on. Target has a special transform type, so overrides can be tried on
// fields that a plain transform lacks.
const char* kAnchorPrefab = R"json({
  "components": [{"type": "ScProbe", "id": "main", "count": 1, "partner": {"ref": "ringProbe"}, "target": {"ref": "ring"}}],
  "children": [
    {"name": "Ring", "id": "ring",
     "components": [{"type": "ScProbe", "id": "ringProbe", "label": "ring"}, {"type": "ScEmitter", "value": 1}],
     "children": [{"name": "Hint"}]},
    {"name": "Target", "transform": {"type": "ScBoxTransform", "anchorMin": [0.5, 0.5], "position": [0, 2, 0]}}
  ]
})json";

}  // namespace

// The values mix the long and short spellings the reader accepts: arrays, objects with axes left
// out, Euler angles, hex colours, and enums by name or number. Several ids are used before the
// point where they are declared.
TEST(SceneFile, ReadsEveryValueKind) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  content.Write("scenes/Kinds.scene.json", R"json({"objects": [
    {"name": "Holder", "id": "holder", "layer": 3, "tag": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": {"x": 2}},
     "components": [
       {"type": "ScProbe", "id": "probe",
        "flag": true, "count": -12, "speed": 1.5, "precise": 0.125, "label": "héllo",
        "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v4": [1, 2, 3, 4], "q": {"euler": [0, 90, 0]},
        "tint": "#FF000080", "mood": "Angry",
        "step": {"level": 3, "label": "s", "marker": {"ref": "holder"}, "weights": [0.5, 1]},
        "numbers": [1, 2, 3], "steps": [{"level": 1}, {"level": 2, "label": "b"}],
        "target": {"ref": "other"}, "partner": {"ref": "probe2"}, "pivot": {"ref": "other"},
        "links": [{"ref": "probe2"}, {"ref": "emitter"}, null], "signal": {"ref": "emitter"}}
     ],
     "children": [
       {"name": "Other", "id": "other", "active": false,
        "components": [
          {"type": "ScProbe", "id": "probe2", "mood": 5, "tint": [0, 1, 0], "q": [0, 0, 0, 1], "signal": {"ref": "other"}},
          {"type": "ScEmitter", "id": "emitter", "value": 3, "enabled": false}]}
     ]}
  ]})json");
  Scene* scene = LoadFile("scenes/Kinds.scene.json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  EXPECT_EQ(scene->name(), "Kinds");
  GameObject* holder = Root(scene, "Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->layer(), 3);
  EXPECT_EQ(holder->tag(), "Player");
  EXPECT_EQ(holder->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(holder->transform()->localRotation() == Quaternion::Euler(0, 90, 0));
  // The file gives just {"x": 2}; the axes left out of a scale end up as 1, so the object isn't
  // flattened.
  EXPECT_EQ(holder->transform()->localScale(), Vector3(2, 1, 1));

  auto* p = holder->GetComponent<ScProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -12);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.125);
  EXPECT_EQ(p->label, "héllo");
  EXPECT_EQ(p->v2, Vector2(1, 2));
  // In a plain vector the axis left out ends up as 0: {"x": 1, "z": 3} gives (1, 0, 3).
  EXPECT_EQ(p->v3, Vector3(1, 0, 3));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  EXPECT_TRUE(p->q == Quaternion::Euler(0, 90, 0));
  // The hex digits are read in pairs as red, green, blue and alpha: FF is 255 and gives 1, while
  // 80 is 128 and gives 128/255, about 0.5.
  EXPECT_EQ(p->tint, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(p->mood, ScMood::Angry);
  EXPECT_EQ(p->step.level, 3);
  // A reference inside a nested record is resolved like one in a direct field, here back to the
  // object that holds the probe.
  EXPECT_EQ(p->step.marker.get(), holder);
  EXPECT_EQ(p->step.weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->steps.size(), 2u);
  EXPECT_EQ(p->steps[1].label, "b");

  GameObject* other = holder->ChildAt(0);
  auto* p2 = other->GetComponent<ScProbe>();
  auto* em = other->GetComponent<ScEmitter>();
  EXPECT_FALSE(other->activeSelf());
  EXPECT_EQ(p2->mood, ScMood::Angry);  // by number
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(p2->tint, Color(0, 1, 0, 1));
  EXPECT_FALSE(em->enabled());
  EXPECT_EQ(em->value, 3);
  // References: declared later in the file, object for a transform, components through an interface.
  EXPECT_EQ(p->target.get(), other);
  EXPECT_EQ(p->partner.get(), p2);
  // The file names the object `other`, but the field takes a transform, so the reference ends at
  // that object's transform.
  EXPECT_EQ(p->pivot.get(), other->transform());
  ASSERT_EQ(p->links.size(), 3u);
  EXPECT_EQ(p->links[0].get(), p2);
  EXPECT_EQ(p->links[1].get(), em);
  // A null in the list keeps its place as an empty reference, which is why the size above is 3 and
  // not 2.
  EXPECT_EQ(p->links[2].get(), nullptr);
  EXPECT_EQ(p->signal.get(), static_cast<IScSignal*>(em));
  // The first component on `other` is a probe, which doesn't offer the interface, so the search
  // goes on to the emitter.
  EXPECT_EQ(p2->signal.get(), static_cast<IScSignal*>(em));  // an object: its first component that fits
  EXPECT_FALSE(w.log().Has(LogLevel::Error, ""));
}

// Two objects name the same palette, directly and through an item, and everything has to end at
// one shared object. Pointers are compared here, not contents, because two equal copies would look
// the same by their fields.
TEST(SceneFile, AssetsAreLoadedOncePerPathAndShared) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  // Red names blue as its fallback and blue names red, so loading either one leads back to itself.
  content.Write("data/red.asset.json",
                R"json({"type": "ScPalette", "title": "Red", "colors": ["#FF0000", [0, 0, 1, 1]], "fallback": {"asset": "data/blue.asset.json"}})json");
  content.Write("data/blue.asset.json", R"json({"type": "ScPalette", "title": "Blue", "fallback": {"asset": "data/red.asset.json"}})json");
  content.Write("data/hat.asset.json",
                R"json({"type": "ScItem", "price": 30, "palette": {"asset": "data/red.asset.json"}, "model": {"prefab": "prefabs/Hat.prefab.json"}})json");
  content.Write("prefabs/Hat.prefab.json", R"json({"components": [{"type": "ScProbe", "count": 9}]})json");
  content.Write("scenes/Shop.scene.json", R"json({"objects": [
    {"name": "A", "components": [{"type": "ScProbe", "palette": {"asset": "data/red.asset.json"}, "item": {"asset": "data/hat.asset.json"}}]},
    {"name": "B", "components": [{"type": "ScProbe", "palette": {"asset": "./data//red.asset.json"}, "prefab": {"prefab": "prefabs/Hat.prefab.json"}}]}
  ]})json");
  AwakeNotes().clear();
  Scene* scene = LoadFile("scenes/Shop.scene.json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  auto* a = Root(scene, "A")->GetComponent<ScProbe>();
  auto* b = Root(scene, "B")->GetComponent<ScProbe>();
  ASSERT_TRUE(a->palette && b->palette);
  // B spells the path "./data//red.asset.json". Both spellings have to lead to one asset, or the
  // file would be loaded twice.
  EXPECT_EQ(a->palette.get(), b->palette.get());
  ScPalette* red = a->palette.get();
  // The name comes from the file, without its folder and ".asset.json", and is separate from the
  // title field, which says "Red".
  EXPECT_EQ(red->name(), "red");
  EXPECT_EQ(red->title, "Red");
  ASSERT_EQ(red->colors.size(), 2u);
  EXPECT_EQ(red->colors[1], Color(0, 0, 1, 1));
  // Assets naming each other in a ring.
  ASSERT_TRUE(red->fallback);
  EXPECT_EQ(red->fallback->title, "Blue");
  // Blue's fallback has to be the very object that started the load, not a second red and not an
  // empty reference.
  EXPECT_EQ(red->fallback->fallback.get(), red);
  ASSERT_TRUE(a->item);
  EXPECT_EQ(a->item->palette.get(), red);
  // Asking again by path after the scene load gives the object that the scene already uses.
  EXPECT_EQ(AssetDatabase::Load<ScPalette>("data/red.asset.json"), red);
  // The scene never names blue; it was loaded because red refers to it.
  EXPECT_TRUE(AssetDatabase::IsLoaded("data/blue.asset.json"));

  // A prefab named as a value is its template: shared, in no scene, never awoken.
  GameObject* hat = a->item->model.get();
  ASSERT_NE(hat, nullptr);
  // The item in hat.asset.json and the field on B name the same prefab, one from an asset and one
  // from the scene, and both get the one template.
  EXPECT_EQ(b->prefab.get(), hat);
  EXPECT_EQ(hat->name(), "Hat");
  EXPECT_EQ(hat->scene(), nullptr);
  EXPECT_FALSE(hat->GetComponent<ScProbe>()->awoken());
  EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/Hat.prefab.json"), hat);
  // The hat template has a probe as well, so a third note would mean that the template was awoken.
  EXPECT_EQ(AwakeNotes().size(), 2u);  // A and B only

  // Asked for as another type: an error, nothing returned.
  EXPECT_EQ(AssetDatabase::Load<ScItem>("data/red.asset.json"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Asset \"data/red.asset.json\" is a ScPalette, not a ScItem"));
}

// The scene places the same prefab twice, once with overrides and once without. The second
// instance and the template show that a change to the first one stays there.
TEST(SceneFile, PrefabInstancesWithOverrides) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  content.Write("prefabs/Anchor.prefab.json", kAnchorPrefab);
  // An override path picks an object, perhaps a component, then a field. "Ring/Hint.active" walks
  // child names from the instance's root, and "Ring:ScProbe.label" goes on to a component by type.
  // With nothing before the colon, as in ":ScProbe.count", the root itself is meant.
  // "#ringProbe.steps" starts from an id inside the prefab, whatever object it sits on. Fields may
  // go deeper, as in "steps[0].label".
  content.Write("scenes/Level.scene.json", R"json({"objects": [
    {"name": "World", "id": "world"},
    {"prefab": "prefabs/Anchor.prefab.json", "id": "a1", "transform": {"position": [1, 0, 0]}, "overrides": [
      {"path": ":ScProbe.count", "value": 5},
      {"path": "Ring:ScProbe.label", "value": "changed"},
      {"path": "Ring/Hint.active", "value": false},
      {"path": "#ringProbe.steps", "value": [{"level": 1}]},
      {"path": "#ringProbe.steps[0].label", "value": "first"},
      {"path": "Ring:ScEmitter.enabled", "value": false},
      {"path": "Target.transform.anchorMin", "value": [0.1, 0.2]},
      {"path": "Target.transform.position", "value": [0, 3, 0]},
      {"path": "#main.target", "value": {"ref": "world"}}
    ], "children": [{"name": "Extra"}]},
    {"prefab": "prefabs/Anchor.prefab.json", "name": "Second", "active": false},
    {"name": "User", "components": [{"type": "ScProbe", "partner": {"ref": "a1/ringProbe"}, "target": {"ref": "a1"}}]}
  ]})json");
  Scene* scene = LoadFile("scenes/Level.scene.json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  GameObject* world = Root(scene, "World");
  GameObject* first = Root(scene, "Anchor");  // an instance keeps the prefab's name
  GameObject* second = Root(scene, "Second");
  // Checked before use, as both pointers are dereferenced throughout the rest of the test.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->transform()->localPosition(), Vector3(1, 0, 0));
  EXPECT_FALSE(second->activeSelf());

  auto* main1 = first->GetComponent<ScProbe>();
  GameObject* ring1 = first->transform()->Find("Ring")->gameObject();
  auto* ringProbe1 = ring1->GetComponent<ScProbe>();
  EXPECT_EQ(main1->count, 5);
  EXPECT_EQ(ringProbe1->label, "changed");
  ASSERT_EQ(ringProbe1->steps.size(), 1u);
  // Overrides are applied in the order they are written. The prefab gives this probe no steps, so
  // the override that sets a list of one has to come before the one that names steps[0].
  EXPECT_EQ(ringProbe1->steps[0].label, "first");
  EXPECT_FALSE(ring1->GetComponent<ScEmitter>()->enabled());
  EXPECT_FALSE(first->transform()->Find("Ring/Hint")->gameObject()->activeSelf());
  // The instance keeps the transform type chosen in the prefab; a plain transform would have no
  // anchorMin to override.
  auto* box = dynamic_cast<ScBoxTransform*>(first->transform()->Find("Target"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->anchorMin, Vector2(0.1f, 0.2f));
  // The prefab has (0, 2, 0). Position is overridden through the same "transform" path as the
  // fields that belong to the special type.
  EXPECT_EQ(box->localPosition(), Vector3(0, 3, 0));
  // The id "world" belongs to the scene, not to the prefab: a reference in an override value is
  // looked up in the file where the override is written.
  EXPECT_EQ(main1->target.get(), world);
  EXPECT_EQ(main1->partner.get(), ringProbe1);  // inside the instance: its own copy
  // Children listed with an instance are added to those from the prefab; Ring and Target were
  // found above as well.
  EXPECT_NE(first->transform()->Find("Extra"), nullptr);

  // The second instance has the prefab's values and its own internal references.
  auto* main2 = second->GetComponent<ScProbe>();
  GameObject* ring2 = second->transform()->Find("Ring")->gameObject();
  EXPECT_EQ(main2->count, 1);
  EXPECT_EQ(ring2->GetComponent<ScProbe>()->label, "ring");
  // Each instance is wired to its own Ring. If references still pointed at the template or the
  // first instance, this comparison would fail.
  EXPECT_EQ(main2->partner.get(), ring2->GetComponent<ScProbe>());
  EXPECT_EQ(main2->target.get(), ring2);
  EXPECT_EQ(dynamic_cast<ScBoxTransform*>(second->transform()->Find("Target"))->anchorMin, Vector2(0.5f, 0.5f));

  // The scene reaches inside an instance by "instance/id".
  auto* user = Root(scene, "User")->GetComponent<ScProbe>();
  EXPECT_EQ(user->partner.get(), ringProbe1);
  // The instance's id alone means its root object.
  EXPECT_EQ(user->target.get(), first);

  // The template is untouched.
  GameObject* tmpl = AssetDatabase::LoadPrefab("prefabs/Anchor.prefab.json");
  ASSERT_NE(tmpl, nullptr);
  // The first instance was set to 5, so a 5 here would mean that the override was written into the
  // shared template.
  EXPECT_EQ(tmpl->GetComponent<ScProbe>()->count, 1);
  EXPECT_EQ(tmpl->GetComponent<ScProbe>()->target.get(), tmpl->transform()->Find("Ring")->gameObject());
}

TEST(SceneFile, PrefabInstantiatedAtRunTimeRemapsLikeAnyCopy) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  content.Write("prefabs/Anchor.prefab.json", kAnchorPrefab);
  GameObject* tmpl = AssetDatabase::LoadPrefab("prefabs/Anchor.prefab.json");
  ASSERT_NE(tmpl, nullptr);
  // Cleared after the template is loaded and before the copy is made, so the notes below belong to
  // the copy.
  AwakeNotes().clear();
  GameObject* copy = Instantiate(tmpl, w.Object("Parent")->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(AwakeNotes().size(), 2u);  // main and ring probes of the copy
  auto* main = copy->GetComponent<ScProbe>();
  EXPECT_TRUE(main->awoken());
  // The partner of the main probe is the one on Ring. Its object's parent is the copy, so the
  // reference doesn't lead back into the template.
  EXPECT_EQ(main->partner->gameObject()->transform()->parent(), copy->transform());
}

// Awake may follow references to any object of the file, so the whole scene, prefab instances
// included, has to be built and linked before the first call.
TEST(SceneFile, EveryObjectExistsBeforeTheFirstAwake) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  content.Write("prefabs/Anchor.prefab.json", kAnchorPrefab);
  // The first object refers to a probe in the last one, at a deeper level, and that probe refers
  // to itself. Awaking objects one by one while reading would find the first reference empty.
  content.Write("scenes/Order.scene.json", R"json({"objects": [
    {"name": "First", "components": [{"type": "ScProbe", "partner": {"ref": "last"}}]},
    {"prefab": "prefabs/Anchor.prefab.json"},
    {"name": "Last", "children": [{"name": "Deep", "components": [{"type": "ScProbe", "id": "last", "partner": {"ref": "last"}}]}]}
  ]})json");
  AwakeNotes().clear();
  Scene* scene = LoadFile("scenes/Order.scene.json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  // One probe on First, two in the prefab instance and one on Deep.
  ASSERT_EQ(AwakeNotes().size(), 4u);
  // Awake follows the order of the file: the first entry comes first and the child of the last
  // entry comes last.
  EXPECT_EQ(AwakeNotes()[0].name, "First");
  EXPECT_EQ(AwakeNotes()[3].name, "Deep");
  for (const AwakeNote& n : AwakeNotes()) {
    EXPECT_EQ(n.probesInWorld, 4) << n.name;  // templates are in no scene
  }
  EXPECT_TRUE(AwakeNotes()[0].partnerResolved);
  EXPECT_TRUE(AwakeNotes()[3].partnerResolved);
}

namespace {

// One broken input and the errors its load must write. `scene` is written to the same path in each
// case, so an expected line that starts with another path tells of an error inside one of `files`.
struct ErrorCase {
  const char* name;
  std::map<std::string, std::string> files;  // besides the scene
  const char* scene;
  std::vector<std::string> expected;  // log lines, each exactly
};

}  // namespace

// Runs a table of broken inputs through the same load. Each must leave no scene behind and write
// its errors in the expected order, with the file and the place in it.
TEST(SceneFile, EveryErrorNamesTheFileAndJsonPath) {
  // A string copy of the prefab text, shared by the two cases that try overrides on it.
  const std::string prefab = kAnchorPrefab;
  // Reading goes on after an error, so one load reports several: "wrong kind" expects three lines.
  // Indices in a path count from 0, so the third object is $.objects[2]. When a named file is
  // itself broken, its own errors come first and the line for the place that names it follows. A
  // failure isn't reported again by what depends on it: "missing prefab" also has a reference to
  // "p/x", inside the instance that never came to be, yet expects one line. The numbers beyond a
  // float are finite as doubles; a float ends near 3.4e38.
  const std::vector<ErrorCase> cases = {
      {"unknown field", {}, R"json({"objects": [{"name": "a"}, {"name": "b"}, {"components": [{"type": "ScProbe", "m_Level": 3}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[2].components[0].m_Level: unknown field"}},
      {"unknown type", {}, R"json({"objects": [{"components": [{"type": "Nope"}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].type: unknown type \"Nope\""}},
      {"not a component", {}, R"json({"objects": [{"components": [{"type": "ScPalette"}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].type: \"ScPalette\" is not a component"}},
      {"unknown object member", {}, R"json({"objects": [{"nmae": "x"}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].nmae: unknown field"}},
      {"wrong kind", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "count": "x", "flag": 1, "steps": {}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].count: expected an integer, got the string \"x\"",
        "scenes/Game 1.scene.json: $.objects[0].components[0].flag: expected true or false, got the number 1",
        "scenes/Game 1.scene.json: $.objects[0].components[0].steps: expected an array (a list of ScStep), got an object"}},
      {"not an integer", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "count": 1.5}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].count: expected an integer, got the number 1.5"}},
      {"vector size", {}, R"json({"objects": [{"transform": {"position": [1, 2]}}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].transform.position: expected 3 numbers, got 2"}},
      {"number beyond a float", {},
       R"json({"objects": [{"transform": {"position": [1, 1e39, 0], "rotation": {"y": -4e38}, "scale": [1, 1, 3.5e38]},
                            "components": [{"type": "ScProbe", "speed": 1e300, "step": {"weights": [0.5, -1e39]}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].transform.position[1]: number 1e+39 is out of the range of a float",
        "scenes/Game 1.scene.json: $.objects[0].transform.rotation.y: number -4e+38 is out of the range of a float",
        "scenes/Game 1.scene.json: $.objects[0].transform.scale[2]: number 3.5e+38 is out of the range of a float",
        "scenes/Game 1.scene.json: $.objects[0].components[0].speed: number 1e+300 is out of the range of a float",
        "scenes/Game 1.scene.json: $.objects[0].components[0].step.weights[1]: number -1e+39 is out of the range of a float"}},
      {"enum name", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "mood": "Sad"}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].mood: unknown value \"Sad\" of ScMood (expected one of "
        "Calm, Happy, Angry, or a number)"}},
      {"record field", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "steps": [{"lvl": 1}]}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].steps[0].lvl: unknown field"}},
      {"dangling reference", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "partner": {"ref": "ghost"}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].partner.ref: dangling reference \"ghost\": no object or "
        "component with this id in the file"}},
      {"reference of the wrong kind", {}, R"json({"objects": [{"id": "plain"}, {"components": [{"type": "ScProbe", "partner": {"ref": "plain"}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[1].components[0].partner: wrong kind: \"plain\" is an object without a ScProbe"}},
      {"asset of the wrong type", {{"data/hat.asset.json", R"json({"type": "ScItem"})json"}},
       R"json({"objects": [{"components": [{"type": "ScProbe", "palette": {"asset": "data/hat.asset.json"}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].palette: wrong kind: \"data/hat.asset.json\" is a ScItem, "
        "the field takes a ScPalette"}},
      {"missing asset", {}, R"json({"objects": [{"components": [{"type": "ScProbe", "palette": {"asset": "data/none.asset.json"}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].components[0].palette.asset: missing file \"data/none.asset.json\""}},
      {"asset with errors", {{"data/bad.asset.json", R"json({"type": "ScPalette", "nope": 1, "fallback": {"ref": "x"}})json"}},
       R"json({"objects": [{"components": [{"type": "ScProbe", "palette": {"asset": "data/bad.asset.json"}}]}]})json",
       {"data/bad.asset.json: $.nope: unknown field",
        "data/bad.asset.json: $.fallback.ref: local references only work inside scene and prefab files; name an asset "
        "with {\"asset\": \"path\"}",
        "scenes/Game 1.scene.json: $.objects[0].components[0].palette.asset: \"data/bad.asset.json\" couldn't be loaded"}},
      {"asset of an unknown type", {{"data/odd.asset.json", R"json({"type": "ScProbe"})json"}},
       R"json({"objects": [{"components": [{"type": "ScProbe", "palette": {"asset": "data/odd.asset.json"}}]}]})json",
       {"data/odd.asset.json: $.type: \"ScProbe\" is not a data asset type",
        "scenes/Game 1.scene.json: $.objects[0].components[0].palette.asset: \"data/odd.asset.json\" couldn't be loaded"}},
      {"missing prefab", {}, R"json({"objects": [{"prefab": "prefabs/None.prefab.json", "id": "p"}, {"components": [{"type": "ScProbe", "target": {"ref": "p/x"}}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].prefab: missing file \"prefabs/None.prefab.json\""}},
      {"path out of the content folder", {}, R"json({"objects": [{"prefab": "../secret.prefab.json"}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].prefab: \"../secret.prefab.json\" is not a path inside the content folder"}},
      {"prefab containing itself", {{"prefabs/Loop.prefab.json", R"json({"children": [{"prefab": "prefabs/Loop.prefab.json"}]})json"}},
       R"json({"objects": [{"prefab": "prefabs/Loop.prefab.json"}]})json",
       {"prefabs/Loop.prefab.json: $.children[0].prefab: \"prefabs/Loop.prefab.json\" couldn't be loaded: it contains an "
        "instance of itself",
        "scenes/Game 1.scene.json: $.objects[0].prefab: \"prefabs/Loop.prefab.json\" couldn't be loaded"}},
      {"override of an unknown child", {{"prefabs/Anchor.prefab.json", prefab}},
       R"json({"objects": [{"prefab": "prefabs/Anchor.prefab.json", "overrides": [{"path": "Nope.active", "value": false}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].overrides[0].path: no object \"Nope\" in the instance of "
        "\"prefabs/Anchor.prefab.json\""}},
      {"override of an unknown field", {{"prefabs/Anchor.prefab.json", prefab}},
       R"json({"objects": [{"prefab": "prefabs/Anchor.prefab.json", "overrides": [{"path": "Ring:ScProbe.lable", "value": "x"}, {"path": "#main.count", "value": "x"}]}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].overrides[0].path: unknown field \"lable\" of \"ScProbe\" on \"Ring\"",
        "scenes/Game 1.scene.json: $.objects[0].overrides[1].value: expected an integer, got the string \"x\""}},
      {"duplicate id", {}, R"json({"objects": [{"id": "x"}, {"id": "x"}]})json",
       {"scenes/Game 1.scene.json: $.objects[1].id: duplicate id \"x\" (first at $.objects[0])"}},
      {"layer", {}, R"json({"objects": [{"layer": 40}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].layer: a layer is 0 to 31, got 40"}},
      {"transform type", {}, R"json({"objects": [{"transform": {"type": "ScProbe"}}]})json",
       {"scenes/Game 1.scene.json: $.objects[0].transform.type: \"ScProbe\" is not a transform type"}},
      {"malformed JSON", {}, "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
       {"scenes/Game 1.scene.json: $: malformed JSON: parse error at line 2, column 16: syntax error while parsing "
        "object key - unexpected '}'; expected string literal"}},
  };
  for (const ErrorCase& c : cases) {
    // Adds the name of the case to any failure below; otherwise a failed line wouldn't tell which
    // entry it came from.
    SCOPED_TRACE(c.name);
    // A new world and folder for each case, so that log lines, loaded assets and files of one case
    // can't reach the next.
    atelier::test::TestWorld w;
    ContentFolder content(w);
    for (auto& [path, text] : c.files) content.Write(path, text);
    content.Write("scenes/Game 1.scene.json", c.scene);
    SceneManager::LoadScene("scenes/Game 1.scene.json", LoadSceneMode::Additive);
    // One error is enough to drop the whole scene, even when other objects in it are fine, as in
    // "unknown field" with two good objects before the bad one.
    EXPECT_EQ(Engine::Current().FindScene("scenes/Game 1.scene.json"), nullptr);
    std::vector<std::string> errors;
    // Searching backwards from position 0 can match at the very start alone, so this leaves out
    // lines that begin with "Scene \". That closing line is the same for all cases and is checked
    // separately below.
    for (auto& line : w.log().lines())
      if (line.level == LogLevel::Error && line.text.rfind("Scene \"", 0) != 0) errors.push_back(line.text);
    // Whole lists are compared, so an extra line, a missing one or a changed order fails the case
    // as surely as a wrong text.
    EXPECT_EQ(errors, c.expected) << w.log().Dump();
    EXPECT_TRUE(w.log().Has(LogLevel::Error, "Scene \"scenes/Game 1.scene.json\" couldn't be loaded")) << w.log().Dump();
  }
}

// Scenes can be loaded from a string without a file. No ContentFolder is needed here because the
// text names no other file.
TEST(SceneFile, LoadFromTextForToolsAndTests) {
  atelier::test::TestWorld w;
  Scene* scene = SceneManager::LoadSceneFromJson(R"json({"objects": [{"name": "Snippet", "components": [{"type": "ScProbe", "count": 2}]}]})json");
  ASSERT_NE(scene, nullptr);
  // No path was given, so the scene takes its name from the default one,
  // "scenes/Snippet.scene.json", which also appears in error messages. That the object has the
  // same name is chance.
  EXPECT_EQ(scene->name(), "Snippet");
  EXPECT_EQ(Root(scene, "Snippet")->GetComponent<ScProbe>()->count, 2);
  EXPECT_TRUE(Root(scene, "Snippet")->GetComponent<ScProbe>()->awoken());
  // The second argument is the path to show in messages. No such file is written here; the text
  // still comes from the first argument.
  EXPECT_EQ(SceneManager::LoadSceneFromJson("{\"objects\": [{\"components\": [{\"type\": \"Nope\"}]}]}", "scenes/T.scene.json"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "scenes/T.scene.json: $.objects[0].components[0].type: unknown type \"Nope\""));
}

// A failed load must leave no trace among the loaded assets. Otherwise a later request would get
// the half-read object, or the old failure, although the file has been corrected since.
TEST(SceneFile, FailedAssetKeepsNothingAndLoadsOnceFixed) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  content.Write("data/blue.asset.json", R"json({"type": "ScPalette", "title": "Blue"})json");
  // The file is well-formed JSON and its fallback is good; the number given as title is enough to
  // fail the whole asset.
  content.Write("data/red.asset.json", R"json({"type": "ScPalette", "fallback": {"asset": "data/blue.asset.json"}, "title": 3})json");
  EXPECT_EQ(AssetDatabase::Load("data/red.asset.json"), nullptr);
  // Two lines are expected: the exact place in the file, then a closing line for the asset that
  // was asked for.
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "data/red.asset.json: $.title: expected a string, got the number 3"));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Asset \"data/red.asset.json\" couldn't be loaded: it has errors"));
  // Nothing half-read stays shared: not the broken asset, nor what it pulled in.
  EXPECT_FALSE(AssetDatabase::IsLoaded("data/red.asset.json"));
  // Blue has no error of its own, but it was loaded on behalf of red and goes with it.
  EXPECT_FALSE(AssetDatabase::IsLoaded("data/blue.asset.json"));

  // The same path now holds a good file. The next load has to read it again and not answer from
  // the failed attempt.
  content.Write("data/red.asset.json", R"json({"type": "ScPalette", "fallback": {"asset": "data/blue.asset.json"}, "title": "Red"})json");
  auto* red = AssetDatabase::Load<ScPalette>("data/red.asset.json");
  ASSERT_NE(red, nullptr);
  // Blue was dropped with the failed load, so it has to be loaded again here as part of red.
  EXPECT_EQ(red->fallback->title, "Blue");

  EXPECT_EQ(AssetDatabase::Load("data/none.asset.json"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Asset \"data/none.asset.json\" couldn't be loaded: missing file"));
}

// Files that don't end in .asset.json go to a loader chosen by their ending. A registered loader
// takes part in everything else: references from scenes, naming, sharing and error reports.
TEST(SceneFile, OtherFilesAreReadByRegisteredLoaders) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  // The ending is given without its dot. The loader returns an object that it hands over to the
  // caller, or null after setting the error text.
  AssetDatabase::RegisterLoader("sctxt", [](const std::string& file, std::string* error) -> std::unique_ptr<Object> {
    // The path received can be opened as it is; the loader doesn't have to add the content folder.
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    // Covers an empty first line as well as a file that can't be opened or has nothing in it,
    // since text stays empty in each case.
    if (text.empty()) {
      *error = "empty palette";
      return nullptr;
    }
    auto palette = std::make_unique<ScPalette>();
    palette->title = text;
    return palette;
  });
  // The loader reads a single line without its line break, so the title is "Warm" and not
  // "Warm\n".
  content.Write("textures/warm.sctxt", "Warm\n");
  content.Write("textures/empty.sctxt", "");
  // Nothing is registered for this ending, so what the file holds plays no part.
  content.Write("textures/photo.scbin", "?");
  Scene* scene = SceneManager::LoadSceneFromJson(R"json({"objects": [{"name": "A", "components": [{"type": "ScProbe", "palette": {"asset": "textures/warm.sctxt"}}]}]})json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();
  ScPalette* warm = Root(scene, "A")->GetComponent<ScProbe>()->palette.get();
  ASSERT_NE(warm, nullptr);
  EXPECT_EQ(warm->title, "Warm");
  // The loader sets just the title; the name comes from the file name without its ending, as for
  // JSON assets.
  EXPECT_EQ(warm->name(), "warm");
  // The result of a loader is kept and shared by path too: this gives the scene's palette and not
  // a second one.
  EXPECT_EQ(AssetDatabase::Load("textures/warm.sctxt"), warm);

  // Two kinds of failure in one scene: a loader that gives up, and an ending without a loader.
  // Both are reported by the same load.
  EXPECT_EQ(SceneManager::LoadSceneFromJson(R"json({"objects": [{"components": [
    {"type": "ScProbe", "palette": {"asset": "textures/empty.sctxt"}},
    {"type": "ScProbe", "palette": {"asset": "textures/photo.scbin"}}]}]})json"), nullptr);
  // The loader's own text follows the file's path and "$", the root, because a file that isn't
  // JSON has no inner path to show.
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "textures/empty.sctxt: $: empty palette"));
  // No loader ever saw this file, so the error stands at the field that names it: the second
  // component, index 1.
  EXPECT_TRUE(w.log().Has(LogLevel::Error,
                          "scenes/Snippet.scene.json: $.objects[0].components[1].palette.asset: \"textures/photo.scbin\" "
                          "couldn't be loaded: no loader reads files like this one (data assets end in .asset.json)"));
}
