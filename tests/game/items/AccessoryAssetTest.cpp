// Accessory and accessory-group data assets as designers write them in content JSON.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/scene/AssetDatabase.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/AccessoryScriptable.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using atelier::test::TestWorld;

// Writes a small set of linked JSON assets into a content folder, loads only the group at the top,
// and checks that the accessories, the material and the shop item below it arrive as typed
// objects. References are paths inside the content folder, so every file is written before the
// load. One accessory fills in nearly all its fields and the other almost none, which shows what
// omitted fields become.
TEST(AccessoryAsset, AGroupLoadsItsAccessoriesWithTheirMaterialSets) {
  TestWorld world;
  scenetest::ContentFolder content(world);
  content.Write("materials/Suede.asset.json", R"({"type": "Material", "shader": "Toon"})");
  content.Write("data/items/Red Shoes.asset.json",
                R"({"type": "ItemObject", "label": "RedShoes", "itemType": "Shoes", "galleryCategory": "Shoes",
                    "price": 350, "color": [1, 0, 0, 1], "buyingType": "RV", "selectedByDefault": true})");
  content.Write("data/accessories/Red Shoes.asset.json",
                R"({"type": "AccessoryScriptable", "displayName": "Red shoes", "parentName": "Pumps",
                    "itemObject": {"asset": "data/items/Red Shoes.asset.json"},
                    "childNames": ["Left", "Right"], "extraOffsetY": 0.05,
                    "accessoryMaterials": [{"skinName": "Left", "materials": [{"asset": "materials/Suede.asset.json"}]}],
                    "blendshapeIndexesToActivate": [3], "meshesToDeactivate": ["Socks"]})");
  // Sets a single field, so its missing itemObject has to load as a null reference and not as an
  // error.
  content.Write("data/accessories/Shoes None.asset.json", R"({"type": "AccessoryScriptable", "hideRelated": true})");
  content.Write("data/accessories/Shoes.asset.json",
                R"({"type": "AccessoryGroupScriptable", "groupName": "Shoes", "galleryCategory": "feet",
                    "accessories": [{"asset": "data/accessories/Shoes None.asset.json"},
                                    {"asset": "data/accessories/Red Shoes.asset.json"}]})");
  auto* group = engine::AssetDatabase::Load<AccessoryGroupScriptable>("data/accessories/Shoes.asset.json");
  ASSERT_NE(group, nullptr) << world.log().Dump();
  EXPECT_EQ(group->groupName, "Shoes");
  // Stops the test here on a wrong count, since the lines below index the list directly.
  ASSERT_EQ(group->accessories.size(), 2u);
  // The JSON holds no such name: name() is the file name without ".asset.json". That is why the
  // other entry is "Red Shoes" although its displayName is "Red shoes".
  EXPECT_EQ(group->accessories[0]->name(), "Shoes None");
  EXPECT_TRUE(group->accessories[0]->hideRelated);
  const AccessoryScriptable* shoes = group->accessories[1].get();
  EXPECT_EQ(shoes->name(), "Red Shoes");
  EXPECT_EQ(shoes->parentName, "Pumps");
  EXPECT_EQ(shoes->childNames, (std::vector<std::string>{"Left", "Right"}));
  EXPECT_FLOAT_EQ(shoes->extraOffsetY, 0.05f);
  ASSERT_EQ(shoes->accessoryMaterials.size(), 1u);
  EXPECT_EQ(shoes->accessoryMaterials[0].skinName, "Left");
  ASSERT_EQ(shoes->accessoryMaterials[0].materials.size(), 1u);
  // Compares pointers: loading the same path again has to return the very object the accessory
  // refers to, not an equal copy.
  EXPECT_EQ(shoes->accessoryMaterials[0].materials[0].get(),
            engine::AssetDatabase::Load<engine::Material>("materials/Suede.asset.json"));
  EXPECT_EQ(shoes->blendshapeIndexesToActivate, std::vector<int>{3});
  EXPECT_EQ(shoes->meshesToDeactivate, std::vector<std::string>{"Socks"});
  // The shop item it is sold as; the "None" entry has none (free).
  const ItemObject* item = shoes->itemObject.get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->label, "RedShoes");
  EXPECT_EQ(item->itemType, "Shoes");
  EXPECT_EQ(item->galleryCategory, "Shoes");
  EXPECT_EQ(item->price, 350);
  EXPECT_EQ(item->color, engine::Color(1, 0, 0, 1));
  // Written as the text "RV" in the JSON and turned into the enum value while loading.
  EXPECT_EQ(item->buyingType, BuyingType::RV);
  EXPECT_TRUE(item->selectedByDefault);
  EXPECT_EQ(group->accessories[0]->itemObject.get(), nullptr);
}

}  // namespace
