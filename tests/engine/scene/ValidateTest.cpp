/*
 * Checks ValidateContent, which takes a content folder and returns its errors as strings made of
 * file, JSON path and message. The tests write a small tree, often the valid one with some files
 * replaced, and compare the complete list, so an extra, missing or reordered error fails them. The
 * two table tests give each case a world and folder of its own, so no file carries over to the
 * next case.
 */
#include "engine/scene/Validate.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/ContentFolder.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace scenetest;

namespace {

// A small valid tree: boot scene with a prefab instance, a data asset and local references.
void WriteValid(const ContentFolder& c) {
  c.Write("build.json", R"json(["scenes/Boot.scene.json", "scenes/Game 1.scene.json"])json");
  c.Write("data/red.asset.json", R"json({"type": "ScPalette", "colors": ["#FF0000"]})json");
  // The probe refers to itself by its id "p". Seen from a scene, the same probe is "hat/p": the id
  // of the instance, then the id inside the prefab.
  c.Write("prefabs/Hat.prefab.json", R"json({"components": [{"type": "ScProbe", "id": "p", "partner": {"ref": "p"}}]})json");
  c.Write("scenes/Boot.scene.json", R"json({"objects": [
    {"prefab": "prefabs/Hat.prefab.json", "id": "hat", "overrides": [{"path": ":ScProbe.count", "value": 2}]},
    {"name": "User", "components": [{"type": "ScProbe", "partner": {"ref": "hat/p"}, "palette": {"asset": "data/red.asset.json"}}]}
  ]})json");
  c.Write("scenes/Game 1.scene.json", R"json({"objects": [{"name": "Empty"}]})json");
}

}  // namespace

TEST(ValidateContent, ValidTreeHasNoError) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteValid(content);
  EXPECT_EQ(ValidateContent(content.dir()), std::vector<std::string>{});
}

TEST(ValidateContent, ListsEveryErrorOnceWithFileAndPath) {
  atelier::test::TestWorld w;
  // Kept to show at the end that validation leaves the current engine and its loaded scenes as
  // they were.
  Engine* caller = &w.engine();
  Scene* callerScene = w.scene();
  ContentFolder content(w);
  WriteValid(content);
  // Index 0 is good; the others are a missing file, a number, an existing file of the wrong kind
  // and a repeat of index 0.
  content.Write("build.json", R"json(["scenes/Boot.scene.json", "scenes/Missing.scene.json", 3, "data/red.asset.json", "scenes/Boot.scene.json"])json");
  // Replaces the valid version. The new build list doesn't name this scene, yet its errors are
  // expected: the files in the folder are checked, listed or not. The two plain objects in front
  // put the bad ones at indexes 2 and 3, which the paths must show.
  content.Write("scenes/Game 1.scene.json", R"json({"objects": [
    {"name": "a"}, {"name": "b"},
    {"components": [{"type": "ScProbe", "m_Level": 3, "partner": {"ref": "ghost"}, "palette": {"asset": "data/none.asset.json"}}]},
    {"prefab": "prefabs/Broken.prefab.json"}
  ]})json");
  // A second user of the broken prefab. The bad mood is reported once, under the prefab's own
  // file, and each scene that uses it gets only a "couldn't be loaded" line.
  content.Write("scenes/Other.scene.json", R"json({"objects": [{"prefab": "prefabs/Broken.prefab.json"}, {"components": [{"type": "Unknown"}]}]})json");
  content.Write("prefabs/Broken.prefab.json", R"json({"components": [{"type": "ScProbe", "mood": "Sad"}]})json");
  // The closing brace is missing. The text is 40 characters long, so the parser stops at column
  // 41, and the two-number color gets no error of its own.
  content.Write("data/bad.asset.json", "{\"type\": \"ScPalette\", \"colors\": [[1, 2]]");
  content.Write("data/kind.asset.json", R"json({"type": "ScItem", "palette": {"asset": "data/other.asset.json"}, "price": true})json");
  // Valid in itself, so it adds no line; it only has the wrong type for the palette field that
  // points to it.
  content.Write("data/other.asset.json", R"json({"type": "ScItem"})json");
  content.Write("notes/readme.txt", "not content");

  std::vector<std::string> errors = ValidateContent(content.dir());
  // Files come in alphabetical order of their paths. Within a file the errors follow the order of
  // the JSON: m_Level, partner, palette.
  const std::vector<std::string> expected = {
      "build.json: $[1]: missing file \"scenes/Missing.scene.json\"",
      "build.json: $[2]: expected a scene path, got 3",
      "build.json: $[3]: \"data/red.asset.json\" is not a scene file (*.scene.json)",
      "build.json: $[4]: \"scenes/Boot.scene.json\" is listed twice",
      "data/bad.asset.json: $: malformed JSON: parse error at line 1, column 41: syntax error while parsing object - "
      "unexpected end of input; expected '}'",
      "data/kind.asset.json: $.palette: wrong kind: \"data/other.asset.json\" is a ScItem, the field takes a ScPalette",
      "data/kind.asset.json: $.price: expected an integer, got true",
      "prefabs/Broken.prefab.json: $.components[0].mood: unknown value \"Sad\" of ScMood (expected one of Calm, Happy, "
      "Angry, or a number)",
      "scenes/Game 1.scene.json: $.objects[2].components[0].m_Level: unknown field",
      "scenes/Game 1.scene.json: $.objects[2].components[0].partner.ref: dangling reference \"ghost\": no object or "
      "component with this id in the file",
      "scenes/Game 1.scene.json: $.objects[2].components[0].palette.asset: missing file \"data/none.asset.json\"",
      "scenes/Game 1.scene.json: $.objects[3].prefab: \"prefabs/Broken.prefab.json\" couldn't be loaded",
      "scenes/Other.scene.json: $.objects[0].prefab: \"prefabs/Broken.prefab.json\" couldn't be loaded",
      "scenes/Other.scene.json: $.objects[1].components[0].type: unknown type \"Unknown\"",
  };
  EXPECT_EQ(errors, expected);
  // The caller's engine is untouched.
  EXPECT_EQ(Engine::TryCurrent(), caller);
  EXPECT_EQ(w.engine().loadedScenes(), std::vector<Scene*>{callerScene});
}

TEST(ValidateContent, NumbersBeyondAFloatAreErrorsWithTheirPlace) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteValid(content);
  // The largest float is about 3.4e38, so all four numbers are too big, or too far below zero, for
  // a float but still fit the double that the parser reads. The path names the member for the
  // object form (position.x) and the index for the array form (rotation[1]). The override's value
  // is reported in the scene, not in the prefab.
  content.Write("scenes/Game 1.scene.json", R"json({"objects": [
    {"name": "Far", "transform": {"position": {"x": 4e38}, "rotation": [0, 1e39, 0], "scale": [-1e300, 1, 1]}},
    {"prefab": "prefabs/Hat.prefab.json", "overrides": [{"path": ":ScProbe.speed", "value": 3.5e38}]}
  ]})json");
  const std::vector<std::string> expected = {
      "scenes/Game 1.scene.json: $.objects[0].transform.position.x: number 4e+38 is out of the range of a float",
      "scenes/Game 1.scene.json: $.objects[0].transform.rotation[1]: number 1e+39 is out of the range of a float",
      "scenes/Game 1.scene.json: $.objects[0].transform.scale[0]: number -1e+300 is out of the range of a float",
      "scenes/Game 1.scene.json: $.objects[1].overrides[0].value: number 3.5e+38 is out of the range of a float",
  };
  EXPECT_EQ(ValidateContent(content.dir()), expected);
}

TEST(ValidateContent, MissingFolderOrBuildList) {
  atelier::test::TestWorld w;
  // With no folder there is no file to name, so the folder's path takes that place in the message.
  EXPECT_EQ(ValidateContent(w.Path("nowhere")), std::vector<std::string>{w.Path("nowhere") + ": $: content folder not found"});
  ContentFolder content(w, "empty");
  // Validation counts a missing build list as an error, while SceneManager at run time only warns
  // and goes on with an empty list.
  EXPECT_EQ(ValidateContent(content.dir()),
            std::vector<std::string>{"build.json: $: missing file (the build list: scene paths, index 0 the boot scene)"});
}

namespace {

// An object with `depth` levels of objects: itself and its only child, grandchild and so on.
std::string Nested(int depth) {
  // Each turn wraps one more object around the leaf, so Nested(3) is two "n" objects and the leaf,
  // and Nested(1) is the leaf alone. The loop keeps the test itself from recursing 7000 times.
  std::string open, close;
  for (int i = 1; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + R"({"name": "leaf"})" + close;
}

// "$.objects[0]" followed by `levels` times ".children[0]".
std::string DeepPath(std::string root, int levels) {
  // DeepPath("$", 2) gives "$.children[0].children[0]": the object two levels below the root, on
  // level 3.
  for (int i = 0; i < levels; ++i) root += ".children[0]";
  return root;
}

}  // namespace

TEST(ValidateContent, ObjectsNestedTooDeepAreAnErrorWithTheirPlaceNotACrash) {
  // 256 levels are allowed (kMaxObjectDepth); the 257th is refused where its children start.
  const std::string tooDeep = ": objects nest deeper than 256 levels, the most a scene or prefab may hold; these "
                              "children are left out (flatten the hierarchy)";
  struct Case {
    const char* name;
    std::string scene;
    // Written for every case; "{}" is a prefab without errors where the scene uses none.
    std::string prefab;
    std::vector<std::string> expected;
  };
  // The object at "$.objects[0]" is level 1, so 255 steps down lead to level 256, the last one
  // allowed, and the error names its children. The 7000 levels give one error there, not one for
  // each level below. In the last case the 16 is the length of the leaf's text, which is swapped
  // for a leaf with the instance as its child. Scene and prefab each stay under the limit; only
  // together do they pass it, so the error belongs to the scene.
  const Case cases[] = {
      {"256 levels", R"({"objects": [)" + Nested(256) + "]}", "{}", {}},
      {"7000 levels in a scene", R"({"objects": [)" + Nested(7000) + "]}", "{}",
       {"scenes/Boot.scene.json: " + DeepPath("$.objects[0]", 255) + ".children" + tooDeep}},
      {"7000 levels in a prefab", R"({"objects": [{"prefab": "prefabs/P.prefab.json"}]})", Nested(7000),
       {"prefabs/P.prefab.json: " + DeepPath("$", 255) + ".children" + tooDeep,
        "scenes/Boot.scene.json: $.objects[0].prefab: \"prefabs/P.prefab.json\" couldn't be loaded"}},
      // 200 levels of prefab under 100 levels of scene: 299 in all.
      {"an instance placed too deep",
       R"({"objects": [)" + Nested(100).replace(Nested(100).find(R"({"name": "leaf"})"), 16,
                                                R"({"name": "leaf", "children": [{"prefab": "prefabs/P.prefab.json"}]})") +
           "]}",
       Nested(200),
       {"scenes/Boot.scene.json: " + DeepPath("$.objects[0]", 100) +
        ".prefab: \"prefabs/P.prefab.json\" holds 200 levels of objects: here they would nest deeper than 256 levels, "
        "the most a scene or prefab may hold; the instance is left out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    atelier::test::TestWorld w;
    ContentFolder content(w);
    content.Write("build.json", R"(["scenes/Boot.scene.json"])");
    content.Write("scenes/Boot.scene.json", c.scene);
    content.Write("prefabs/P.prefab.json", c.prefab);
    EXPECT_EQ(ValidateContent(content.dir()), c.expected);
  }
}

TEST(ValidateContent, BuildListAndLayerNamesTheGameCannotUse) {
  struct Case {
    const char* name;
    std::string build;
    std::string layers;  // empty: no layers.json
    std::vector<std::string> expected;
  };
  // Well-formed JSON, so it has to pass the parser and then be refused as an entry. The message
  // says "an array" where a plain value such as 3 would be printed.
  const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
  // In the truncated file the text is 12 characters long, hence column 13. Empty names may repeat,
  // but "Anchor" at index 9 clashes with the one at index 8. 1e999 is too big even for a double,
  // so the parser itself refuses it and the error has no index.
  const Case cases[] = {
      {"empty build list", "[]", "", {"build.json: $: the build list is empty (it needs the boot scene at index 0)"}},
      {"an entry nested 100000 deep", "[\"scenes/Boot.scene.json\", " + deepArray + "]", "",
       {"build.json: $[1]: expected a scene path, got an array"}},
      {"layers.json not JSON", R"(["scenes/Boot.scene.json"])", R"(["Default", )",
       {"layers.json: $: malformed JSON: parse error at line 1, column 13: syntax error while parsing value - unexpected "
        "end of input; expected '[', '{', or a literal"}},
      {"layers.json not an array", R"(["scenes/Boot.scene.json"])", R"({"Anchor": 8})",
       {"layers.json: $: expected an array of layer names (index = layer number)"}},
      {"layers.json with a bad entry", R"(["scenes/Boot.scene.json"])", R"(["Default", 3, "", "", "", "", "", "", "Anchor", "Anchor"])",
       {"layers.json: $[1]: expected a string (\"\" for an unnamed layer)",
        "layers.json: $[9]: the name \"Anchor\" is already layer 8"}},
      {"layers.json beyond a double", R"(["scenes/Boot.scene.json"])", R"([1e999])",
       {"layers.json: $: malformed JSON: number overflow parsing '1e999'"}},
      {"layers.json that is fine", R"(["scenes/Boot.scene.json"])", R"(["Default", "", "", "", "", "", "", "", "Anchor"])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    atelier::test::TestWorld w;
    ContentFolder content(w);
    content.Write("build.json", c.build);
    // An empty scene adds no errors, so whatever is reported comes from the build list or the
    // layer names.
    content.Write("scenes/Boot.scene.json", R"({"objects": []})");
    // A folder without layers.json is valid: the first two cases expect nothing about it.
    if (!c.layers.empty()) content.Write("layers.json", c.layers);
    EXPECT_EQ(ValidateContent(content.dir()), c.expected);
  }
}
