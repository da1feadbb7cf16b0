// The dressing set-up of every level scene of the game's own content (the build's content folder):
// the steps of each level, the garments each step works on and the designer values they rely on
// (shape and vertex indices inside their meshes, drag lines that really move, paint masks and
// counters, caps, the iron, the rating label, the player and the anchor template).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/painting/PaintAlongTool.h"
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/platform/painting/PaintableMesh.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerHands.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/gameplay/cloth/ItemCloth.h"
#include "game/items/PaletteColorScriptable.h"
#include "game/items/PaletteScriptable.h"
#include "game/state/GameManager.h"
#include "tests/game/support/IronBand.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

using atelier::test::GameContentDir;

// What one scene is expected to hold. The tests load the scene by its name and compare the
// components they find with these values, so a change to a level's garments or steps has to be
// made here too.
struct Level {
  std::string scene;
  std::vector<GameplayAction> steps;
  std::vector<int> objectivesPerAdjustCloth;  // in hierarchy order
  // Number of CharacterClothSmooth components under the character. Where it is 0, the checks of
  // the iron are left out.
  int smooth;
  int resize;
  // Names the asset under data/colors that is loaded for comparison. No row below sets it, so they
  // all use this default.
  std::string fixedColour = "Denim";  // the start colour of the garments without a colour tab
};

// Game 1, for example, reads: four steps in this order, two Adjust garments with two objectives
// each, one garment to smooth and one to resize. An empty list, as in Tutorial 3, means no Adjust
// garment.
const Level kLevels[] = {
    {"Tutorial 1", {GameplayAction::Adjust, GameplayAction::Accessory}, {2}, 0, 0},
    {"Tutorial 2", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {2}, 1, 0},
    {"Game 1",
     {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory},
     {2, 2},
     1,
     1},
    {"Tutorial 3", {GameplayAction::Resize, GameplayAction::Accessory}, {}, 0, 1},
    {"Game 2", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {2}, 1, 0},
    {"Game 3", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Accessory}, {3}, 0, 1},
    {"Game 4", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {3}, 1, 0},
    {"Game 5", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {3, 3}, 1, 0},
    {"Game 6", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}, {3}, 1, 1},
    {"Game 7", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Accessory}, {4}, 0, 1},
    {"Game 8", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}, {4, 3}, 1, 1},
    {"Game 9", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}, {4}, 1, 1},
    {"Game 10", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {4, 4}, 1, 0},
    {"Bonus 1", {GameplayAction::Adjust, GameplayAction::Accessory}, {3, 3}, 0, 0},
    {"Bonus 2", {GameplayAction::Adjust, GameplayAction::Smooth, GameplayAction::Accessory}, {3}, 1, 0},
    {"Bonus 3", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}, {3}, 1, 1},
    {"Bonus 4", {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}, {4, 4}, 1, 1},
};

// gtest finds this overload through Level's namespace and prints the scene name in its messages;
// without it a Level would show up as raw bytes.
void PrintTo(const Level& level, std::ostream* os) { *os << level.scene; }

// A level scene loaded from the game's content, the way the boot loads it.
class LevelScene : public ::testing::TestWithParam<Level> {
 protected:
  // The content folder has to be set before the load, which uses a path relative to it. The
  // failed-load message carries the world's log.
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam().scene + ".scene.json")) << w.log().Dump();
    w.Frames(2);
    character = w.engine().FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    body = character->mainRenderer();
    ASSERT_NE(body, nullptr);
  }

  // Collects the T components on root or below it by walking up from each one found in the scene.
  // Passing a garment instead of the character narrows the search to that garment's own
  // objectives.
  template <class T>
  std::vector<T*> Under(GameObject* root) {
    std::vector<T*> out;
    for (T* c : w.engine().template FindObjectsOfType<T>(true))
      for (Transform* t = c->transform(); t; t = t->parent())
        if (t == root->transform()) {
          out.push_back(c);
          break;
        }
    return out;
  }

  // The ASSERTs return from this helper only, so after a missing renderer or mesh the caller goes
  // on to its next shape. Index 0 is valid here: a mesh with 4 shapes accepts 0 to 3.
  static void ExpectShape(SkinnedMeshRenderer* r, int index, const std::string& what) {
    ASSERT_NE(r, nullptr) << what;
    ASSERT_NE(r->sharedMesh(), nullptr) << what;
    EXPECT_GE(index, 0) << what;
    EXPECT_LT(index, r->sharedMesh()->blendShapeCount()) << what;
  }

  TestWorld w;
  Character* character = nullptr;
  SkinnedMeshRenderer* body = nullptr;
};

TEST_P(LevelScene, LoadsWithoutErrorsAndRunsItsStepsInOrderEndingWithTheAccessories) {
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
  const Level& level = GetParam();
  // The sizes must match before the loop, which indexes both lists with the same i.
  ASSERT_EQ(character->_gameplays.size(), level.steps.size());
  for (size_t i = 0; i < level.steps.size(); ++i) EXPECT_EQ(character->_gameplays[i].action, level.steps[i]) << i;
  ASSERT_NE(character->_clothAnimator.get(), nullptr);
  // The clothes rig lies under the character, so the cloth lists find the garments.
  GameObject* root = character->gameObject();
  // The found garments are matched to the table by position, so the table has to list them in the
  // order the search returns them. Swapping Game 8's garments would compare 4 with 3.
  std::vector<CharacterClothAdjust*> adjust = Under<CharacterClothAdjust>(root);
  ASSERT_EQ(adjust.size(), level.objectivesPerAdjustCloth.size());
  for (size_t i = 0; i < adjust.size(); ++i) {
    EXPECT_EQ(adjust[i]->transform()->parent(), character->_clothAnimator->transform()) << "garments are rig children";
    EXPECT_EQ(static_cast<int>(Under<CharacterClothAdjustObjective>(adjust[i]->gameObject()).size()),
              level.objectivesPerAdjustCloth[i]);
  }
  EXPECT_EQ(static_cast<int>(Under<CharacterClothSmooth>(root).size()), level.smooth);
  EXPECT_EQ(static_cast<int>(Under<CharacterClothResize>(root).size()), level.resize);
  // The bonus scenes tell the game manager so.
  ASSERT_NE(GameManager::Instance(), nullptr);
  // Searching backwards from position 0 is a "starts with" test: true for "Bonus 1", false for
  // "Game 1".
  EXPECT_EQ(GameManager::Instance()->IsBonusLevel(), level.scene.rfind("Bonus", 0) == 0);
}

TEST_P(LevelScene, EveryObjectiveDragsAVertexOfItsMeshAlongARealLine) {
  // Counts the objectives that drive an additional or reverse shape next to their main one; only
  // Tutorial 1 is required to have such an objective.
  int withSecondShape = 0;
  for (CharacterClothAdjustObjective* o : w.engine().FindObjectsOfType<CharacterClothAdjustObjective>(true)) {
    SkinnedMeshRenderer* r = o->_renderer.get();
    const std::string what = o->gameObject()->name() + " of " + o->transform()->parent()->gameObject()->name();
    ASSERT_NE(r, nullptr) << what;
    EXPECT_GE(o->_verticeIndex, 0) << what;
    // The vertex index is checked against the renderer's own mesh, so re-exporting a garment with
    // fewer vertices shows up here.
    EXPECT_LT(o->_verticeIndex, r->sharedMesh()->vertexCount()) << what;
    ExpectShape(r, o->_blendshapeIndex, what + " main");
    ExpectShape(r, o->_blendshapeTooFarIndex, what + " too far");
    // For the optional shapes 0 means "not set" and is skipped, so shape 0 of a mesh cannot serve
    // as one of them. The main and too-far shapes above have no such exception: they must be
    // valid, and 0 is accepted.
    if (o->_blendshapeCorrectionIndex > 0) ExpectShape(r, o->_blendshapeCorrectionIndex, what + " correction");
    if (o->_blendshapeAdditionalIndex > 0) ExpectShape(r, o->_blendshapeAdditionalIndex, what + " additional");
    for (int i : o->_blendshapeReverseIndexes) ExpectShape(r, i, what + " reverse");
    // Body indices count into the body's mesh, not the garment's, hence the other renderer.
    if (o->_blendshapeBodyIndex > 0) ExpectShape(body, o->_blendshapeBodyIndex, what + " body");
    if (o->_blendshapeBodyTooFarIndex > 0) ExpectShape(body, o->_blendshapeBodyTooFarIndex, what + " body too far");
    withSecondShape += o->_blendshapeAdditionalIndex > 0 || !o->_blendshapeReverseIndexes.empty();
    // Misplaced at the start: the ring starts where the garment shows the fault.
    EXPECT_EQ(r->GetBlendShapeWeight(o->_blendshapeIndex), 100.0f) << what;
    // Has to run before the start and end points are read. It bakes the mesh to find them, which
    // is why the weight is compared again afterwards.
    o->SetupWorldPosition();
    const Vector3 s = o->startPoint(), e = o->endPoint();
    // Only the length across x and y counts, so a line that runs mostly in depth fails. An offset
    // of 0.03 by 0.04 gives 0.05 and passes.
    EXPECT_GT(std::hypot(e.x - s.x, e.y - s.y), 0.04f) << what << ": the drag line is too short to grab";
    // Baking restores the weights it found.
    EXPECT_EQ(r->GetBlendShapeWeight(o->_blendshapeIndex), 100.0f) << what;
  }
  if (GetParam().scene == "Tutorial 1") {
    EXPECT_GT(withSecondShape, 0) << "one objective drives a reverse or additional shape";
  }
}

TEST_P(LevelScene, SmoothingGarmentsPaintAMaskTheCounterReads) {
  for (CharacterClothSmooth* s : Under<CharacterClothSmooth>(character->gameObject())) {
    SkinnedMeshRenderer* overlay = s->_renderer.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(s->_clothRenderer.get(), nullptr);
    // The target is the share of crumples that may remain, in percent, so a lower value asks for
    // more ironing.
    EXPECT_GE(s->_targetValue, 10);
    EXPECT_LE(s->_targetValue, 20);
    auto* paintable = overlay->gameObject()->GetComponent<engine::PaintableMesh>();
    auto* mask = overlay->gameObject()->GetComponent<engine::PaintableTexture>();
    ASSERT_NE(paintable, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->resolution() == 256 || mask->resolution() == 512);
    ASSERT_NE(s->_counter.get(), nullptr);
    // Painting and counting must share one texture and one channel: a counter on another mask, or
    // on a channel other than the brush's R, would not see the strokes.
    EXPECT_EQ(s->_counter->paintableTexture(), mask);
    EXPECT_EQ(s->_counter->channel, engine::PaintChannel::R);
    // The overlay's uv fills the mask: every texel is somewhere on the garment.
    const std::vector<engine::Vector2>& uv = overlay->sharedMesh()->uv();
    ASSERT_FALSE(uv.empty());
    // The bounds start inside out, the minimum at 1 and the maximum at 0, so uv values between 0
    // and 1 pull them outwards to the true extent.
    float lo[2] = {1, 1}, hi[2] = {0, 0};
    for (const engine::Vector2& t : uv) {
      lo[0] = std::min(lo[0], t.x), lo[1] = std::min(lo[1], t.y);
      hi[0] = std::max(hi[0], t.x), hi[1] = std::max(hi[1], t.y);
    }
    EXPECT_LT(lo[0], 0.01f);
    EXPECT_LT(lo[1], 0.01f);
    EXPECT_GT(hi[0], 0.99f);
    EXPECT_GT(hi[1], 0.99f);
    // The camera placement keeps the whole overlay inside the iron's band (x within |z| / 13).
    const float reach = std::fabs(s->transform()->position().z) / 13.0f + 0.14f * 0.5f;
    // With the marker at z = -2.6 the reach is 0.2 + 0.07 = 0.27, so a vertex may lie up to 0.32
    // from the middle. The vertices are the shared mesh's own, not a baked pose, so x is measured
    // in mesh space.
    for (const Vector3& v : overlay->sharedMesh()->vertices()) EXPECT_LE(std::fabs(v.x), reach + 0.05f);
  }
  // The iron: child 0 the model, a paint-along painter and its steam.
  GameObject* iron = character->_iron.get();
  // Levels without a smoothing garment stop here, so their iron may be null.
  if (GetParam().smooth == 0) return;
  ASSERT_NE(iron, nullptr);
  EXPECT_FALSE(iron->activeSelf()) << "hidden until a Smooth step";
  ASSERT_GT(iron->transform()->childCount(), 0);
  EXPECT_NE(iron->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshFilter>(), nullptr);
  auto* painter = iron->GetComponent<engine::PaintAlongTool>();
  ASSERT_NE(painter, nullptr);
  // The radius is only bounded from below; a thinner brush would leave more of the band between
  // its strokes unpainted.
  EXPECT_GE(painter->brush().radius, 0.1f);
  EXPECT_EQ(painter->brush().channel, engine::PaintChannel::R);
  EXPECT_NE(iron->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
}

TEST_P(LevelScene, IroningTheIronsWholeBandClearsEveryOverlayToItsTarget) {
  // The iron never leaves |x| <= |camera z| / 13, camera y - 1.9 a .. camera y + 2.1 a; with the
  // camera on the marker, sweeping that band must leave no more crumples than the target.
  GameObject* iron = character->_iron.get();
  for (CharacterClothSmooth* s : Under<CharacterClothSmooth>(character->gameObject())) {
    ASSERT_NE(iron, nullptr);
    // Declared before the subscription, whose callback holds a reference to it: locals are
    // destroyed in reverse order, so the counter outlives the callback.
    int done = 0;
    engine::Subscription sub = s->OnSmoothDone.Subscribe([&](Vector3) { ++done; });
    atelier::test::IronTheWholeBand(iron, s);
    // The result is read from the garment's own counter, the one its target applies to, after the
    // whole sweep.
    EXPECT_LE(s->_counter->remainingPercent(), s->_targetValue) << "crumples out of the iron's reach";
    // The sweep may go on after the target is reached, so exactly 1 shows that the event fired and
    // did not repeat; 0 would mean it was never raised.
    EXPECT_EQ(done, 1) << s->gameObject()->name() << " reported smooth once";
  }
}

TEST_P(LevelScene, ResizeShapesAndBodyCapsExist) {
  for (CharacterClothResize* r : Under<CharacterClothResize>(character->gameObject())) {
    for (int i : r->_blendshapeIndexes) ExpectShape(r->_renderer.get(), i, "size");
    for (int i : r->_blendshapeTooFarIndexes) ExpectShape(r->_renderer.get(), i, "too far");
    // An empty list would let the loops over the body shapes pass without checking anything.
    ASSERT_FALSE(r->_blendshapeBodyTooFarIndexes.empty());
    for (int i : r->_blendshapeBodyTooFarIndexes) ExpectShape(body, i, "body too far");
    EXPECT_FALSE(r->_blendshapeBodyTooFarValues.empty());
    EXPECT_LE(r->_blendshapeBodyTooFarValues.size(), r->_blendshapeTooFarIndexes.size());
    EXPECT_EQ(r->target(), 100.0f);
    EXPECT_NE(r->gaugeSprite(), nullptr);
    // Made too small (fill 0.75), the cap holds the body shapes.
    r->SetupBody(body);
    // SetupBody comes first because UpdateSize is given only the amount, yet the weights read
    // below are the body's.
    r->UpdateSize(0.25f);
    for (int i : r->_blendshapeBodyTooFarIndexes) {
      // The weight is the smaller of 50 and the first cap: a cap of 30 gives 30, a cap of 80
      // leaves 50. The body shapes are all compared with that first value.
      EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(i), std::min(50.0f, r->_blendshapeBodyTooFarValues[0]));
    }
  }
}

TEST_P(LevelScene, GarmentsTakeThePlayersColourThroughTheirTabOrKeepAStartColour) {
  // A garment gets its colour in one of two ways: CharacterClothColor takes the player's choice
  // from a tab, ItemCloth keeps a fixed start colour. The level must have at least one garment of
  // either kind.
  std::vector<CharacterClothColor*> colouring = Under<CharacterClothColor>(character->gameObject());
  std::vector<ItemCloth*> fixed = Under<ItemCloth>(character->gameObject());
  ASSERT_FALSE(colouring.empty() && fixed.empty());
  for (CharacterClothColor* garment : colouring) {
    SCOPED_TRACE(garment->gameObject()->name());
    EXPECT_NE(garment->_startColor.get(), nullptr);
    // A pattern-and-colour tab of the accessory step offers that garment's palette and patterns.
    const ItemSelectionData* group = nullptr;
    // The link runs from the tab to the garment, so the tabs are searched for the one that points
    // at this garment. None found means the player could not recolour it.
    for (const ItemSelectionData& item : character->_items)
      if (item.clothColor.get() == garment) group = &item;
    ASSERT_NE(group, nullptr) << "an item group colours the garment";
    ASSERT_NE(group->palette.get(), nullptr);
    EXPECT_GE(group->palette->colorScriptables.size(), 8u);
    for (const auto& c : group->palette->colorScriptables) EXPECT_NE(c.get(), nullptr);
    EXPECT_NE(group->textures.get(), nullptr);
    // Colours reach the garment through clothColor and patterns through relatedMesh, two separate
    // references that have to lead to the same renderer.
    EXPECT_EQ(group->relatedMesh.get(), garment->_renderer.get()) << "the patterns go on the garment the colours go on";
  }
  // Every other garment of the rig wears its fixed colour from the start (the start colour is used
  // up then); each garment of the rig is coloured one way or the other; a smoothing overlay follows
  // its garment's colour.
  auto* start = engine::AssetDatabase::Load<PaletteColorScriptable>("data/colors/" + GetParam().fixedColour + ".asset.json");
  ASSERT_NE(start, nullptr);
  for (ItemCloth* cloth : fixed) {
    EXPECT_EQ(cloth->_startColor.get(), nullptr);
    // The colour is read back from the mesh in the garment's own material slot, since the cleared
    // start colour no longer tells which one was applied.
    EXPECT_EQ(cloth->relatedMesh()->ResolveColor(cloth->_materialIndex, "_Color"), start->mainColor);
  }
  engine::Transform* rig = character->_clothAnimator->transform();
  // Only direct children of the rig are visited, the level at which garments are expected to sit.
  for (int i = 0; i < rig->childCount(); ++i) {
    GameObject* garment = rig->GetChild(i)->gameObject();
    // A MeshCollider is what marks a child as a garment here; one without it is skipped and needs
    // no colour component.
    if (!garment->GetComponent<engine::MeshCollider>()) continue;  // an overlay, not a garment
    EXPECT_TRUE(garment->GetComponent<CharacterClothColor>() || garment->GetComponent<ItemCloth>()) << garment->name();
  }
  // (or, for a garment of fixed colour, is drawn in that colour).
  for (CharacterClothSmooth* s : Under<CharacterClothSmooth>(character->gameObject())) {
    // An overlay that a colouring garment points to through _clothSmooth follows the player's
    // colour, so the fixed colour is not expected on it.
    if (std::any_of(colouring.begin(), colouring.end(), [&](CharacterClothColor* c) { return c->_clothSmooth.get() == s; }))
      continue;
    ASSERT_NE(s->_renderer.get(), nullptr);
    EXPECT_EQ(s->_renderer->ResolveColor(0, "_Color"), start->mainColor) << "the crumpled overlay takes its garment's colour";
  }
}

TEST_P(LevelScene, RatingLabelPlayerHandsAndAnchorTemplateAreInPlace) {
  ModificationStatus* status = character->_status.get();
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->_perfectEmitters.empty());
  auto* labelAnimator = status->gameObject()->GetComponentInChildren<engine::Animator>(true);
  ASSERT_NE(labelAnimator, nullptr);
  std::vector<std::string> triggers;
  // Only the parameter names are gathered, not their types, so a "good" of another type than
  // trigger would pass as well.
  for (const auto& p : labelAnimator->controller()->parameters()) triggers.push_back(p.name);
  for (const char* t : {"perfect", "good", "tooFar"})
    EXPECT_NE(std::find(triggers.begin(), triggers.end(), t), triggers.end()) << t;
  EXPECT_NE(status->gameObject()->GetComponentInChildren<engine::TextMesh>(true), nullptr);

  Player* player = w.engine().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->_character.get(), character);
  // Player and character must refer to the same camera object; with two different ones, they would
  // not work with the same view.
  EXPECT_EQ(player->_gameCamera.get(), character->_gameCamera.get());
  EXPECT_NE(player->_defaultCameraPoint.get(), nullptr);
  EXPECT_TRUE(player->internetActive());
  auto* hands = player->gameObject()->GetComponentInChildren<PlayerHands>(true);
  ASSERT_NE(hands, nullptr);
  EXPECT_NE(hands->_leftHand.get(), nullptr);
  EXPECT_NE(hands->_rightHand.get(), nullptr);
  EXPECT_NE(hands->_needlePrefab.get(), nullptr);

  // One template named "Anchor", far from the stage; ring and target as the objectives copy them.
  GameObject* anchor = GameObject::Find("/Anchor");
  ASSERT_NE(anchor, nullptr);
  EXPECT_GT(anchor->transform()->position().z, 50.0f);
  GameObject* ring = GameObject::Find("/Anchor/AnchorRing");
  ASSERT_NE(ring, nullptr);
  // Compared by layer name, so renumbering the layers does not break the check, whereas moving the
  // ring to another layer does.
  EXPECT_EQ(ring->layer(), engine::LayerMask::NameToLayer("Anchor"));
  EXPECT_NE(ring->GetComponent<engine::SpriteRenderer>(), nullptr);
  EXPECT_NE(ring->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(ring->GetComponent<engine::SphereCollider>(), nullptr);
  // Asserted rather than expected, because the next line reads child 0.
  ASSERT_GT(ring->transform()->childCount(), 0);
  EXPECT_NE(ring->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
  GameObject* target = GameObject::Find("/Anchor/AnchorTarget");
  ASSERT_NE(target, nullptr);
  EXPECT_NE(target->GetComponent<engine::SpriteRenderer>(), nullptr);
  // The search starts at the target's parent and stops at the nearest Animator above, so one on
  // the target itself does not count.
  engine::Animator* pop = nullptr;
  for (Transform* t = target->transform()->parent(); t && !pop; t = t->parent())
    pop = t->gameObject()->GetComponent<engine::Animator>();
  ASSERT_NE(pop, nullptr);
  // Stays true once a parameter matches, so the position of "validate" among the controller's
  // parameters does not matter.
  bool validate = false;
  for (const auto& p : pop->controller()->parameters()) validate = validate || p.name == "validate";
  EXPECT_TRUE(validate);
}

// gtest allows only letters, digits and underscores in a parameter's name, and the names must
// differ: "Game 1" becomes Game1 and "Game 10" becomes Game10.
INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::ValuesIn(kLevels), [](const auto& p) {
  std::string name = p.param.scene;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
});

}  // namespace
