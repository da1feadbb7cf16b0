// Garment colouring: own material copies, start colours, override blocks per slot, the shared
// tone rule, render queues in hierarchy order and the highlight outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/gameplay/cloth/ItemCloth.h"
#include "game/items/PaletteColorScriptable.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using atelier::test::TestWorld;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::SkinnedMeshRenderer;

// The k...Main, k...Shadow and k...Highlight values repeat numbers from the JSON below and are
// compared exactly, so change both together.
constexpr Color kSatinMain{0.2f, 0.3f, 0.4f, 1.0f};
// The alpha of 0.6 sets this shadow apart from the palette shadows, so a test can tell that the
// material's own tone came through.
constexpr Color kSatinShadow{0.1f, 0.1f, 0.2f, 0.6f};
constexpr Color kCoralMain{1.0f, 0.5f, 0.31f, 1.0f};
constexpr Color kCoralHighlight{1.0f, 0.8f, 0.7f, 1.0f};
constexpr Color kNavyMain{0.0f, 0.0f, 0.5f, 1.0f};
constexpr Color kNavyShadow{0.0f, 0.0f, 0.2f, 1.0f};

// Defines all four colour properties, so every tone of a palette colour has something to override
// on this material.
const char* kSatin = R"({"type": "Material", "shader": "Toon", "colors": [
  {"name": "_Color", "value": [0.2, 0.3, 0.4, 1]}, {"name": "_HColor", "value": [0.5, 0.5, 0.5, 1]},
  {"name": "_SColor", "value": [0.1, 0.1, 0.2, 0.6]}, {"name": "_SpecColor", "value": [0, 0, 0, 1]}]})";
// Lists _Color alone, unlike Satin, and serves as the second slot of the top and the skirt.
const char* kTrim = R"({"type": "Material", "colors": [{"name": "_Color", "value": [0.9, 0.9, 0.9, 1]}]})";
// Coral leaves the shadow to the material (alpha 0).
const char* kCoral = R"({"type": "PaletteColorScriptable", "mainColor": [1, 0.5, 0.31, 1],
  "highlightColor": [1, 0.8, 0.7, 1], "shadowColor": [0.3, 0, 0, 0], "specularColor": [1, 1, 1, 1]})";
// Here the shadow is visible and the specular has alpha 0, the reverse of coral, so switching
// between the two shows whether old tones linger in the block.
const char* kNavy = R"({"type": "PaletteColorScriptable", "mainColor": [0, 0, 0.5, 1],
  "highlightColor": [0.2, 0.2, 0.7, 1], "shadowColor": [0, 0, 0.2, 1], "specularColor": [0, 0, 0, 0]})";

// Four garments on the same shared material under one parent: a recolourable top with a start
// colour, an ItemCloth skirt colouring slot 1 only, a recolourable scarf without start colour and a
// plain belt.
const char* kWardrobe = R"({"objects": [{"name": "Clothes", "children": [
  {"name": "Top", "components": [
    {"type": "SkinnedMeshRenderer", "id": "topMesh",
     "materials": [{"asset": "materials/Satin.asset.json"}, {"asset": "materials/Trim.asset.json"}]},
    {"type": "CharacterClothColor", "id": "top", "_renderer": {"ref": "topMesh"},
     "_startColor": {"asset": "data/colors/Coral.asset.json"}}]},
  {"name": "Skirt", "components": [
    {"type": "SkinnedMeshRenderer",
     "materials": [{"asset": "materials/Satin.asset.json"}, {"asset": "materials/Trim.asset.json"}]},
    {"type": "ItemCloth", "id": "skirt", "_materialIndex": 1, "_additionalMaterialIndex": 1,
     "_additionalColorFactor": 0.5, "_startColor": {"asset": "data/colors/Navy.asset.json"}}]},
  {"name": "Scarf", "components": [
    {"type": "SkinnedMeshRenderer", "id": "scarfMesh", "materials": [{"asset": "materials/Satin.asset.json"}]},
    {"type": "CharacterClothColor", "_renderer": {"ref": "scarfMesh"}}]},
  {"name": "Belt", "components": [
    {"type": "SkinnedMeshRenderer", "materials": [{"asset": "materials/Satin.asset.json"}]}]}
]}]})";

// Writes the assets to a content folder, loads the wardrobe scene and runs one frame, so that each
// test begins with the start colours already applied.
class Wardrobe : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files must be in place before the scene is loaded, because the scene refers to them by
    // these paths.
    content_.Write("materials/Satin.asset.json", kSatin);
    content_.Write("materials/Trim.asset.json", kTrim);
    content_.Write("data/colors/Coral.asset.json", kCoral);
    content_.Write("data/colors/Navy.asset.json", kNavy);
    // The log is printed on failure, since a null scene alone wouldn't tell which part of the JSON
    // was rejected.
    ASSERT_NE(engine::SceneManager::LoadSceneFromJson(kWardrobe), nullptr) << world_.log().Dump();
    // Loaded by the same path as in the scene, which gives the shared asset itself; the tests
    // compare against this pointer to tell copies from the original.
    satin_ = engine::AssetDatabase::Load<Material>("materials/Satin.asset.json");
    coral_ = engine::AssetDatabase::Load<PaletteColorScriptable>("data/colors/Coral.asset.json");
    navy_ = engine::AssetDatabase::Load<PaletteColorScriptable>("data/colors/Navy.asset.json");
    ASSERT_TRUE(satin_ && coral_ && navy_);
    world_.Frame();  // Start: the start colours go on
  }
  // Takes the child's name under Clothes. The result of Find is dereferenced at once, so the name
  // has to exist in the scene.
  SkinnedMeshRenderer* Mesh(const std::string& name) const {
    return GameObject::Find("Clothes/" + name)->GetComponent<SkinnedMeshRenderer>();
  }

  TestWorld world_;
  // Built from world_, so it has to be declared after it: members are initialised in order of
  // declaration.
  scenetest::ContentFolder content_{world_};
  Material* satin_ = nullptr;
  PaletteColorScriptable* coral_ = nullptr;
  PaletteColorScriptable* navy_ = nullptr;
};

// Checks the state after the first frame: who owns which material, which slot carries which tones,
// and how the queues are numbered.
TEST_F(Wardrobe, StartColoursGoOnOwnCopiesOneSlotEach) {
  SkinnedMeshRenderer* top = Mesh("Top");
  SkinnedMeshRenderer* skirt = Mesh("Skirt");
  ASSERT_EQ(top->materialCount(), 2);
  EXPECT_NE(top->GetSharedMaterial(0), satin_);
  // The names show which copy each slot holds. CharacterClothColor gives an instance, while
  // ItemCloth makes an uncoloured copy for both slots, even slot 0, which it never tints here.
  EXPECT_EQ(top->GetSharedMaterial(0)->name(), "Satin(Instance)");
  EXPECT_EQ(skirt->GetSharedMaterial(0)->name(), "Satin uncolored");
  EXPECT_EQ(skirt->GetSharedMaterial(1)->name(), "Trim uncolored");

  // Top: coral on slot 0; the shadow tone has alpha 0, so the material's own shadow stays.
  EXPECT_EQ(top->ResolveColor(0, "_Color"), kCoralMain);
  EXPECT_EQ(top->ResolveColor(0, "_HColor"), kCoralHighlight);
  EXPECT_EQ(top->ResolveColor(0, "_SColor"), kSatinShadow);
  // Slot 0 does have a block, for the main and highlight tones; only the shadow entry is left out,
  // so the lookup falls back to the material.
  EXPECT_FALSE(top->EffectiveBlock(0)->HasColor("_SColor"));
  // _additionalMaterialIndex 0: no second slot.
  EXPECT_EQ(top->EffectiveBlock(1), nullptr);

  // Skirt: both indices 1, so slot 1 holds the full colour (not the 0.5 one) and slot 0 none.
  EXPECT_EQ(skirt->EffectiveBlock(0), nullptr);
  EXPECT_EQ(skirt->ResolveColor(1, "_Color"), kNavyMain);
  // Trim's file lists no _SColor, so navy's shadow seen here has to come from the override block.
  EXPECT_EQ(skirt->ResolveColor(1, "_SColor"), kNavyShadow);
  auto* cloth = GameObject::Find("Clothes/Skirt")->GetComponent<ItemCloth>();
  // ItemCloth lets go of its start colour once it has been applied.
  EXPECT_EQ(cloth->_startColor.get(), nullptr);

  // Render queues follow the hierarchy, on the copies only.
  EXPECT_EQ(top->sharedMaterial()->renderQueue(), 2000);
  // Top, Skirt and Scarf are numbered 0, 1 and 2 in sibling order and added to 2000, which gives
  // the scarf 2002.
  EXPECT_EQ(Mesh("Scarf")->sharedMaterial()->renderQueue(), 2002);
  // Moving the scarf to the front renumbers the garments on the next frame: the scarf drops to
  // 2000 and the top moves up to 2001.
  GameObject::Find("Clothes/Scarf")->transform()->SetSiblingIndex(0);
  world_.Frame();
  EXPECT_EQ(Mesh("Scarf")->sharedMaterial()->renderQueue(), 2000);
  EXPECT_EQ(top->sharedMaterial()->renderQueue(), 2001);
  EXPECT_EQ(satin_->renderQueue(), 2000);
  // The belt has no colouring component, so it keeps the shared asset instead of a copy.
  EXPECT_EQ(Mesh("Belt")->sharedMaterial(), satin_);
}

TEST_F(Wardrobe, RecolouringNeverReachesSharedMaterials) {
  auto* top = GameObject::Find("Clothes/Top")->GetComponent<CharacterClothColor>();
  // Both counters are read after SetUp, when the copies already exist, so any later change would
  // come from the recolouring itself.
  const int kept = engine::RuntimeAssets::keptCount();
  const unsigned copyVersion = Mesh("Top")->sharedMaterial()->version();
  top->SetColor(navy_);
  // Called right after navy on purpose: the checks below still have to find navy.
  top->SetColor(nullptr);  // an empty colour changes nothing
  EXPECT_EQ(Mesh("Top")->ResolveColor(0, "_Color"), kNavyMain);
  EXPECT_EQ(Mesh("Top")->ResolveColor(0, "_SColor"), kNavyShadow);
  // Back to coral: the reused block drops navy's shadow, the material's own comes back.
  top->SetColor(coral_);
  // Coral's shadow has alpha 0 and isn't written. If the block kept navy's entry, this would still
  // read (0, 0, 0.2, 1) instead of Satin's shadow.
  EXPECT_EQ(Mesh("Top")->ResolveColor(0, "_SColor"), kSatinShadow);

  auto* skirt = GameObject::Find("Clothes/Skirt")->GetComponent<ItemCloth>();
  skirt->SetColor(coral_);
  EXPECT_EQ(Mesh("Skirt")->ResolveColor(1, "_Color"), kCoralMain);

  // The other garments on the same material keep its colour, and so does the asset.
  EXPECT_EQ(Mesh("Scarf")->ResolveColor(0, "_Color"), kSatinMain);
  EXPECT_EQ(Mesh("Belt")->ResolveColor(0, "_Color"), kSatinMain);
  // The asset is read directly as well, because a write to it would show up on every garment that
  // shares it.
  EXPECT_EQ(satin_->GetColor("_Color"), kSatinMain);
  EXPECT_EQ(satin_->GetColor("_SColor"), kSatinShadow);
  // Colour changes go through blocks only: no material made or touched.
  EXPECT_EQ(engine::RuntimeAssets::keptCount(), kept);
  // The version would change if a colour had been written into the material copy instead of into
  // the block.
  EXPECT_EQ(Mesh("Top")->sharedMaterial()->version(), copyVersion);
  // Goes through all slots, since a single slot still pointing at the asset would be enough to
  // leak a change.
  for (const char* garment : {"Top", "Skirt", "Scarf"})
    for (const auto& m : Mesh(garment)->sharedMaterials()) EXPECT_NE(m.get(), satin_) << garment;
}

// Calls UpdateBlock directly, without a scene, with one case for each reason to leave a tone out
// and one for the factor.
TEST(ClothColorBlock, TonesAreWrittenOnlyWhenVisibleAndKnownToTheMaterial) {
  TestWorld world;
  // Knows all four properties, while `plain` below knows only the main colour; a tone is written
  // only if the material has its property.
  Material full;
  for (const char* p : {"_Color", "_HColor", "_SColor", "_SpecColor"}) full.SetColor(p, Color::white());
  Material plain;
  plain.SetColor("_Color", Color::white());

  struct Case {
    const char* name;
    Color shadow;
    const Material* material;
    float factor;
    std::vector<std::string> expected;  // properties in the block
  };
  // Alpha is 1, so this tone counts as visible wherever a case uses it.
  const Color tone{0.4f, 0.2f, 0.8f, 1.0f};
  const std::vector<Case> cases = {
      {"all tones visible", tone, &full, 1.0f, {"_Color", "_HColor", "_SColor", "_SpecColor"}},
      {"shadow alpha 0", {0.4f, 0.2f, 0.8f, 0.0f}, &full, 1.0f, {"_Color", "_HColor", "_SpecColor"}},
      {"material lacks the tones", tone, &plain, 1.0f, {"_Color"}},
      {"no material", tone, nullptr, 1.0f, {"_Color"}},
      {"scaled", tone, &full, 0.5f, {"_Color", "_HColor", "_SColor", "_SpecColor"}},
  };
  for (const Case& c : cases) {
    PaletteColorScriptable color;
    color.mainColor = {0.8f, 0.6f, 0.4f, 1.0f};
    color.highlightColor = tone;
    color.shadowColor = c.shadow;
    color.specularColor = tone;
    MaterialPropertyBlock block;
    // Red matches none of the expected shadows. In the three cases without a shadow the entry must
    // be gone afterwards, and in the other two it must be replaced.
    block.SetColor("_SColor", Color::red());  // a reused block: old tones must not survive
    CharacterClothColor::UpdateBlock(block, &color, c.factor, c.material);
    std::vector<std::string> got;
    // Only the names are collected here, to check exactly which properties were written; the
    // values are compared below.
    for (const auto& entry : block.colors()) got.push_back(entry.name);
    // Both lists are sorted so that the order of the entries in the block doesn't matter.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = c.expected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.name;
    // Every component is scaled, alpha included.
    EXPECT_EQ(block.GetColor("_Color"), color.mainColor * c.factor) << c.name;
    // The shadow is missing on purpose in some cases, and the name list has already checked that,
    // so its value is compared only when present.
    if (block.HasColor("_SColor")) {
      EXPECT_EQ(block.GetColor("_SColor"), c.shadow * c.factor) << c.name;
    }
  }
  MaterialPropertyBlock untouched;
  untouched.SetColor("_Color", Color::green());
  // A null colour returns without clearing, so the earlier green entry stays. This differs from a
  // real colour, which resets the old tones first.
  CharacterClothColor::UpdateBlock(untouched, nullptr, 1.0f, &full);
  EXPECT_EQ(untouched.GetColor("_Color"), Color::green());
}

// A garment with a second slot, a repeating mesh and a crumpled overlay, built in code.
struct LayeredGarment {
  // Declared first, so the engine exists before the material, the colours and the objects made in
  // the constructor.
  TestWorld world;
  Material material;
  PaletteColorScriptable rose, teal;
  SkinnedMeshRenderer* mesh = nullptr;
  SkinnedMeshRenderer* lining = nullptr;
  SkinnedMeshRenderer* overlay = nullptr;
  CharacterClothColor* color = nullptr;

  LayeredGarment() {
    material.SetName("Cotton");
    // Only _Color is set, so UpdateBlock has no tone to write beside the main colour, and the
    // checks can stay with that one property.
    material.SetColor("_Color", Color::white());
    rose.mainColor = {1.0f, 0.4f, 0.6f, 1.0f};
    teal.mainColor = {0.0f, 0.6f, 0.6f, 1.0f};
    engine::Engine& e = world.engine();
    // Awake is held back while the tree is built; otherwise the components would wake as they are
    // added, before their renderer and colour fields are filled in.
    e.SuspendAwake();
    GameObject* root = world.Object("Dress");
    mesh = root->AddComponent<SkinnedMeshRenderer>();
    // Three slots of the same material: slot 0 takes the main colour, slot 2 the scaled one, and
    // slot 1 stays free to show that nothing spills over.
    mesh->SetSharedMaterials(std::vector<Material*>{&material, &material, &material});
    lining = GameObject::Create("Lining", root->transform())->AddComponent<SkinnedMeshRenderer>();
    lining->SetSharedMaterials(std::vector<Material*>{&material, &material, &material});
    GameObject* crumpled = GameObject::Create("Crumpled", root->transform());
    overlay = crumpled->AddComponent<SkinnedMeshRenderer>();
    auto* smooth = crumpled->AddComponent<CharacterClothSmooth>();
    smooth->_renderer = overlay;
    color = root->AddComponent<CharacterClothColor>();
    color->_renderer = mesh;
    color->_additionalRenderers = {lining};
    color->_materialIndex = 0;
    color->_additionalMaterialIndex = 2;
    // Rose (1, 0.4, 0.6, 1) becomes (0.5, 0.2, 0.3, 0.5) on the second slot, alpha included.
    color->_additionalColorFactor = 0.5f;
    color->_startColor = &rose;
    color->_clothSmooth = smooth;
    e.ResumeAwake();
    // Wakes the whole tree now that every reference is set. The frame after it runs Start, which
    // puts the start colour on.
    e.AwakeTree(root);
    world.Frame();
  }
};

TEST(CharacterClothColor, SecondSlotTakesTheScaledColourAndTheOverlayTheStartColour) {
  LayeredGarment g;
  EXPECT_EQ(g.color->startColor(), g.rose.mainColor);
  EXPECT_EQ(g.mesh->ResolveColor(0, "_Color"), g.rose.mainColor);
  EXPECT_EQ(g.mesh->ResolveColor(2, "_Color"), g.rose.mainColor * 0.5f);
  // No block at all on the slot between the two coloured ones.
  EXPECT_EQ(g.mesh->EffectiveBlock(1), nullptr);
  // At start the repeating mesh takes the colour on the additional slot, the overlay everywhere.
  EXPECT_EQ(g.lining->ResolveColor(2, "_Color"), g.rose.mainColor);
  // At the start slot 0 of the lining is left without a block; it gets its colour only with the
  // first SetColor below.
  EXPECT_EQ(g.lining->EffectiveBlock(0), nullptr);
  EXPECT_EQ(g.overlay->ResolveColor(0, "_Color"), g.rose.mainColor);

  g.color->SetColor(&g.teal);
  EXPECT_EQ(g.mesh->ResolveColor(0, "_Color"), g.teal.mainColor);
  EXPECT_EQ(g.mesh->ResolveColor(2, "_Color"), g.teal.mainColor * 0.5f);
  // Recolouring reaches the lining on the main slot and at full strength, unlike the start colour,
  // which went to slot 2.
  EXPECT_EQ(g.lining->ResolveColor(0, "_Color"), g.teal.mainColor);
  EXPECT_EQ(g.overlay->ResolveColor(0, "_Color"), g.rose.mainColor);  // the overlay is not recoloured
  // The material shared by all the slots is still white, so the colours live in the blocks alone.
  EXPECT_EQ(g.material.GetColor("_Color"), Color::white());
}

TEST(CharacterClothColor, OutlineIsAddedOnFirstHighlightAndFollowsTheSwitches) {
  LayeredGarment g;
  // The outline component isn't part of the garment from the start, so SetOutline has to cope with
  // its absence.
  ASSERT_EQ(g.mesh->GetComponent<engine::Outline>(), nullptr);
  g.color->SetOutline(true);  // nothing to switch yet
  EXPECT_EQ(g.mesh->GetComponent<engine::Outline>(), nullptr);

  // Switched off first, so the check below proves that Activate turns the service on and doesn't
  // just find it on already.
  engine::OutlineService::SetEnabled(false);
  g.color->Activate();
  auto* outline = g.mesh->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->enabled());
  EXPECT_TRUE(engine::OutlineService::enabled());

  // Switches only the component of this garment; the component itself stays on the object for the
  // next highlight.
  g.color->SetOutline(false);
  EXPECT_FALSE(outline->enabled());
  g.color->ShowOutline();
  EXPECT_TRUE(outline->enabled());
  // Showing the outline again reuses the existing component, so repeated highlights don't pile up
  // more of them.
  EXPECT_EQ(g.mesh->gameObject()->GetComponents<engine::Outline>().size(), 1u);

  g.color->HideOutline();
  EXPECT_FALSE(outline->enabled());
  // HideOutline goes further than SetOutline(false): it also turns off the service that all
  // outlines share.
  EXPECT_FALSE(engine::OutlineService::enabled());

  g.color->Hide();
  // Hide deactivates the object that carries the colour component, which here is the root, so the
  // lining and the overlay below it disappear too.
  EXPECT_FALSE(g.color->gameObject()->activeSelf());
}

}  // namespace
