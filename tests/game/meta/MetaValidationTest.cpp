// The meta's content checks of --validate on a small content folder: a room scene without a camera,
// an item without an object and an object for an unknown item are named with their files.
#include "game/meta/MetaValidation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Paths are relative to the temporary content folder. The parent folders are made before the
// write, so nested files can be put in any order.
void Put(const std::string& dir, const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(dir + "/" + path).parent_path());
  WriteFile(dir + "/" + path, text);
}

// One string lets a substring search cover all the messages and lets a failing check print the
// whole list. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(MetaValidation, NamesTheRoomSceneProblems) {
  TempDir d;
  // The files form a chain of references: the loader prefab names City, City names the currency
  // and the room Den, and Den names its scene file.
  Put(d.path, "prefabs/meta/MetaLoader.prefab.json",
      R"({"name": "MetaLoader", "components": [{"type": "MetaLoader", "MetaDatas": [{"asset": "data/City.asset.json"}]}]})");
  Put(d.path, "data/City.asset.json",
      R"({"type": "MetaData", "Id": "City", "MetaCurrency": {"asset": "data/Bricks.asset.json"},
          "PassiveEarningCurrency": {"asset": "data/Bricks.asset.json"}, "Rooms": [{"asset": "data/Den.asset.json"}]})");
  Put(d.path, "data/Bricks.asset.json", R"({"type": "CurrencyData", "Id": "bricks"})");
  // Den lists Rug and Sofa, while its scene holds objects for Rug and Lamp and nothing else. So
  // Rug matches, Sofa lacks an object and Lamp lacks an item. Layers 0 and 2 leave a gap at 1 for
  // the last check below.
  Put(d.path, "data/Den.asset.json",
      R"({"type": "RoomMetaData", "Id": "Den", "ScenePath": "scenes/Den.scene.json",
          "Items": [{"Id": "Rug", "Layer": 0, "Price": 10}, {"Id": "Sofa", "Layer": 2, "Price": 20}]})");
  Put(d.path, "scenes/Den.scene.json",
      R"({"objects": [{"name": "Rug", "components": [{"type": "ItemMeta", "itemMetaRef": {"itemId": "Rug"}}]},
                      {"name": "Lamp", "components": [{"type": "ItemMeta", "itemMetaRef": {"itemId": "Lamp"}}]}]})");
  const std::string all = Joined(Quillon::Meta::ValidateMetaContent(d.path));
  EXPECT_TRUE(Has(all, "scenes/Den.scene.json: no camera")) << all;
  EXPECT_TRUE(Has(all, R"(scenes/Den.scene.json: no object for item "Sofa")")) << all;
  EXPECT_TRUE(Has(all, R"(scenes/Den.scene.json: an object for item "Lamp", which room "Den" does not have)")) << all;
  EXPECT_FALSE(Has(all, "Layer")) << "a gap in layer numbers is passed over at run time: " << all;
}

// Comparing with the empty string means a single reported problem fails the test, and the failure
// prints the message itself.
TEST(MetaValidation, TheGameContentIsSound) {
  TestWorld world;
  const std::string all = Joined(Quillon::Meta::ValidateMetaContent(GameContentDir()));
  EXPECT_EQ(all, "");
}

}  // namespace
}  // namespace atelier::test
