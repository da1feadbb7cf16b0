// The accessory step: a picked accessory switches its holder on under the avatar's group node,
// with its children and fresh materials, sets body and feet shapes, swaps garment meshes, puts a
// pattern on the related garment's slot, and raises the model in shoes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture.h"
#include "game/items/AccessoryScriptable.h"
#include "tests/game/gameplay/CharacterFixture.h"

namespace atelier::test {
namespace {

using engine::GameObject;
using engine::Material;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

GameObject* Child(engine::Transform* parent, const std::string& name) { return GameObject::Create(name, parent); }

// The shoes group under the avatar's animated object and a garment with feet on the clothes rig.
struct ShoeRack {
  // Builds Shoes with two holders, Sneakers and Boots, so a test can see one come on while the
  // other stays off. Only Left carries a renderer; Right is a bare child.
  explicit ShoeRack(CharacterScene& s) {
    engine::Transform* animated = s.avatarAnimator->transform();
    group = Child(animated, "Shoes");
    sneakers = Child(group->transform(), "Sneakers");
    left = Child(sneakers->transform(), "Left");
    leftMesh = left->AddComponent<SkinnedMeshRenderer>();
    leftMesh->SetSharedMaterial(base);
    right = Child(sneakers->transform(), "Right");
    boots = Child(group->transform(), "Boots");

    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
    mesh->SetTriangles({0, 1, 2});
    // Shapes are indexed in the order they are added: Hem is 0 and Feets is 1. Each needs one
    // offset per vertex, hence three.
    mesh->AddBlendShape("Hem", std::vector<Vector3>(3, Vector3(0, 0.1f, 0)));
    mesh->AddBlendShape("Feets", std::vector<Vector3>(3, Vector3(0, 0, 0.1f)));
    jeans = Child(s.rig->transform(), "Jeans")->AddComponent<SkinnedMeshRenderer>();
    // The mesh's ownership moves to RuntimeAssets, and the renderer works with the pointer that
    // Keep returns.
    jeans->SetSharedMesh(engine::RuntimeAssets::Keep(std::move(mesh)));
  }
  // Set by a member initializer, so it is ready before the constructor body assigns it to the left
  // shoe.
  Material* base = NewMaterial("Canvas", engine::Color::white());
  GameObject *group, *sneakers, *left, *right, *boots;
  SkinnedMeshRenderer* leftMesh;
  SkinnedMeshRenderer* jeans;
};

}  // namespace

TEST(CharacterAccessorySelected, TheHolderComesOnWithItsChildrenFreshMaterialsAndShapes) {
  CharacterScene s;
  s.world.Frame();
  ShoeRack rack(s);
  Material* red = NewMaterial("Red", engine::Color(1, 0, 0, 1));

  AccessoryScriptable sneakers;
  sneakers.SetName("Sneakers");
  // parentName picks the holder inside the group, childNames lists plain children to switch on,
  // and a material set's skinName names the mesh that receives the materials.
  sneakers.parentName = "Sneakers";
  sneakers.childNames = {"Right"};
  AccessoryMaterial set;
  set.skinName = "Left";
  set.materials = {red};
  sneakers.accessoryMaterials = {set};
  sneakers.blendshapeIndexesToActivate = {1};
  // The last argument marks a preselection. It is true here and false for the player's own pick
  // further down, which is the call that must set a reaction.
  s.character->HandleAccessorySelected(&sneakers, "Shoes", true);

  EXPECT_TRUE(rack.sneakers->activeSelf());
  EXPECT_FALSE(rack.boots->activeSelf());
  EXPECT_TRUE(rack.right->activeSelf()) << "listed child";
  EXPECT_TRUE(rack.left->activeSelf()) << "the material set's mesh";
  Material* worn = rack.leftMesh->GetSharedMaterial(0);
  ASSERT_NE(worn, nullptr);
  EXPECT_NE(worn, red) << "a fresh copy";
  // The copy is a different object, so it is recognised by its colour and not by its pointer.
  EXPECT_EQ(worn->GetColor("_Color"), red->GetColor("_Color"));
  EXPECT_FLOAT_EQ(s.body->GetBlendShapeWeight(1), 100);
  EXPECT_FLOAT_EQ(rack.jeans->GetBlendShapeWeight(1), 100) << "the garment's feet follow";
  // Index 1 was asked for, so the garment's Hem at index 0 must not move.
  EXPECT_FLOAT_EQ(rack.jeans->GetBlendShapeWeight(0), 0);
  EXPECT_EQ(s.character->previousReactionIndex(), -1) << "a preselection does not react";

  // "None" of the group takes every holder off and lowers the shapes again.
  AccessoryScriptable none;
  none.SetName("Shoes None");
  none.blendshapeIndexesToDeactivate = {1};
  s.character->HandleAccessorySelected(&none, "Shoes", false);
  EXPECT_FALSE(rack.sneakers->activeSelf());
  EXPECT_FALSE(rack.boots->activeSelf());
  EXPECT_FLOAT_EQ(s.body->GetBlendShapeWeight(1), 0);
  EXPECT_FLOAT_EQ(rack.jeans->GetBlendShapeWeight(1), 0);
  EXPECT_GE(s.character->previousReactionIndex(), 0) << "the player's pick reacts";
}

TEST(CharacterAccessorySelected, APatternGoesToTheRelatedSlotAndNoneHidesTheGarment) {
  CharacterScene s;
  s.world.Frame();
  Material* plain = NewMaterial("Plain", engine::Color::white());
  Material* floral = NewMaterial("Floral", engine::Color(0.9f, 0.4f, 0.6f, 1));
  s.shirt->SetSharedMaterial(plain);
  ItemSelectionData tab;
  tab.group = "Top";
  tab.relatedMesh = s.shirt;
  tab.materialIndex = 2;
  // Must come before the accessory calls: they pass an empty group and depend on the related mesh
  // and slot given by this tab.
  s.character->HandleGroupSelected(tab, true);

  AccessoryScriptable pattern;
  pattern.SetName("Floral");
  AccessoryMaterial set;
  // The set has no skinName, so its material goes to the tab's related mesh.
  set.materials = {floral};
  pattern.accessoryMaterials = {set};
  s.character->HandleAccessorySelected(&pattern, "", true);
  EXPECT_TRUE(s.shirt->gameObject()->activeSelf());
  // The shirt starts with one material and the tab asks for slot 2, so the list grows to three:
  // plain, plain, then the copy of floral.
  ASSERT_EQ(s.shirt->materialCount(), 3) << "grown to the pattern's slot";
  EXPECT_EQ(s.shirt->GetSharedMaterial(0), plain);
  EXPECT_EQ(s.shirt->GetSharedMaterial(1), plain) << "new slots hold the first material";
  Material* worn = s.shirt->GetSharedMaterial(2);
  ASSERT_NE(worn, nullptr);
  EXPECT_NE(worn, floral);
  EXPECT_EQ(worn->GetColor("_Color"), floral->GetColor("_Color"));

  AccessoryScriptable keep;
  keep.SetName("Top None");
  s.character->HandleAccessorySelected(&keep, "", true);
  EXPECT_TRUE(s.shirt->gameObject()->activeSelf()) << "without hideRelated the garment stays";
  // The same accessory is picked again with only this flag changed, so the shirt's going off is
  // due to the flag alone.
  keep.hideRelated = true;
  s.character->HandleAccessorySelected(&keep, "", true);
  EXPECT_FALSE(s.shirt->gameObject()->activeSelf());
}

TEST(CharacterAccessorySelected, WithoutARelatedMeshMakeUpShoesAndGarmentSwaps) {
  CharacterScene s;
  s.world.Frame();
  ItemSelectionData tab;
  // This tab has no related mesh, so each accessory below must name its own targets.
  tab.group = "Looks";
  s.character->HandleGroupSelected(tab, true);
  engine::Texture blush(2, 2);
  Material* denim = NewMaterial("Denim", engine::Color(0.2f, 0.3f, 0.6f, 1));

  AccessoryScriptable makeup;
  makeup.SetName("Blush");
  AccessoryMaterial head;
  head.skinName = "Head";
  head.texture = &blush;
  makeup.accessoryMaterials = {head};
  s.character->HandleAccessorySelected(&makeup, "", true);
  // Compared by pointer: the head must show the given texture itself, not a copy.
  EXPECT_EQ(s.character->head()->ResolveTexture(0, "_AltTex"), &blush);

  AccessoryScriptable heels;
  // The word shoes appears in this name alone, in capitals; neither the group "Looks" nor a
  // parentName mentions it.
  heels.SetName("Red SHOES 2");
  heels.extraOffsetY = 0.06f;
  heels.meshesToActivate = {"Jacket"};
  heels.materialsToPutOnMeshes = {denim};
  heels.meshesToDeactivate = {"Shirt"};
  // Switched on first, so finding the shirt off at the end proves that the pick took it off.
  s.shirt->gameObject()->SetActive(true);
  s.character->HandleAccessorySelected(&heels, "", true);
  const Vector3 p = s.character->transform()->position();
  // Only the height changes, by exactly extraOffsetY; x stays at 0.
  EXPECT_FLOAT_EQ(p.y, 0.06f);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_TRUE(s.jacket->gameObject()->activeSelf());
  // A swapped-in garment wears the listed material itself, unlike the sets above, which are copied
  // for the wearer.
  EXPECT_EQ(s.jacket->GetSharedMaterial(0), denim);
  EXPECT_FALSE(s.shirt->gameObject()->activeSelf());
}

}  // namespace atelier::test
