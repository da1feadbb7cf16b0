/*
 * Drives SceneManager through loads of small JSON scenes that a ContentFolder writes for a
 * TestWorld, and checks the open scenes, the events and the log afterwards. A load requested
 * outside a frame takes effect before the call returns, while one requested by ScWatcher::Update
 * takes effect at the end of that frame. The world comes first, then the folder, then the files,
 * because each builds on the one before. ScWatcher::Destroyed() is a static list shared by the
 * tests, so a test that compares it clears it first.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace scenetest;

namespace {

// Boot, Game 1 and Room (not in the build list) each hold one watched object named after the scene;
// Broken has an unknown component, Garbled is not JSON.
void WriteContent(const ContentFolder& content) {
  // The order fixes the build indexes used below: Boot 0, Game 1 1, Broken 2, Garbled 3. Room is
  // left out on purpose of this list, so its index is -1 although its file exists.
  content.Write("build.json", R"json(["scenes/Boot.scene.json", "scenes/Game 1.scene.json", "scenes/Broken.scene.json", "scenes/Garbled.scene.json"])json");
  // The object takes the scene's name, so an entry in ScWatcher::Destroyed() tells which scene was
  // unloaded.
  for (const char* name : {"Boot", "Game 1", "Room"})
    content.Write(std::string("scenes/") + name + ".scene.json",
                  std::string(R"json({"objects": [{"name": ")json") + name +
                      R"json(", "components": [{"type": "ScWatcher"}, {"type": "ScProbe"}]}]})json");
  // The valid ScWatcher stands before the unknown type: if the loader created the object and then
  // dropped it, "Broken" would turn up in ScWatcher::Destroyed().
  content.Write("scenes/Broken.scene.json", R"json({"objects": [{"name": "Broken", "components": [{"type": "ScWatcher"}, {"type": "Nope"}]}]})json");
  content.Write("scenes/Garbled.scene.json", R"json({"objects": [)json");
}

// Null for no root or for several, so a caller that gets an object also knows that the scene holds
// exactly one root.
GameObject* Only(Scene* scene) {
  auto roots = scene->GetRootGameObjects();
  return roots.size() == 1 ? roots[0] : nullptr;
}

}  // namespace

TEST(SceneManager, BuildListFromTheContentFolder) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
  EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/Game 1.scene.json");
  // A bare name matches the file name without its folder and ".scene.json".
  EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("Game 1"), 1);
  EXPECT_EQ(SceneManager::GetBuildIndexByScenePath("scenes/Room.scene.json"), -1);

  std::vector<std::string> loaded;
  // Records scene and mode in the order of the events; the comparison after the third load shows
  // one event per load.
  Subscription sub = SceneManager::sceneLoaded().Subscribe([&](Scene* s, LoadSceneMode mode) {
    loaded.push_back(s->name() + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
  });
  ASSERT_TRUE(SceneManager::LoadScene(0));  // outside a frame: at once
  Scene* boot = SceneManager::GetActiveScene();
  EXPECT_EQ(boot->name(), "Boot");
  EXPECT_EQ(boot->path(), "scenes/Boot.scene.json");
  EXPECT_EQ(boot->buildIndex(), 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the test world's scene is gone
  // Awake has run by the time LoadScene returns; no frame is needed in between.
  EXPECT_TRUE(Only(boot)->GetComponent<ScProbe>()->awoken());

  // A scene file outside the build list, by path.
  ASSERT_TRUE(SceneManager::LoadScene("scenes/Room.scene.json"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Room");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), -1);

  // Scenes assembled in code still load by their path or name.
  SceneManager::RegisterBuilder("scenes/Code.scene.json", [](Scene&) { GameObject::Create("Built")->AddComponent<ScProbe>(); });
  // No file exists at this path. The scene's name still comes from the last part of the path, just
  // as for a file.
  ASSERT_TRUE(SceneManager::LoadScene("Code"));
  Scene* code = SceneManager::GetActiveScene();
  EXPECT_EQ(code->name(), "Code");
  // The builder ignores its Scene argument, yet "Built" is found here: GameObject::Create puts new
  // objects into the scene being built.
  ASSERT_NE(Only(code), nullptr);
  EXPECT_EQ(Only(code)->name(), "Built");
  EXPECT_TRUE(Only(code)->GetComponent<ScProbe>()->awoken());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Boot:single", "Room:single", "Code:single"}));

  // With four entries the last valid index is 3. A refused load returns false and logs why.
  EXPECT_FALSE(SceneManager::LoadScene(9));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Scene with build index 9 couldn't be loaded: the build list has 4 scenes"));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Scene \"Nowhere\" couldn't be loaded: it is not in the build list"));
}

TEST(SceneManager, SetBuildListReplacesTheFile) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  // Room is not in build.json, so index 0 leading to it shows that the list in code replaces the
  // file's entries and is not added to them.
  SceneManager::SetBuildList({"scenes/Room.scene.json"});
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
  ASSERT_TRUE(SceneManager::LoadScene(0));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Room");
}

TEST(SceneManager, MissingBuildListIsAWarningAndAnEmptyList) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  // The folder holds no files. The count is asked for before the log is checked, and it comes back
  // as 0 where a failure might be expected.
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "build.json: missing file in the content folder"));
}

TEST(SceneManager, BrokenSceneLeavesTheGameWhereItWas) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  ASSERT_TRUE(SceneManager::LoadScene("Boot"));
  Scene* boot = SceneManager::GetActiveScene();
  // The Ref turns false once its object is destroyed, which a raw pointer can't show. The plain
  // `boot` pointer serves only for comparing identity.
  Ref<GameObject> bootObject(Only(boot));
  // Names left by earlier tests would otherwise spoil the comparisons of the whole list below.
  ScWatcher::Destroyed().clear();

  // Errors inside the file: the load is refused before anything is unloaded.
  SceneManager::LoadScene("Broken");
  // Two messages are expected: the error at its place in the file, components[1] because the valid
  // ScWatcher is index 0, and a summary with the number of errors.
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "scenes/Broken.scene.json: $.objects[0].components[1].type: unknown type \"Nope\""));
  EXPECT_TRUE(w.log().Has(LogLevel::Error,
                          "Scene \"scenes/Broken.scene.json\" couldn't be loaded: 1 error; the game stays where it was"));
  // Not JSON: refused at once.
  EXPECT_FALSE(SceneManager::LoadScene("Garbled"));
  // The expected text stops before the parser's own wording, so the check doesn't depend on it.
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "scenes/Garbled.scene.json: $: malformed JSON: "));

  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(bootObject);
  EXPECT_TRUE(bootObject->activeInHierarchy());
  // Nothing of the refused scene ran, nothing of the current one was destroyed.
  EXPECT_TRUE(ScWatcher::Destroyed().empty());

  // The same from game code during a frame: the load happens (and is refused) at the end of it.
  auto* watcher = bootObject->GetComponent<ScWatcher>();
  // ScWatcher::Update passes this name to LoadScene once and then clears it, so each assignment
  // makes one request.
  watcher->loadInUpdate = "Broken";
  w.Frame();
  // During a frame, true means only that the request was accepted. The file's errors come to light
  // at the end of the frame, too late for the return value.
  EXPECT_TRUE(watcher->lastLoadAccepted);
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  EXPECT_TRUE(bootObject);
  // A refused request must not be tried again or take effect in a later frame.
  w.Frames(2);
  EXPECT_TRUE(bootObject);

  // And a good load from a frame replaces it at the end of that frame.
  watcher->loadInUpdate = "Game 1";
  w.Frame();
  // The watcher lived on this object, so its pointer must not be used from here on.
  EXPECT_FALSE(bootObject);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game 1");
  // The list was last cleared before the refused loads, so a single "Boot" also proves that none
  // of them destroyed anything.
  EXPECT_EQ(ScWatcher::Destroyed(), (std::vector<std::string>{"Boot"}));
}

TEST(SceneManager, AsyncLoadReportsProgressAndActivatesWhenAllowed) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  ASSERT_TRUE(SceneManager::LoadScene("Boot"));
  Scene* boot = SceneManager::GetActiveScene();

  auto op = SceneManager::LoadSceneAsync(1);
  // Set before the first frame runs, so the operation has no chance to activate the scene by
  // itself.
  op->allowSceneActivation = false;
  int completed = 0;
  Subscription sub = op->completed.Subscribe([&](AsyncOperation*) { ++completed; });
  EXPECT_FALSE(op->isDone);
  std::vector<float> progress;
  // Reading advances progress by 0.3 a frame up to 0.9; the last tenth is left for the activation.
  for (int i = 0; i < 3; ++i) {
    w.Frame();
    progress.push_back(op->progress);
  }
  EXPECT_NEAR(progress[0], 0.3f, 1e-5);
  EXPECT_NEAR(progress[1], 0.6f, 1e-5);
  EXPECT_NEAR(progress[2], 0.9f, 1e-5);
  // Ready, but not allowed: it waits at 0.9 and the game stays on Boot.
  w.Frames(5);
  EXPECT_NEAR(op->progress, 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  // While it waits, the new scene can't be found through the engine either, so game code doesn't
  // meet a half-open scene.
  EXPECT_EQ(Engine::Current().FindScene("Game 1"), nullptr);

  op->allowSceneActivation = true;
  w.Frame();
  // Asserted rather than expected, because the checks below use the finished operation's scene.
  ASSERT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  ASSERT_NE(op->scene, nullptr);
  EXPECT_EQ(op->scene, SceneManager::GetActiveScene());
  EXPECT_EQ(op->scene->name(), "Game 1");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(Only(op->scene)->GetComponent<ScProbe>()->awoken());
  EXPECT_EQ(completed, 1);
}

TEST(SceneManager, BrokenAsyncLoadFailsAndKeepsTheScene) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  ASSERT_TRUE(SceneManager::LoadScene("Boot"));
  Scene* boot = SceneManager::GetActiveScene();
  // Broken is valid JSON with an unknown component type, Garbled fails in the parser. Both have to
  // end in the same state.
  for (const char* name : {"Broken", "Garbled"}) {
    SCOPED_TRACE(name);
    auto op = SceneManager::LoadSceneAsync(name);
    int completed = 0;
    Subscription sub = op->completed.Subscribe([&](AsyncOperation*) { ++completed; });
    // A good load is ready after three frames, so six leave room for the failure to arrive and for
    // a wrong second `completed` event to show.
    w.Frames(6);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(op->scene, nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), boot);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
  }
  // An unknown name fails before any frame runs, but the caller still gets an operation to look
  // at, not null.
  auto unknown = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(unknown->isDone && unknown->failed);
}

TEST(SceneManager, SingleReplacesEveryOpenSceneAdditiveAddsOne) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteContent(content);
  ASSERT_TRUE(SceneManager::LoadScene("Boot"));
  Scene* boot = SceneManager::GetActiveScene();
  // Survives every later load.
  GameObject* keeper = GameObject::CreateInScene("Keeper", boot);
  // With a watcher on it, the keeper's destruction would add "Keeper" to the list compared below.
  keeper->AddComponent<ScWatcher>();
  auto* keeperProbe = keeper->AddComponent<ScProbe>();
  DontDestroyOnLoad(keeper);
  ScWatcher::Destroyed().clear();

  ASSERT_TRUE(SceneManager::LoadScene("Game 1", LoadSceneMode::Additive));
  // Boot and Game 1. The place where DontDestroyOnLoad keeps its objects is not counted as a
  // scene.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);  // additive keeps the active scene
  EXPECT_NE(Engine::Current().FindScene("Game 1"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Game 1");

  ASSERT_TRUE(SceneManager::LoadScene("scenes/Room.scene.json", LoadSceneMode::Single));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Room");
  // The scenes are unloaded in the order they were opened, and the absence of "Keeper" shows that
  // it was spared.
  EXPECT_EQ(ScWatcher::Destroyed(), (std::vector<std::string>{"Boot", "Game 1"}));
  // The survivor is untouched: same object, still awake and active.
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_TRUE(keeperProbe->awoken());
  EXPECT_TRUE(keeper->activeInHierarchy());

  // Unloading at the end of the frame.
  Scene* room = SceneManager::GetActiveScene();
  ASSERT_TRUE(SceneManager::LoadScene("Boot", LoadSceneMode::Additive));
  // Room is the active scene here. Once it goes, the remaining Boot becomes active, although it
  // was loaded additively.
  EXPECT_TRUE(SceneManager::UnloadScene(room));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
}
