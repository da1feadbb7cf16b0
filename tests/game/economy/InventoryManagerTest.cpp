// The inventory: ownership flags in the store, the queries the menu badge and the extra gift ask,
// and the preview on the stage character (holders, shapes, height, pose, colour and pattern items,
// the camera spots), which gives the character back as it found it.
#include "game/economy/InventoryManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "tests/game/economy/PreviewFixture.h"

namespace atelier::test {
namespace {

using engine::Color;
using engine::Vector3;
namespace Prefs = engine::PlayerPrefs;

// Each test gets a fresh stage. The inventory pointer is initialised from the stage, so it must
// stay declared after it.
class InventoryPreview : public ::testing::Test {
 protected:
  PreviewStage stage;
  InventoryManager* inventory = stage.inventory;
};

// Asks the renderer for the colour it would draw with, not the material, so a colour set on the
// renderer alone is seen as well.
Color SlotColor(const engine::Renderer* r, int slot) { return r->ResolveColor(slot, "_Color"); }

// ---------------------------------------------------------------- ownership

TEST_F(InventoryPreview, OwnershipIsTheLabelsUnlockedFlag) {
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(stage.beret.get()));
  // The key is the label followed by "_unlocked". A stored 2 does not count as owned, and
  // UnlockItem below overwrites it with 1.
  Prefs::SetInt("Beret_unlocked", 2);  // only 1 means owned
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(stage.beret.get()));
  InventoryManager::UnlockItem(stage.beret.get());
  EXPECT_EQ(Prefs::GetInt("Beret_unlocked"), 1);
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(stage.beret.get()));
  // Reopening the store shows that the flag was saved and not just held in memory.
  stage.world.ReopenStore();
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(stage.beret.get()));
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(nullptr));
  InventoryManager::UnlockItem(nullptr);  // nothing to write
}

// ---------------------------------------------------------------- queries

TEST_F(InventoryPreview, TheCheapestItemOnSaleSkipsOwnedFreeAndVideoItems) {
  auto free = MakeItem("Free", "Hat", "Hats", 0);
  auto video = MakeItem("Video", "Hat", "Hats", 10, BuyingType::RV);
  auto first = MakeItem("First", "Bag", "Bags", 90);
  auto tie = MakeItem("Tie", "Bag", "Bags", 90);
  auto owned = MakeItem("Owned", "Bag", "Bags", 20);
  InventoryManager::UnlockItem(owned.get());
  // The free item at 0, the video item at 10 and the owned one at 20 all undercut 90, so each
  // would win if its exclusion were dropped.
  inventory->galleryObjects = {free.get(), video.get(), owned.get(), first.get(), tie.get()};
  EXPECT_EQ(inventory->GetCheapestItem(), first.get());  // the earlier of two at the same price
  InventoryManager::UnlockItem(first.get());
  EXPECT_EQ(inventory->GetCheapestItem(), tie.get());
  InventoryManager::UnlockItem(tie.get());
  EXPECT_EQ(inventory->GetCheapestItem(), nullptr);
}

TEST_F(InventoryPreview, TheCheapestItemOfATypePicksEitherOfTwoAtTheLowestPrice) {
  auto a = MakeItem("BagA", "Bag", "Bags", 50);
  auto b = MakeItem("BagB", "Bag", "Bags", 50);
  auto dearer = MakeItem("BagC", "Bag", "Bags", 60);
  auto hat = MakeItem("Cheap hat", "Hat", "Hats", 5);
  // The dearer bag comes first, so a candidate already found must give way to a lower price, and
  // the hat at 5 shows that the type is filtered before prices are compared.
  inventory->galleryObjects = {dearer.get(), a.get(), hat.get(), b.get()};
  // A fixed seed keeps the picks repeatable. With an even choice between two bags, 64 draws that
  // all give the same one would have a chance of 1 in 2^63.
  engine::Random::InitState(7);
  std::set<std::string> picked;
  for (int i = 0; i < 64; ++i) {
    ItemObject* item = inventory->GetCheapestItemByType("Bag");
    ASSERT_NE(item, nullptr);
    picked.insert(item->label);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"BagA", "BagB"}));

  // Only owned or free items of the type: none.
  auto free = MakeItem("FreeBag", "Bag", "Bags", 0);
  inventory->galleryObjects = {free.get(), a.get()};
  InventoryManager::UnlockItem(a.get());
  EXPECT_EQ(inventory->GetCheapestItemByType("Bag"), nullptr);
  // A type with no item in the gallery gives null too, the same answer as a type with nothing left
  // on sale.
  EXPECT_EQ(inventory->GetCheapestItemByType("Shoes"), nullptr);
}

TEST_F(InventoryPreview, LookupsByNameTypeAndWinScreenOrder) {
  EXPECT_EQ(inventory->GetItemByName("Beret"), stage.beret.get());
  // An unknown name gives null and leaves a warning in the log, so callers have to check the
  // result.
  EXPECT_EQ(inventory->GetItemByName("Tiara"), nullptr);
  EXPECT_TRUE(stage.world.log().Has(engine::LogLevel::Warning, "InventoryManager : cant find item with name : Tiara"));

  auto freeVideo = MakeItem("FreeVideo", "Hat", "Hats", 0, BuyingType::RV);
  auto freeHat = MakeItem("FreeHat", "Hat", "Hats", 0);
  // The free video hat stands before the plain free one, so the default item is found by price 0
  // together with the buying type, not by price alone.
  inventory->galleryObjects = {stage.beret.get(), freeVideo.get(), freeHat.get()};
  EXPECT_EQ(inventory->GetDefaultItem("Hat"), freeHat.get());
  EXPECT_EQ(inventory->GetDefaultItem("Bag"), nullptr);

  // The win screen has a list of its own, and the result is an index into it: the first entry not
  // yet owned, or -1 once all are owned.
  inventory->winscreenUnlockableObjects = {stage.beret.get(), stage.strawHat.get()};
  EXPECT_EQ(inventory->GetFirstWinScreenLockedItemIndex(), 0);
  InventoryManager::UnlockItem(stage.beret.get());
  EXPECT_EQ(inventory->GetFirstWinScreenLockedItemIndex(), 1);
  InventoryManager::UnlockItem(stage.strawHat.get());
  EXPECT_EQ(inventory->GetFirstWinScreenLockedItemIndex(), -1);
}

// ---------------------------------------------------------------- preview

TEST_F(InventoryPreview, AHatSwitchesOnItsHolderChildrenAndFreshMaterialsOnly) {
  inventory->SetupCharacter();
  // Switched on by hand to stand for a hat already worn, which the straw hat has to replace.
  stage.beretHolder->SetActive(true);
  inventory->ApplyItem(stage.strawHat.get());
  EXPECT_TRUE(stage.strawHatHolder->activeSelf());
  EXPECT_FALSE(stage.beretHolder->activeSelf());
  EXPECT_TRUE(stage.band->activeSelf());
  EXPECT_FALSE(stage.ribbon->activeSelf());  // not named: off
  EXPECT_TRUE(stage.brim->gameObject()->activeSelf());
  ASSERT_NE(stage.brim->GetSharedMaterial(0), nullptr);
  // The brim starts with the skirt's material. A different pointer with the straw's colour means
  // the renderer got its own copy, so changes made to it leave the shared straw material alone.
  EXPECT_NE(stage.brim->GetSharedMaterial(0), stage.strawMaterial);  // a copy
  EXPECT_EQ(SlotColor(stage.brim, 0), stage.strawMaterial->GetColor("_Color"));
  EXPECT_EQ(inventory->accessoryObjects().size(), 3u);  // holder, band, brim
  // Not shoes: the default shoes go on, nothing moves.
  EXPECT_TRUE(stage.flatsHolder->activeSelf());
  EXPECT_EQ(stage.avatar->transform()->position(), Vector3(0, 0, 0));

  inventory->ApplyItem(stage.beret.get());  // the straw hat comes off first
  EXPECT_TRUE(stage.beretHolder->activeSelf());
  EXPECT_FALSE(stage.strawHatHolder->activeSelf());
  EXPECT_FALSE(stage.band->activeSelf());
  // The list covers the current item only: the beret has a holder and no named children or
  // materials, so three entries drop to one.
  EXPECT_EQ(inventory->accessoryObjects().size(), 1u);
}

TEST_F(InventoryPreview, ShoesRaiseTheModelAndSetTheFeetUntilTheNextItem) {
  inventory->SetupCharacter();
  inventory->ApplyItem(stage.redShoes.get());
  EXPECT_TRUE(stage.heelsHolder->activeSelf());
  EXPECT_FALSE(stage.flatsHolder->activeSelf());  // the default shoes are the holder's sibling
  // The shoes raise one body shape from 0 to 100 and clear the other from 40 to 0.
  EXPECT_FLOAT_EQ(stage.body->GetBlendShapeWeight(PreviewStage::kFeets), 100);
  EXPECT_FLOAT_EQ(stage.body->GetBlendShapeWeight(PreviewStage::kSlim), 0);
  EXPECT_FLOAT_EQ(stage.skirt->GetBlendShapeWeight(0), 100);  // the garment's "Feets"
  // The accessory's offset of 0.08 is added to a resting height of 0. The cloth rig is not a child
  // of the avatar, so it has to be raised by the same amount to stay on the body.
  EXPECT_FLOAT_EQ(stage.avatar->transform()->position().y, 0.08f);
  EXPECT_FLOAT_EQ(stage.rig->transform()->position().y, 0.08f);

  // Another item takes the shoes off: shapes back to what they were, feet on the floor.
  inventory->ApplyItem(stage.beret.get());
  EXPECT_FALSE(stage.heelsHolder->activeSelf());
  EXPECT_TRUE(stage.flatsHolder->activeSelf());
  EXPECT_FLOAT_EQ(stage.body->GetBlendShapeWeight(PreviewStage::kFeets), 0);
  // Back to 40 and not 0: the weight from before the shoes is remembered and restored.
  EXPECT_FLOAT_EQ(stage.body->GetBlendShapeWeight(PreviewStage::kSlim), 40);
  EXPECT_FLOAT_EQ(stage.skirt->GetBlendShapeWeight(0), 0);
  EXPECT_EQ(stage.avatar->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(stage.rig->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(InventoryPreview, APoseItemPlaysItsStateAndOtherItemsTheIdle) {
  inventory->SetupCharacter();
  inventory->ApplyItem(stage.wave.get());
  // The state is read after a second so that both animators have had time to reach it. Body and
  // clothes must play the same state, or the garment would leave the pose.
  stage.world.Seconds(1);
  EXPECT_EQ(stage.avatarAnimator->GetCurrentAnimatorStateInfo(0).name, "Wave");
  EXPECT_EQ(stage.rig->GetCurrentAnimatorStateInfo(0).name, "Wave");
  inventory->ApplyItem(stage.beret.get());
  stage.world.Seconds(1);
  EXPECT_EQ(stage.avatarAnimator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_EQ(stage.rig->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(InventoryPreview, ColourAndPatternItemsChangeTheClothUntilCleaned) {
  inventory->SetupCharacter();
  // Read before any item is applied, so the last comparison is with the untouched colour.
  const Color denim = stage.skirtMaterial->GetColor("_Color");
  inventory->ApplyItem(stage.mint.get());
  EXPECT_EQ(SlotColor(stage.skirt, 0), stage.mint->color);
  inventory->ApplyItem(stage.stripes.get());  // cleaned first: the colour goes
  // Unlike the brim, the skirt gets the pattern's shared material itself. The white below is that
  // material's own colour; a leftover mint of (0.6, 1, 0.8) would show here.
  EXPECT_EQ(stage.skirt->GetSharedMaterial(0), stage.stripesMaterial);
  EXPECT_EQ(SlotColor(stage.skirt, 0), Color(1, 1, 1, 1));
  inventory->CleanAccessories(true);
  EXPECT_EQ(stage.skirt->GetSharedMaterial(0), stage.skirtMaterial);
  EXPECT_EQ(SlotColor(stage.skirt, 0), denim);
  // The colour alone could match with an override still in place, so its removal is checked
  // separately.
  EXPECT_FALSE(stage.skirt->HasPropertyBlock());
}

TEST_F(InventoryPreview, CameraSpotsFollowTheCategoryAndHideGivesEverythingBack) {
  const Vector3 rest = stage.camera->transform()->position();
  inventory->SetupCharacter();
  inventory->UpdateCameraPosition("Shoes");
  // The camera glides to its spot; 1.1 seconds is enough for the move to finish, and a small
  // tolerance absorbs rounding.
  stage.world.Seconds(1.1f);
  EXPECT_LT((stage.camera->transform()->position() - Vector3(0, 0.6f, -1.4f)).magnitude(), 1e-4f);
  EXPECT_NEAR(stage.camera->transform()->eulerAngles().x, 28, 1e-3f);
  inventory->UpdateCameraPosition("Bags");  // no spot: no move
  stage.world.Seconds(1.1f);
  EXPECT_LT((stage.camera->transform()->position() - Vector3(0, 0.6f, -1.4f)).magnitude(), 1e-4f);

  // Starts a camera move and puts shoes on at once, so Hide has the camera, the height, the body
  // shapes and the holders to undo together.
  inventory->UpdateCameraPosition("Hats");
  inventory->ApplyItem(stage.redShoes.get());
  stage.world.Frames(5);  // half-way: Hide stops the move
  inventory->Hide();
  // Waiting out a full move shows that the interrupted one does not resume and carry the camera
  // off again.
  stage.world.Seconds(1.1f);
  EXPECT_EQ(stage.camera->transform()->position(), rest);
  EXPECT_NEAR(stage.camera->transform()->eulerAngles().x, 0, 1e-3f);
  EXPECT_FALSE(stage.heelsHolder->activeSelf());
  EXPECT_EQ(stage.avatar->transform()->position(), Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(stage.body->GetBlendShapeWeight(PreviewStage::kSlim), 40);
  EXPECT_TRUE(stage.avatar->gameObject()->activeSelf());  // the stage character stays on stage
}

TEST_F(InventoryPreview, TheCharacterTakesTheStoredAvatarAndItsRestingPlace) {
  // The avatar sits at its parent's origin, so moving the character moves the avatar's resting
  // place to (0.5, 0.2, 0).
  stage.character->transform()->SetPosition(Vector3(0.5f, 0.2f, 0));
  stage.avatar->gameObject()->SetActive(false);
  // Stored before SetupCharacter, which reads the index and also switches the hidden avatar on.
  Prefs::SetInt("AvatarIndex", 2);
  inventory->SetupCharacter();
  EXPECT_TRUE(stage.avatar->gameObject()->activeSelf());
  EXPECT_EQ(stage.avatar->currentIndex(), 2);
  inventory->ApplyItem(stage.redShoes.get());
  // The offset is added to the resting height, 0.2 + 0.08 = 0.28, and the beret then brings the
  // model back to 0.2, not to the floor at 0.
  EXPECT_EQ(stage.avatar->transform()->position(), Vector3(0.5f, 0.28f, 0));
  inventory->ApplyItem(stage.beret.get());
  EXPECT_EQ(inventory->avatarDefaultPosition(), Vector3(0.5f, 0.2f, 0));
  EXPECT_EQ(stage.avatar->transform()->position(), Vector3(0.5f, 0.2f, 0));
}

}  // namespace
}  // namespace atelier::test
