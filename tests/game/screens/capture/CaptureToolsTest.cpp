// The authoring capture tools: names from content stay plain file names inside their folder (no
// separator, no ".."), the thumbnails of TriggerCapture named after the item and the time, one per
// child of ItemsScreenshotsTaker, the screen of ThumbnailTaker in the first free file name, the
// two-pass method's alpha, and the three developer options run by the game on its own level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/DevConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "game/remote/DeveloperOptions.h"
#include "game/screens/capture/CaptureFiles.h"
#include "game/screens/capture/CaptureScreenshot.h"
#include "game/screens/capture/ItemsScreenshotsTaker.h"
#include "game/screens/capture/ThumbnailTaker.h"
#include "game/screens/capture/TriggerCapture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using atelier::test::TestWorld;
using engine::GameObject;

namespace {

// Every file under `dir`, as paths relative to it.
std::vector<std::string> FilesUnder(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error code makes a folder that does not exist give an empty list instead of an exception,
  // so callers need not check whether a capture created its folder.
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  // Directory iteration has no guaranteed order; sorting lets tests compare whole lists.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CaptureFiles, OnlyPlainNamesMayNameAFileOrFolder) {
  for (const char* name : {"SunHat", "Sun Hat", "Thumbnail(1).png", "Hat_12-30-05-001.png", "pose.v2"})
    EXPECT_TRUE(CaptureFiles::IsSafeName(name)) << name;
  // These are std::string because the last name holds a zero character: with its length of 5 it is
  // "Hat", the zero and "x", while a C string would end at "Hat" and be accepted. Note that "a..b"
  // is refused too, although it has no separator.
  for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("../Hat"),
                                 std::string("Hats/Sun"), std::string("/tmp/Hat"), std::string("Hat\\..\\x"),
                                 std::string("a..b"), std::string("C:\\Hat"), std::string("Hat\0x", 5)})
    EXPECT_FALSE(CaptureFiles::IsSafeName(name)) << name;
}

// A working folder inside a scratch folder, so that anything written beside or above it shows.
class CaptureTools : public ::testing::Test {
 protected:
  void SetUp() override {
    working = w.Path("work");
    fs::create_directories(working);
    CaptureFiles::SetWorkingFolder(working);
    engine::Screen::SetSize(64, 96);
  }
  // The working folder is shared by the whole process, so it is reset before the scratch folder
  // goes away with the world.
  void TearDown() override { CaptureFiles::SetWorkingFolder({}); }
  // Called by the tests rather than by SetUp, so that one can first run a capture with no camera
  // at all.
  engine::Camera* MainCamera() {
    GameObject* go = w.Object("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
    return camera;
  }
  // Every file written anywhere in the scratch folder but the settings store.
  std::vector<std::string> Written() const {
    std::vector<std::string> out;
    // Searches from the scratch root, one level above the working folder, so a file written beside
    // that folder is found as well. The prefix test leaves out every name that begins with
    // "settings.db".
    for (const std::string& f : FilesUnder(w.dir()))
      if (f.rfind("settings.db", 0) != 0) out.push_back(f);
    return out;
  }

  TestWorld w;
  std::string working;
};

TEST_F(CaptureTools, TriggerCaptureNamesTheThumbnailAfterTheItemAndTheTime) {
  engine::Camera* camera = MainCamera();
  // This mask does not include layer 31, which the capture uses, so the capture has to change it
  // for a moment and a forgotten restore would show in the check below.
  camera->SetCullingMask(0x0f);
  auto* trigger = w.Object("Capture")->AddComponent<TriggerCapture>();
  trigger->SizeX = 40;
  trigger->SizeY = 30;
  trigger->screenshotLayer = 1 << 31;
  // Both capture methods must give the same file name pattern, size and folder, so they run
  // through the same checks.
  for (bool simple : {false, true}) {
    trigger->UseSimple = simple;
    const std::string path = trigger->TakeNewScreenshot("Sun Hat");
    ASSERT_FALSE(path.empty());
    // The time is two, two, two and three digits, as in "Sun Hat_12-30-05-001.png". The match
    // covers the whole file name, so nothing may follow the extension.
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex(R"(Sun Hat_\d\d-\d\d-\d\d-\d\d\d\.png)")))
        << path;
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(working) / "ItemsThumbnails");
    std::unique_ptr<engine::Texture> picture = engine::ImageCodec::LoadTextureFile(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 30);
    EXPECT_EQ(camera->cullingMask(), 0x0f) << "the main camera's mask is given back";
    fs::remove(path);
  }
}

TEST_F(CaptureTools, ANameFromContentNeverLeavesItsFolder) {
  MainCamera();
  auto* trigger = w.Object("Capture")->AddComponent<TriggerCapture>();
  trigger->SizeX = trigger->SizeY = 8;
  // Taken from ItemsThumbnails, "../escaped" would land in the working folder and "../../escaped"
  // in the scratch root; the Written check after the loop covers both places.
  for (const char* name : {"../escaped", "../../escaped", "/tmp/escaped", "Hats/escaped", "..\\escaped", ".."}) {
    EXPECT_EQ(trigger->TakeNewScreenshot(name), "") << name;
    EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "is not a plain name")) << name;
  }
  EXPECT_TRUE(FilesUnder(working + "/ItemsThumbnails").empty());
  EXPECT_TRUE(Written().empty());
  EXPECT_FALSE(fs::exists("/tmp/escaped_"));

  // A folder name from content is held to the same rule.
  auto* taker = w.Object("Thumbnails")->AddComponent<ThumbnailTaker>();
  for (const char* folder : {"../Thumbnails", "/tmp/Thumbnails-escaped", "a/b", ".."}) {
    taker->m_Directory = folder;
    taker->TakeScreenshots();
    // TakeScreenshots returns before the capture has ended, so a few frames pass before the result
    // is read.
    w.Frames(3);
    EXPECT_FALSE(taker->running());
    EXPECT_EQ(taker->lastFile(), "") << folder;
  }
  EXPECT_TRUE(Written().empty());
  EXPECT_FALSE(fs::exists("/tmp/Thumbnails-escaped"));
}

TEST_F(CaptureTools, TheItemsTakerTakesEachChildAloneOnItsLayerAndShowsThemAllAfter) {
  MainCamera();
  GameObject* rig = w.Object("Items rig");
  rig->SetLayer(31);
  auto* trigger = rig->AddComponent<TriggerCapture>();
  trigger->SizeX = trigger->SizeY = 16;
  trigger->screenshotLayer = 1 << 31;
  auto* taker = rig->AddComponent<ItemsScreenshotsTaker>();
  GameObject* items = w.Object("Items");
  taker->itemsParent = items->transform();
  std::vector<GameObject*> children;
  // The refused name sits between two good ones, so the third child shows whether the taker
  // carries on after a refusal.
  for (const char* name : {"Hat", "../Bag", "Shoes"}) children.push_back(GameObject::Create(name, items->transform()));
  GameObject* below = GameObject::Create("Brim", children[0]->transform());
  // An inactive item is photographed too, and it ends up active like the others rather than going
  // back to its former state.
  children[2]->SetActive(false);

  const std::vector<std::string> written = taker->TakeScreenshots();
  // The results follow the order of the children and leave no empty entry for the refused one, so
  // "Shoes" is at index 1 and not 2.
  ASSERT_EQ(written.size(), 2u) << "no file for the name that is not plain";
  EXPECT_EQ(fs::path(written[0]).filename().string().rfind("Hat_", 0), 0u);
  EXPECT_EQ(fs::path(written[1]).filename().string().rfind("Shoes_", 0), 0u);
  for (GameObject* child : children) {
    EXPECT_TRUE(child->activeSelf()) << child->name();
    EXPECT_EQ(child->layer(), 31) << child->name();
  }
  EXPECT_EQ(below->layer(), 31) << "an item's whole tree goes on the layer";
}

TEST_F(CaptureTools, ThumbnailTakerSavesTheScreenUnderTheFirstFreeName) {
  auto* taker = w.Object("Thumbnails")->AddComponent<ThumbnailTaker>();
  taker->TakeScreenshots();
  w.Frames(3);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Warning, ThumbnailTaker::kNoCameraWarning));
  EXPECT_TRUE(Written().empty());

  MainCamera();
  for (const char* want : {"Thumbnail.png", "Thumbnail(1).png", "Thumbnail(2).png"}) {
    taker->TakeScreenshots();
    // If this second call were not ignored, the first round would also write "Thumbnail(1).png",
    // and the expected names would no longer match.
    taker->TakeScreenshots();  // one run at a time
    w.Frames(3);
    EXPECT_EQ(fs::path(taker->lastFile()).filename().string(), want);
  }
  // In the sorted list "(" comes before ".", so the numbered names precede the plain one.
  EXPECT_EQ(FilesUnder(working + "/Thumbnails"), (std::vector<std::string>{"Thumbnail(1).png", "Thumbnail(2).png", "Thumbnail.png"}));
  std::unique_ptr<engine::Texture> shot = engine::ImageCodec::LoadTextureFile(taker->lastFile());
  ASSERT_NE(shot, nullptr);
  // The picture has the size of the screen set in SetUp, unlike TriggerCapture, which uses its own
  // SizeX and SizeY.
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 96);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Info, "screenshots in " + working + "/Thumbnails"));
}

TEST(CaptureScreenshotTwoPass, AlphaIsWhatTheBackgroundsChangeAndColourIsUnpremultiplied) {
  // One pixel each: opaque red, half-covered orange, nothing (the backgrounds show through).
  engine::Texture overBlack, overWhite;
  overBlack.SetPixels(3, 1, {255, 0, 0, 255, 128, 64, 0, 255, 0, 0, 0, 255});
  overWhite.SetPixels(3, 1, {255, 0, 0, 255, 255, 191, 127, 255, 255, 255, 255, 255});
  std::unique_ptr<engine::Texture> combined = CaptureScreenshot::CombineTwoPass(overBlack, overWhite);
  ASSERT_NE(combined, nullptr);
  // The middle pixel changes by 127 between the backgrounds (128 to 255, 64 to 191, 0 to 127), so
  // its alpha is 255 - 127 = 128. Dividing the colour over black by that alpha gives 128 * 255 /
  // 128 = 255 and 64 * 255 / 128 = 127.5, rounded to 128. The first pixel does not change and
  // stays opaque. The last changes by the full 255, so its alpha is 0 and its colour must come out
  // as 0 without a division by that alpha.
  EXPECT_EQ(combined->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 128, 0, 128, 0, 0, 0, 0}));
  engine::Texture other;
  other.SetPixels(1, 1, {0, 0, 0, 255});
  EXPECT_EQ(CaptureScreenshot::CombineTwoPass(overBlack, other), nullptr) << "sizes differ";
}

TEST(CaptureOptions, TheToolsAreDeveloperOptions) {
  // Cleared first, so that an option registered earlier in the process cannot pass for one
  // registered here.
  engine::DevConsole::Clear();
  RegisterDeveloperOptions();
  if (!engine::DevConsole::Available()) GTEST_SKIP() << "a release build has no developer options";
  for (const char* option : {"ItemsScreenshots", "LevelScreenshot", "Thumbnail"})
    EXPECT_TRUE(engine::DevConsole::Has(option)) << option;
  engine::DevConsole::Clear();
}

TEST(CaptureOptions, TheGameWritesTheThumbnailsIntoItsWorkingFolder) {
  // The data folder is separate from the working folder, so the settings the program stores do not
  // enter the file count below.
  atelier::test::TempDir data, working;
  const atelier::test::ProgramResult run = atelier::test::RunAtelier(
      {"--headless", "--data", data.path, "--frames", "90", "--dev-option", "ItemsScreenshots", "--dev-option",
       "LevelScreenshot", "--dev-option", "Thumbnail"},
      working.path);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> files = FilesUnder(working.path);
  const auto count = [&](const std::string& pattern) {
    // The pattern must match the whole relative path, so a thumbnail in another folder is not
    // counted.
    return std::count_if(files.begin(), files.end(), [&](const std::string& f) { return std::regex_match(f, std::regex(pattern)); });
  };
  // The character's accessory holders (two hats, shoes, a bag, two jewels) and the level by its
  // design name.
  for (const char* holder : {"SunHat", "Beret", "Heels", "Handbag", "Earrings", "Necklace", "ClothRig"})
    EXPECT_EQ(count(std::string("ItemsThumbnails/") + holder + R"(_\d\d-\d\d-\d\d-\d\d\d\.png)"), 1) << holder << "\n" << run.output;
  EXPECT_EQ(count(R"(Thumbnails/Thumbnail\.png)"), 1);
  // Seven item pictures and one screen picture make 8, so an additional file anywhere in the
  // working folder fails the test.
  EXPECT_EQ(files.size(), 8u);
  EXPECT_TRUE(atelier::test::Has(run.output, "Capture: wrote " + working.path + "/ItemsThumbnails/SunHat_"));
}

}  // namespace
