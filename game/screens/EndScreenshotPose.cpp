/*
 * Shows one pose as a selectable cell and handles unlocking it with coins or a rewarded video.
 * UpdateCell derives the badges and the highlight from the item's state. Select announces an
 * unlocked pose, or sends a locked one to a purchase that returns through DoBuyItem to Select. The
 * cells share _selectedPose, the highlighted cell, and _selectedItem, the item a video was last
 * offered for.
 */
#include "game/screens/EndScreenshotPose.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/framework/ActiveSwitch.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(EndScreenshotPose) {
  b.Field("_icon", &EndScreenshotPose::_icon)
      .Field("_border", &EndScreenshotPose::_border)
      .Field("_borderSelected", &EndScreenshotPose::_borderSelected)
      .Field("_buyButton", &EndScreenshotPose::_buyButton)
      .Field("_buyRVButton", &EndScreenshotPose::_buyRVButton)
      .Field("_pose", &EndScreenshotPose::_pose)
      .Method("Select", &EndScreenshotPose::Select);
}

using BaseTemplate::Behaviours::SetActive;
using RVType = CustomAds::RVType;

namespace {

CustomGameManager* PoseGame() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

void PoseDesign(const std::string& path) { engine::Analytics::Primary().Design(path, 1); }

// Locked: an item the player does not own yet (a pose without item is free).
bool IsLocked(const ItemObject* item) { return item && !InventoryManager::ItemIsUnlocked(item); }

}  // namespace

void EndScreenshotPose::ResetClassState() {
  _selectedPose.Reset();
  _selectedItem.Reset();
}

void EndScreenshotPose::OnEnable() {
  // Every enabled cell hears every reward, so HandleReward has to work out whether it is the one
  // concerned.
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) { HandleReward(type); });
}

void EndScreenshotPose::OnDisable() { CustomAds::OnRewardValidated.Remove(this); }

void EndScreenshotPose::Setup(const AvatarPose& pose) {
  if (engine::Image* icon = _icon.get()) icon->SetSprite(pose.thumbnail.get());
  _pose = pose;
  _hasPose = true;
  UpdateCell();
}

void EndScreenshotPose::UpdateCell() {
  const ItemObject* item = _pose.item.get();
  if (!IsLocked(item)) {
    // Free or owned: nothing to pay.
    ShowBadges(false, false);
  } else if (item->buyingType == BuyingType::Currency && item->price == 0) {
    // An item priced at zero is unlocked by the refresh itself, without a tap.
    InventoryManager::UnlockItem(item);
    ShowBadges(false, false);
  } else if (item->buyingType == BuyingType::Currency) {
    CustomGameManager* game = PoseGame();
    // Without a game manager the player counts as short of coins. With a price of 300 and 250
    // coins, the video badge appears if ads are active and a video is available; otherwise the
    // price badge does.
    const bool shortOfCoins = !game || game->Currency() < item->price;
    const bool video = CustomAds::AreAdsActive && CustomAds::AreRewardedVideoAvailable && shortOfCoins;
    ShowBadges(!video, video);
    if (engine::GameObject* badge = _buyButton.get())
      if (auto* label = badge->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(std::to_string(item->price));
  } else {
    ShowBadges(false, true);
  }
  // The highlight goes back to the container's first cell.
  const bool first = transform()->GetSiblingIndex() == 0;
  if (first) _selectedPose = this;
  ShowSelected(first);
}

void EndScreenshotPose::Select() {
  if (!_hasPose) return;
  const ItemObject* item = _pose.item.get();
  if (IsLocked(item)) {
    // A tap on a locked pose raises no selection event here. The selection follows from DoBuyItem,
    // at once for a paid purchase or when the reward arrives for a video.
    if (item->buyingType == BuyingType::RV) BuyWithRV();
    else if (item->buyingType == BuyingType::Currency) BuyWithCoin();
    return;
  }
  const AvatarPose pose = _pose;  // the handlers may set the cells up again
  // Must come before the highlight is changed. A shown EndScreenshot answers by running UpdateCell
  // on its cells, which moves _selectedPose and the highlight back to the first cell. The lines
  // below then unselect that cell and mark this one; in the reverse order the highlight would end
  // on the first cell.
  OnEndPoseSelected(pose);
  if (EndScreenshotPose* previous = _selectedPose.get()) previous->Unselect();
  _selectedPose = this;
  ShowSelected(true);
  if (item) PoseDesign("Pose:Select:" + item->label);
}

void EndScreenshotPose::BuyWithCoin() {
  const ItemObject* item = _pose.item.get();
  CustomGameManager* game = PoseGame();
  if (!item || !game) return;
  if (game->Currency() < item->price) {
    // Noted before the offer is made, because HandleReward accepts a reward only in the cell whose
    // item matches this one.
    _selectedItem = item;
    game->AskFreePoseFromInGame();
    return;
  }
  // The purchase has to come before DoBuyItem, whose Select tests the lock again: an item still
  // locked there would go back to the purchase path instead of being selected.
  game->BuyPoseWithCoin(item);
  DoBuyItem();
  PoseDesign("Pose:BuyingCurrency:" + item->label);
}

void EndScreenshotPose::BuyWithRV() {
  const ItemObject* item = _pose.item.get();
  if (!item) return;
  _selectedItem = item;
  if (CustomGameManager* game = PoseGame()) game->AskFreePoseFromInGame();
}

void EndScreenshotPose::DoBuyItem() {
  // Cleared here directly, so the badges go even if no listener refreshes the cells.
  ShowBadges(false, false);
  Select();
}

void EndScreenshotPose::Unselect() { ShowSelected(false); }

void EndScreenshotPose::HandleReward(RVType type) {
  const ItemObject* item = _pose.item.get();
  // Rewards of other types and rewards for another cell's item are dropped, as is any reward
  // reaching a cell whose pose has no item.
  if (!item || type != RVType::INGAME_FREE_POSE || item != _selectedItem.get()) return;
  if (CustomGameManager* game = PoseGame()) game->FreePoseWithRVFromInGame(item);
  DoBuyItem();
  PoseDesign("Pose:BuyingRV:" + item->label);
}

void EndScreenshotPose::ShowBadges(bool price, bool video) {
  SetActive(_buyButton, price);
  SetActive(_buyRVButton, video);
}

void EndScreenshotPose::ShowSelected(bool selected) {
  // The two borders are complementary, so exactly one of them is meant to show at a time.
  SetActive(_border, !selected);
  SetActive(_borderSelected, selected);
}
