// Palette data assets as designers write them in content JSON.
#include <gtest/gtest.h>

#include "engine/scene/AssetDatabase.h"
#include "game/items/PaletteColorScriptable.h"
#include "game/items/PaletteScriptable.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using atelier::test::TestWorld;
using engine::Color;

// Loads a palette with two swatches from JSON and checks their order, their tones, the sharing of
// loaded assets and the link to a shop item. A second check shows that a misspelt field makes the
// load fail with a message that locates it.
TEST(Palette, LoadsItsSwatchesInDesignerOrderAndSharesThem) {
  TestWorld world;
  scenetest::ContentFolder content(world);
  // Uses each accepted way to write a colour: six-digit hex, an array of three, an object with r,
  // g, b and a, and eight-digit hex whose last pair is alpha.
  content.Write("data/colors/Coral.asset.json",
                R"({"type": "PaletteColorScriptable", "mainColor": "#FF7F50", "highlightColor": [1, 0.8, 0.7],
                    "shadowColor": {"r": 0.6, "g": 0.3, "b": 0.2, "a": 1}, "specularColor": "#FFFFFF00",
                    "itemObject": {"asset": "data/items/Coral.asset.json"}})");
  content.Write("data/items/Coral.asset.json",
                R"({"type": "ItemObject", "label": "CoralTop", "itemType": "Color", "galleryCategory": "Colors",
                    "price": 120, "color": "#FF7F50"})");
  // Only the main tone: the others stay invisible and leave the material's own.
  content.Write("data/colors/Mint.asset.json", R"({"type": "PaletteColorScriptable", "mainColor": [0.6, 1, 0.8]})");
  content.Write("data/palettes/Summer.asset.json",
                R"({"type": "PaletteScriptable", "colorScriptables": [
                     {"asset": "data/colors/Mint.asset.json"}, {"asset": "data/colors/Coral.asset.json"}]})");

  auto* palette = engine::AssetDatabase::Load<PaletteScriptable>("data/palettes/Summer.asset.json");
  ASSERT_NE(palette, nullptr) << world.log().Dump();
  ASSERT_EQ(palette->colorScriptables.size(), 2u);
  const PaletteColorScriptable* mint = palette->colorScriptables[0].get();
  const PaletteColorScriptable* coral = palette->colorScriptables[1].get();
  ASSERT_TRUE(mint && coral);
  // Mint comes first because the palette lists it first, although Coral's file was written
  // earlier.
  EXPECT_EQ(mint->name(), "Mint");
  EXPECT_EQ(coral, engine::AssetDatabase::Load<PaletteColorScriptable>("data/colors/Coral.asset.json"));

  // The hex pairs are divided by 255: FF is 255, 7F is 127 and 50 is 80. Alpha is not given and
  // becomes 1.
  EXPECT_EQ(coral->mainColor, Color(1.0f, 127 / 255.0f, 80 / 255.0f, 1.0f));
  EXPECT_EQ(coral->highlightColor, Color(1.0f, 0.8f, 0.7f, 1.0f));
  EXPECT_EQ(coral->shadowColor, Color(0.6f, 0.3f, 0.2f, 1.0f));
  EXPECT_EQ(coral->specularColor.a, 0.0f);
  EXPECT_EQ(mint->mainColor, Color(0.6f, 1.0f, 0.8f, 1.0f));
  // A tone left out altogether has alpha 0, unlike a tone written without alpha, which gets 1.
  for (Color tone : {mint->highlightColor, mint->shadowColor, mint->specularColor}) EXPECT_EQ(tone.a, 0.0f);
  // A swatch sold in the shop names its item; one without is free.
  ASSERT_NE(coral->itemObject.get(), nullptr);
  EXPECT_EQ(coral->itemObject->label, "CoralTop");
  // The item names no buyingType, so this is the default.
  EXPECT_EQ(coral->itemObject->buyingType, BuyingType::Currency);
  EXPECT_EQ(mint->itemObject.get(), nullptr);
}

TEST(Palette, AWrongFieldNamesTheFileAndPath) {
  TestWorld world;
  scenetest::ContentFolder content(world);
  // The field is called colorScriptables. One unknown key rejects the whole asset, so Load returns
  // null instead of an empty palette.
  content.Write("data/palettes/Bad.asset.json", R"({"type": "PaletteScriptable", "colors": []})");
  EXPECT_EQ(engine::AssetDatabase::Load<PaletteScriptable>("data/palettes/Bad.asset.json"), nullptr);
  EXPECT_TRUE(world.log().Has("data/palettes/Bad.asset.json: $.colors: unknown field")) << world.log().Dump();
}

}  // namespace
