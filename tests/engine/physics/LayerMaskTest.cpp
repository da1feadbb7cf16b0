/*
 * Checks the table that gives names to the 32 physics layers, and the bit masks built from those
 * names. Names come from three sources: the built-in ones, calls to SetLayerName, and a JSON array
 * in which the position is the layer number. LayerMask is used through static calls, yet the names
 * last only as long as the engine, so each test first creates a TestWorld. Refused changes return
 * false and log an error, which the tests read back through the world's log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ContentDir.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::WriteFile;
using atelier::test::TestWorld;

TEST(LayerMask, BuiltInNames) {
  TestWorld w;
  struct Case {
    int layer;
    const char* name;
  } cases[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
  }
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(8), "");
  // Numbers outside 0..31 give an empty name, just as an unnamed layer does, so a caller cannot
  // tell the two apart by the result.
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "UI"}), 1 | (1 << 4) | (1 << 5));

  // The default query mask is everything but "Ignore Raycast".
  for (int layer = 0; layer < 32; ++layer)
    EXPECT_EQ(LayerMask::Contains(Physics::kDefaultRaycastLayers, layer), layer != 2) << layer;
  EXPECT_TRUE(LayerMask::Contains(Physics::kAllLayers, 31));
  // A layer outside 0..31 is in no mask, not even the one with all bits set.
  EXPECT_FALSE(LayerMask::Contains(Physics::kAllLayers, 32));
  EXPECT_FALSE(LayerMask::Contains(Physics::kAllLayers, -1));
}

TEST(LayerMask, DesignerNamesAndRefusals) {
  TestWorld w;
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Anchor"));
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Garment"));
  EXPECT_TRUE(LayerMask::SetLayerName(3, "Props"));
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), 8);
  EXPECT_EQ(LayerMask::LayerToName(31), "Garment");
  // Bit 31 is the sign bit of an int, so the shift is done unsigned and the mask comes out
  // negative.
  EXPECT_EQ(LayerMask::GetMask({"Anchor", "Garment"}), static_cast<int>((1u << 8) | (1u << 31)));
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Anchor", "Props"}), (1 << 8) | (1 << 3));
  EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Garment"}), 31));

  struct Refusal {
    int layer;
    const char* name;
    const char* message;
  } refusals[] = {
      {2, "Hidden", "built in as \"Ignore Raycast\""},
      {32, "Over", "outside 0..31"},
      {-1, "Under", "outside 0..31"},
      {9, "Anchor", "already layer 8"},
  };
  for (const Refusal& r : refusals) {
    // Cleared for each row, because two rows expect the same message and an earlier error would
    // satisfy the later check.
    w.log().Clear();
    EXPECT_FALSE(LayerMask::SetLayerName(r.layer, r.name)) << r.name;
    EXPECT_TRUE(w.log().Has(LogLevel::Error, r.message)) << w.log().Dump();
  }
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  // Giving a built-in layer its own name again is harmless.
  EXPECT_TRUE(LayerMask::SetLayerName(4, "Water"));

  // Unnaming frees the name.
  EXPECT_TRUE(LayerMask::SetLayerName(8, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(9, "Anchor"));
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), 9);
}

// The first world must be gone before the second is made, hence the inner scope.
TEST(LayerMask, NamesBelongToOneEngine) {
  {
    TestWorld w;
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Anchor"));
  }
  TestWorld fresh;
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), -1);
}

TEST(LayerMask, UnknownNameInMaskWarnsOnce) {
  TestWorld w;
  // An unknown name adds no bit and the known ones still count. The second call repeats the same
  // wrong name and must not log it again.
  EXPECT_EQ(LayerMask::GetMask({"Anchr", "Water"}), 1 << 4);
  EXPECT_EQ(LayerMask::GetMask({"Anchr"}), 0);
  EXPECT_EQ(w.log().Count(LogLevel::Warning, "no layer is named \"Anchr\""), 1) << w.log().Dump();
}

TEST(LayerMask, NamesFromTheContentFolder) {
  TestWorld w;
  std::filesystem::create_directories(w.Path("content"));
  ContentDir::SetCurrent(w.Path("content"));
  // LoadNames is not called here: the lookups below find this file through the current content
  // folder. The file is written after SetCurrent, so the names cannot have been read at that
  // point.
  WriteFile(w.Path("content/layers.json"), R"(["Default", "", "", "", "", "", "", "", "Anchor", "Garment"])");
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Garment"), 9);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");  // "" keeps a built-in name
  EXPECT_FALSE(w.log().Has(LogLevel::Error, "layers.json")) << w.log().Dump();
}

TEST(LayerMask, BrokenEntriesOfANamesFileAreReportedAndSkipped) {
  TestWorld w;
  std::string file = w.Path("layers.json");
  // The array holds 33 entries: "Extra" has index 32, one past the last layer. The faults are a
  // number at 1, a new name for a built-in layer at 4 and a repeated name at 9.
  WriteFile(file, R"(["Default", 3, "", "", "Lake", "", "", "", "Anchor", "Anchor", "", "", "", "", "", "",
                      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Extra"])");
  // False means that something was refused, not that nothing was loaded: the valid "Anchor" at
  // index 8 stays in force, as checked below.
  EXPECT_FALSE(LayerMask::LoadNames(file));
  struct Expected {
    const char* where;
    const char* message;
  } errors[] = {
      {"$[1]", "expected a string"},
      {"$[4]", "layer 4 is built in as \"Water\""},
      {"$[9]", "the name \"Anchor\" is already layer 8"},
      {"$[32]", "there are only 32 layers"},
  };
  for (const Expected& e : errors)
    EXPECT_TRUE(w.log().Has(LogLevel::Error, file + ": " + e.where + ": " + e.message)) << e.where << "\n" << w.log().Dump();
  EXPECT_EQ(LayerMask::NameToLayer("Anchor"), 8);
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(9), "");

  // Here the file as a whole is unusable, so the error points at the root, "$", instead of an
  // entry.
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {{"{\"Anchor\": 8}", "$: expected an array"}, {"[\"Anchor\"", "$: malformed JSON"}};
  for (const Bad& b : bad) {
    w.log().Clear();
    WriteFile(file, b.text);
    EXPECT_FALSE(LayerMask::LoadNames(file));
    EXPECT_TRUE(w.log().Has(LogLevel::Error, file + ": " + b.message)) << w.log().Dump();
  }
  w.log().Clear();
  EXPECT_FALSE(LayerMask::LoadNames(w.Path("missing.json")));
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "missing.json: cannot read")) << w.log().Dump();
}
