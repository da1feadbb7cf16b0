/*
 * Carries an item cell through its states: locked with a badge, bought, selected, let go. The
 * frame and the cell itself are shown and hidden through canvas groups, so a cell out of use stays
 * in its row for the next tab. Purchases by coin or by video finish with the "unlocked" trigger
 * and Select(false), the path of a player's tap. Subclasses supply the item, the selection and the
 * memory of which item waits for a video.
 */
#include "game/screens/ItemCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/economy/ShopCell.h"  // Required for: VideosOffered
#include "game/framework/ActiveSwitch.h"
#include "game/framework/ExtensionMethods.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/state/CustomGameManager.h"

using BaseTemplate::Behaviours::SetActive;
using ExtensionMethods::SetLayoutActive;

ATELIER_REFLECT(ItemCell) {
  b.Field("_selection", &ItemCell::_selection)
      .Field("_buyButton", &ItemCell::_buyButton)
      .Field("_buyRVButton", &ItemCell::_buyRVButton)
      .Field("_rvButton", &ItemCell::_rvButton);
}

bool ItemCell::isSelected() const {
  // The frame's alpha is the selection state itself, with no flag beside it, so whatever hides the
  // frame also deselects the cell. A cell without a frame is never selected.
  engine::CanvasGroup* selection = _selection.get();
  return selection && selection->alpha() > 0;
}

void ItemCell::Unselect() {
  if (!isSelected()) return;
  SetLayoutActive(_selection.get(), false);
  if (engine::Animator* animator = _animator.get()) animator->SetBool(AnimatorNames::kSelected, false);
}

void ItemCell::ResetUI() {
  SetLayoutActive(_selection.get(), false);
  if (engine::Animator* animator = _animator.get()) animator->Rebind();
}

void ItemCell::Hide() {
  // A surplus cell can be hidden before FinishSetup has looked its group up.
  if (!_group) _group = GetComponent<engine::CanvasGroup>();
  SetLayoutActive(_group.get(), false);
}

bool ItemCell::shown() const {
  // Being const, this looks the group up without keeping it. A cell without a group counts as
  // shown.
  engine::CanvasGroup* group = _group ? _group.get() : GetComponent<engine::CanvasGroup>();
  return !group || group->alpha() > 0;
}

bool ItemCell::IsVideoItem(const ItemObject& item) { return item.buyingType != BuyingType::Currency; }

// A null item means free, so it is never locked.
bool ItemCell::IsLocked(const ItemObject* item) { return item && !InventoryManager::ItemIsUnlocked(item); }

// Strictly less, as in BuyWithCoin: at a price of 300, 299 coins can bring the video offer and 300
// coins keep the price.
bool ItemCell::OffersVideo(const ItemObject& item) { return ShopCell::VideosOffered() && Coins() < item.price; }

void ItemCell::OnEnable() {
  // Registered under this cell's pointer, which OnDisable uses to take it out again.
  CustomAds::OnRewardValidated.Add(this, [this](CustomAds::RVType type) { HandleReward(type); });
}

void ItemCell::OnDisable() { CustomAds::OnRewardValidated.Remove(this); }

CustomGameManager* ItemCell::Game() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

int32_t ItemCell::Coins() {
  GameManager* game = GameManager::Instance();
  // Without a manager the player counts as having 0 coins, so a priced item is out of reach.
  return game ? game->Currency() : 0;
}

void ItemCell::Design(const std::string& path) { engine::Analytics::Primary().Design(path, 1); }

void ItemCell::ShowLockedBadges(const ItemObject& item) {
  // The order of the tests matters: the kind is settled before the price is read, and price 0
  // before coins are compared.
  if (IsVideoItem(item)) {
    ShowBadges(false, true);
  } else if (item.price == 0) {
    // Granted while the badges are drawn, without the trigger, selection or design event of a
    // purchase.
    InventoryManager::UnlockItem(&item);
    ShowBadges(false, false);
  } else if (OffersVideo(item)) {
    ShowBadges(false, true);
  } else {
    // The label search includes inactive objects, because the badge may still be off from an
    // earlier use; ShowBadges turns it on afterwards.
    if (engine::GameObject* badge = _buyButton.get())
      if (auto* text = badge->GetComponentInChildren<engine::TextLabel>(true)) text->SetText(std::to_string(item.price));
    ShowBadges(true, false);
  }
}

void ItemCell::ShowBadges(bool price, bool video) {
  SetActive(_buyButton, price);
  SetActive(_buyRVButton, video);
}

void ItemCell::ShowSelection(bool fromPreselection) {
  SetLayoutActive(_selection.get(), true);
  // A preselected cell gets its frame only and leaves the animator's flag alone.
  if (fromPreselection) return;
  if (engine::Animator* animator = _animator.get()) animator->SetBool(AnimatorNames::kSelected, true);
}

void ItemCell::FireUnlocked() {
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(AnimatorNames::kUnlocked);
}

void ItemCell::DoBuyItem() {
  // The item has to be unlocked by the caller beforehand: Select(false) then runs as a tap on an
  // owned item.
  ShowBadges(false, false);
  FireUnlocked();
  Select(false);
}

void ItemCell::BuyWithCoin() {
  const ItemObject* bought = item();
  if (!bought) return;
  // The coins are compared again at the tap, since they may have changed after the badges were
  // drawn.
  if (Coins() < bought->price) {
    RequestVideo();
    return;
  }
  if (CustomGameManager* game = Game()) game->BuyItemWithCoin(bought);
  DoBuyItem();
  Design("Accessory:BuyingCurrency:" + EventName(*bought));
}

void ItemCell::HandleReward(CustomAds::RVType type) {
  // Every enabled cell hears every reward, so a cell first checks that the pending video is its
  // own.
  if (!AwaitsVideo()) return;
  const ItemObject* rewarded = item();
  // The lock test stops a second reward for an item already owned, and it also rules out null
  // before the item is dereferenced below.
  if (type != CustomAds::RVType::INGAME_SHOP_FREE_ACCESSORY || !IsLocked(rewarded)) return;
  if (CustomGameManager* game = Game()) game->FreeItemWithRVFromInGameShop(rewarded);
  DoBuyItem();
  Design("Accessory:BuyingRV:" + EventName(*rewarded));
}

void ItemCell::AskVideo() {
  if (CustomGameManager* game = Game()) game->AskFreeItemFromInGameShop();
}

void ItemCell::CompleteVideoPurchase(const engine::Ref<engine::GameObject>& badge) {
  CustomGameManager* game = Game();
  if (const ItemObject* bought = item(); game && bought) game->BuyItemWithRV(bought);
  // Only the badge passed in is hidden, where DoBuyItem turns off both; no design event is sent
  // from here.
  SetActive(badge, false);
  FireUnlocked();
  Select(false);
}

void ItemCell::HideSelection() { SetLayoutActive(_selection.get(), false); }

void ItemCell::FinishSetup() {
  if (!_animator) _animator = GetComponent<engine::Animator>();
  if (!_group) _group = GetComponent<engine::CanvasGroup>();
  // Cells are reused between tabs: the restart drops the previous item's animation, and showing
  // the group undoes an earlier Hide.
  if (engine::Animator* animator = _animator.get()) animator->Rebind();
  SetLayoutActive(_group.get(), true);
}
