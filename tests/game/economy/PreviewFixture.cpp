/*
 * Builds, in code, the small stage on which the inventory's preview is tested: a character with
 * hat and shoe holders, a separate cloth rig, a camera, and the items and accessories that act on
 * them. Data is made first, then the objects with waking suspended, then the inventory is wired to
 * both, and only after that is everything woken and one frame run. The inventory and the
 * accessories refer to the items by raw pointer, while the stage owns them. Starting states are
 * chosen so that a switch made by the preview, and its undoing, can be seen.
 */
#include "tests/game/economy/PreviewFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/AssetDatabase.h"

namespace atelier::test {

using engine::GameObject;
using engine::Material;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

namespace preview {

// Both animators use this controller. It has no transitions, so Wave is reached only when code
// plays it by name.
constexpr const char* kPreviewFigure = R"({"type": "AnimatorController",
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Wave"}]}]})";

// RuntimeAssets takes ownership and hands back a plain pointer, which is why the stage can keep
// materials without owning them.
Material* PreviewColoured(const std::string& name, engine::Color color) {
  auto m = std::make_unique<Material>();
  m->SetName(name);
  m->SetColor("_Color", color);
  return engine::RuntimeAssets::Keep(std::move(m));
}

// A triangle with the named blend shapes.
engine::Mesh* PreviewShapedMesh(const std::vector<std::string>& shapes) {
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
  mesh->SetTriangles({0, 1, 2});
  // A shape needs one offset per vertex, hence three, each 0.1 along z. Shapes are indexed in the
  // order they are added.
  for (const std::string& name : shapes) mesh->AddBlendShape(name, std::vector<Vector3>(3, Vector3(0, 0, 0.1f)));
  return engine::RuntimeAssets::Keep(std::move(mesh));
}

GameObject* PreviewChild(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetActive(active);
  return go;
}

}  // namespace preview

using namespace preview;

// The label doubles as the object's name. The caller owns the item and must keep it alive while a
// gallery list points to it.
std::unique_ptr<ItemObject> MakeItem(const std::string& label, const std::string& itemType, const std::string& category,
                                     int price, BuyingType kind) {
  auto item = std::make_unique<ItemObject>();
  item->SetName(label);
  item->label = label;
  item->itemType = itemType;
  item->galleryCategory = category;
  item->price = price;
  item->buyingType = kind;
  return item;
}

PreviewStage::PreviewStage() {
  // The file has to be on disk before the next line loads it.
  content.Write("anim/Figure.asset.json", kPreviewFigure);
  auto* figure = engine::AssetDatabase::Load<engine::AnimatorController>("anim/Figure.asset.json");

  strawHat = MakeItem("StrawHat", "Hat", "Hats", 300);
  beret = MakeItem("Beret", "Hat", "Hats", 150);
  redShoes = MakeItem("RedShoes", "Shoes", "Shoes", 500);
  wave = MakeItem("Wave", "Pose", "Poses", 100);
  mint = MakeItem("MintSkirt", "Color", "Colors", 80);
  mint->color = engine::Color(0.6f, 1, 0.8f, 1);
  stripes = MakeItem("Stripes", "Texture", "Textures", 120);

  skirtMaterial = PreviewColoured("Denim", engine::Color(0.2f, 0.3f, 0.8f, 1));
  strawMaterial = PreviewColoured("Straw", engine::Color(0.9f, 0.8f, 0.5f, 1));
  stripesMaterial = PreviewColoured("StripesCloth", engine::Color(1, 1, 1, 1));

  strawHatAccessory = std::make_unique<AccessoryScriptable>();
  strawHatAccessory->SetName("StrawHat");
  // parentName is the name of the holder object in the character's tree, and childNames and the
  // material entries name objects below it.
  strawHatAccessory->parentName = "StrawHat";
  strawHatAccessory->childNames = {"Band"};
  strawHatAccessory->accessoryMaterials.push_back({"Brim", {Ref<Material>(strawMaterial)}, {}});
  strawHatAccessory->itemObject = strawHat.get();
  beretAccessory = std::make_unique<AccessoryScriptable>();
  beretAccessory->SetName("Beret");
  beretAccessory->parentName = "Beret";
  beretAccessory->itemObject = beret.get();
  shoesAccessory = std::make_unique<AccessoryScriptable>();
  shoesAccessory->SetName("RedShoes");
  // The holder is called Heels while the item is RedShoes: the item is tied to its accessory by
  // itemObject, not by a shared name.
  shoesAccessory->parentName = "Heels";
  shoesAccessory->blendshapeIndexesToActivate = {kFeets};
  shoesAccessory->blendshapeIndexesToDeactivate = {kSlim};
  shoesAccessory->extraOffsetY = 0.08f;
  shoesAccessory->itemObject = redShoes.get();
  stripesAccessory = std::make_unique<AccessoryScriptable>();
  stripesAccessory->SetName("StripesPattern");
  // No parentName is set, since a pattern has no holder to switch on; it replaces the garment's
  // material.
  stripesAccessory->accessoryMaterials.push_back({"", {Ref<Material>(stripesMaterial)}, {}});
  stripesAccessory->itemObject = stripes.get();

  hats = std::make_unique<AccessoryGroupScriptable>();
  hats->groupName = "Hats";
  hats->accessories = {strawHatAccessory.get(), beretAccessory.get()};
  shoes = std::make_unique<AccessoryGroupScriptable>();
  shoes->groupName = "Shoes";
  shoes->accessories = {shoesAccessory.get()};
  patterns = std::make_unique<AccessoryGroupScriptable>();
  patterns->groupName = "Patterns";
  patterns->accessories = {stripesAccessory.get()};

  engine::Engine& e = world.engine();
  // Components added from here on do not wake yet, so none of them can run with its references
  // still unset.
  e.SuspendAwake();
  character = world.Object("Character");
  GameObject* model = PreviewChild("Avatar", character);
  avatarAnimator = model->AddComponent<engine::Animator>();
  avatarAnimator->SetController(figure);
  avatar = model->AddComponent<CharacterAvatar>();
  body = PreviewChild("Body", model)->AddComponent<SkinnedMeshRenderer>();
  // The order of the names fixes the indices, and kFeets and kSlim must agree with it.
  body->SetSharedMesh(PreviewShapedMesh({"Feets", "Slim"}));
  // A weight other than 0, so that restoring it can be told apart from merely clearing it.
  body->SetBlendShapeWeight(kSlim, 40);
  avatar->_body = body;

  hatsNode = PreviewChild("Hats", model);
  strawHatHolder = PreviewChild("StrawHat", hatsNode, false);
  // Band and brim start off and the ribbon starts on, the reverse of what the straw hat asks for,
  // so each switch is visible.
  band = PreviewChild("Band", strawHatHolder, false);
  ribbon = PreviewChild("Ribbon", strawHatHolder, true);
  brim = PreviewChild("Brim", strawHatHolder, false)->AddComponent<SkinnedMeshRenderer>();
  brim->SetSharedMaterial(skirtMaterial);
  beretHolder = PreviewChild("Beret", hatsNode, false);
  GameObject* shoesNode = PreviewChild("Shoes", model);
  heelsHolder = PreviewChild("Heels", shoesNode, false);
  // The default shoes are on from the start and share a parent with the heels.
  flatsHolder = PreviewChild("Flats", shoesNode, true);

  // A sibling of the avatar, not a child, so it does not follow when the avatar is moved.
  GameObject* rigObject = PreviewChild("ClothRig", character);
  rig = rigObject->AddComponent<engine::Animator>();
  rig->SetController(figure);
  skirt = PreviewChild("Skirt", rigObject)->AddComponent<SkinnedMeshRenderer>();
  skirt->SetSharedMesh(PreviewShapedMesh({"Feets", "Hem"}));
  skirt->SetSharedMaterial(skirtMaterial);

  camera = world.Object("Camera");
  camera->transform()->SetPosition(Vector3(0, 1.05f, -4.6f));

  inventory = world.Object("Inventory")->AddComponent<InventoryManager>();
  inventory->_avatar = avatar;
  inventory->_clothAnimator = rig;
  inventory->_camera = camera->transform();
  inventory->_defaultShoes = flatsHolder;
  inventory->accessoryGroups = {hats.get(), shoes.get(), patterns.get()};
  // Wave and mint have no accessory: the first needs just a state of its own name, the second just
  // its colour.
  inventory->galleryObjects = {strawHat.get(), beret.get(), redShoes.get(), wave.get(), mint.get(), stripes.get()};
  // Each entry holds a category, a position and Euler angles in degrees. Bags is left out, which
  // gives the tests a category without a spot.
  inventory->_cameraPositions = {{"Hats", Vector3(0, 1.45f, -1.3f), Vector3(8, 0, 0)},
                                 {"Shoes", Vector3(0, 0.6f, -1.4f), Vector3(28, 0, 0)}};
  e.ResumeAwake();
  // The inventory wakes last, after the character and camera it refers to.
  for (GameObject* root : {character, camera, inventory->gameObject()}) e.AwakeTree(root);
  world.Frame();
}

}  // namespace atelier::test
