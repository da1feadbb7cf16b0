/*
 * Runs one avatar entry through showing, buying and choosing. Setup picks the owned look or the
 * buy buttons; Select then either chooses the avatar or starts a purchase, with coins at once or
 * through a video whose result arrives later as an event. Both purchase paths unlock the item,
 * show the owned look and call Select again to choose it. The selected entry and the item waiting
 * for a video are static, so the entries coordinate through them.
 */
#include "game/economy/AvatarUI.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ShopCell.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/state/CustomGameManager.h"

using BaseTemplate::Behaviours::SetActive;

ATELIER_REFLECT(AvatarUI) {
  b.Field("_icons", &AvatarUI::_icons)
      .Field("_background", &AvatarUI::_background)
      .Field("_border", &AvatarUI::_border)
      .Field("_borderSelected", &AvatarUI::_borderSelected)
      .Field("_buyButton", &AvatarUI::_buyButton)
      .Field("_buyRVButton", &AvatarUI::_buyRVButton)
      .Field("_index", &AvatarUI::_index)
      .Field("_item", &AvatarUI::_item)
      .Method("Select", &AvatarUI::Select);
}

namespace {

// Null when the running manager is of another type; the purchase paths then unlock through the
// inventory directly.
CustomGameManager* AvatarGame() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

int32_t Coins() {
  GameManager* game = GameManager::Instance();
  return game ? game->Currency() : 0;
}

bool Owned(const ItemObject* item) { return !item || InventoryManager::ItemIsUnlocked(item); }

}  // namespace

// Video avatars are never for sale in this sense, so UpdateSetup leaves their video button alone.
bool AvatarUI::ForSale() const {
  const ItemObject* item = _item.get();
  return item && !Owned(item) && item->buyingType == BuyingType::Currency && item->price > 0;
}

void AvatarUI::Setup(int index, engine::Sprite* sprite, ItemObject* item) {
  Setup(index, sprite, item, SettingsKeys::kAvatarIndex.Get());
}

void AvatarUI::Setup(int index, engine::Sprite* sprite, ItemObject* item, int selectedIndex) {
  _index = index;
  _item = item;
  for (const engine::Ref<engine::Image>& icon : _icons)
    if (engine::Image* image = icon.get()) image->SetSprite(sprite);
  // Must come before the locked check: once unlocked, the item falls through to the owned look in
  // this same call.
  if (item && !Owned(item) && item->buyingType == BuyingType::Currency && item->price <= 0) InventoryManager::UnlockItem(item);
  if (item && !Owned(item) && (item->buyingType == BuyingType::Currency || item->buyingType == BuyingType::RV)) {
    // Locked: the buy buttons instead of the owned look; a video avatar shows its video button.
    SetActive(_background, false);
    SetActive(_border, false);
    SetActive(_borderSelected, false);
    if (item->buyingType == BuyingType::RV) {
      SetActive(_buyButton, false);
      SetActive(_buyRVButton, true);
    } else {
      ChooseBuyButton();
    }
    return;
  }
  SetActive(_buyButton, false);
  SetActive(_buyRVButton, false);
  SetActive(_background, true);
  const bool selected = index == selectedIndex;
  // Lets the next Select on another entry find this one and take its selected frame off.
  if (selected) _selectedAvatar = this;
  SetActive(_border, !selected);
  SetActive(_borderSelected, selected);
}

void AvatarUI::UpdateSetup() {
  if (ForSale()) ChooseBuyButton();
}

void AvatarUI::ChooseBuyButton() {
  const ItemObject* item = _item.get();
  // At a price of 500, a player with 300 coins gets the video button if videos are offered; one
  // with exactly 500 gets the price.
  const bool video = ShopCell::VideosOffered() && Coins() < item->price;
  SetActive(_buyButton, !video);
  SetActive(_buyRVButton, video);
  if (!video)
    if (engine::GameObject* button = _buyButton.get())
      if (auto* label = button->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(ShopCell::PriceText(item->price));
}

void AvatarUI::Select() {
  ItemObject* item = _item.get();
  // A locked avatar leaves here without raising OnAvatarSelected; the choice is announced only
  // once the item is owned.
  if (item && !Owned(item)) {
    if (item->buyingType == BuyingType::RV) AskVideo();
    else if (item->buyingType == BuyingType::Currency) BuyWithCoins();
    return;
  }
  OnAvatarSelected.Invoke(_index);
  // The check against this keeps a second tap on the chosen entry from unselecting it first.
  if (AvatarUI* previous = _selectedAvatar.get(); previous && previous != this) previous->Unselect();
  _selectedAvatar = this;
  SetActive(_background, true);
  SetActive(_border, false);
  SetActive(_borderSelected, true);
  if (item) engine::Analytics::Primary().Design(kSelectEvent + item->label, 1);
}

// The background stays on, because an unselected avatar is still owned.
void AvatarUI::Unselect() {
  SetActive(_border, true);
  SetActive(_borderSelected, false);
}

void AvatarUI::BuyWithCoins() {
  ItemObject* item = _item.get();
  if (Coins() < item->price) {
    const bool buyShown = _buyButton && _buyButton->activeSelf();
    // The event is raised only while the price button is showing and no video is offered; the
    // video request below follows in either case.
    if (buyShown && !ShopCell::VideosOffered()) OnNotEnoughMoney.Invoke();
    AskVideo();
    return;
  }
  if (CustomGameManager* game = AvatarGame()) game->BuyItemWithCoin(item);
  else InventoryManager::UnlockItem(item);
  ShowBought();
  // Has to follow the unlock: for an item not yet owned, Select would lead back into this
  // purchase.
  Select();
  engine::Analytics::Primary().Design(kBuyingCurrencyEvent + item->label, 1);
}

void AvatarUI::AskVideo() {
  // Set before asking, so that the reward handlers can tell which entry the video was for. A later
  // request for another avatar replaces it.
  _selectedItem = _item;
  if (CustomGameManager* game = AvatarGame()) game->AskFreeAvatar();
}

void AvatarUI::ShowBought() {
  SetActive(_background, true);
  SetActive(_buyButton, false);
  SetActive(_buyRVButton, false);
}

void AvatarUI::HandleRewardValidated(CustomAds::RVType type) {
  ItemObject* item = _item.get();
  // Every enabled entry hears every reward, so the type and the waiting item together single out
  // the entry to unlock.
  if (type != CustomAds::RVType::FREE_AVATAR || !item || item != _selectedItem.get()) return;
  if (CustomGameManager* game = AvatarGame()) game->FreeItemWithRV(item);
  else InventoryManager::UnlockItem(item);
  ShowBought();
  Select();
  engine::Analytics::Primary().Design(kBuyingRVEvent + item->label, 1);
}

void AvatarUI::HandleRewardCanceled(CustomAds::RVType type) {
  // A skipped video grants nothing later: the waiting avatar is forgotten.
  if (type == CustomAds::RVType::FREE_AVATAR && _item && _item.get() == _selectedItem.get()) _selectedItem.Reset();
}

void AvatarUI::OnEnable() {
  CustomAds::OnRewardValidated.Add(this, [this](CustomAds::RVType type) { HandleRewardValidated(type); });
  CustomAds::OnRewardCanceled.Add(this, [this](CustomAds::RVType type) { HandleRewardCanceled(type); });
}

// Both handlers capture this; leaving them on the static events would let them call into an entry
// that is gone.
void AvatarUI::OnDisable() {
  CustomAds::OnRewardValidated.Remove(this);
  CustomAds::OnRewardCanceled.Remove(this);
}

void AvatarUI::OnDestroy() {
  // The static reference outlives the scene, but another entry may hold the selection by now, so
  // only its own is cleared.
  if (_selectedAvatar.get() == this) _selectedAvatar.Reset();
}
