#pragma once
// One entry of the avatar chooser: the avatar's thumbnail with either its owned look (background,
// normal or selected frame) or its buy buttons (the price in coins, or a rewarded video when the
// coins are short and a video can be had). A tap (Select) chooses an owned avatar, buys a coin
// avatar, or asks the FREE_AVATAR video for a video avatar; the granted video unlocks the entry
// waiting for it. AvatarManagerUI builds the entries from its template and sets them up.
//
// The selected entry and the item waiting for its video are shared by every entry. A selected
// entry destroyed with its scene is forgotten (OnDestroy); a skipped or failed FREE_AVATAR video
// forgets the waiting item, so nothing is granted later for it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/economy/ItemObject.h"
#include "game/services/CustomAds.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class AvatarUI : public engine::Component {
  ATELIER_OBJECT(AvatarUI, engine::Component)
 public:
  static constexpr const char* kSelectEvent = "Avatar:Select:";
  static constexpr const char* kBuyingCurrencyEvent = "Avatar:BuyingCurrency:";
  static constexpr const char* kBuyingRVEvent = "Avatar:BuyingRV:";

  // An owned avatar was chosen (its index).
  static inline engine::Event<int> OnAvatarSelected;
  // A purchase failed for lack of coins and no video could be offered (NotEnoughMoney pops).
  static inline engine::Event<> OnNotEnoughMoney;

  // The entry shown as selected and the item waiting for its rewarded video (null: none).
  static AvatarUI* selectedAvatar() { return _selectedAvatar.get(); }
  static ItemObject* selectedItem() { return _selectedItem.get(); }

  // Remembers index and item, shows the thumbnail, and the owned look or the buy buttons; a coin
  // avatar of price 0 is unlocked on the spot.
  // The owned entry whose index is selectedIndex shows as selected (the stored "AvatarIndex" when
  // not given).
  void Setup(int index, engine::Sprite* sprite, ItemObject* item);
  void Setup(int index, engine::Sprite* sprite, ItemObject* item, int selectedIndex);
  // The buy buttons again (coins or ads changed), for a coin avatar not owned.
  void UpdateSetup();
  // The tap on the entry.
  void Select();
  // Normal frame on, selected frame off.
  void Unselect();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  int index() const { return _index; }
  ItemObject* item() const { return _item.get(); }

  // Designer fields.
  std::vector<engine::Ref<engine::Image>> _icons;  // all show the thumbnail
  engine::Ref<engine::GameObject> _background;      // the owned look
  engine::Ref<engine::GameObject> _border;
  engine::Ref<engine::GameObject> _borderSelected;
  engine::Ref<engine::GameObject> _buyButton;  // its text label shows the price
  engine::Ref<engine::GameObject> _buyRVButton;
  int _index = 0;
  engine::Ref<ItemObject> _item;

 private:
  // A coin avatar that is not owned and costs something.
  bool ForSale() const;
  // The video button when ads and videos are there and the coins are short, else the price.
  void ChooseBuyButton();
  void BuyWithCoins();
  void AskVideo();
  void ShowBought();
  void HandleRewardValidated(CustomAds::RVType type);
  void HandleRewardCanceled(CustomAds::RVType type);

  static inline engine::Ref<AvatarUI> _selectedAvatar;
  static inline engine::Ref<ItemObject> _selectedItem;
};
