/*
 * Turns an item, its ownership and the player's means to pay into the visible state of one shop
 * cell. The short SetupItem gathers the coins and the ads' state and passes them to the long one,
 * which does the switching. A cell can be set up again at any time.
 */
#include "game/services/CustomAds.h"
#include "game/economy/ShopCell.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ActiveSwitch.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(ShopCell) {
  b.Field("openHolder", &ShopCell::openHolder)
      .Field("openRay", &ShopCell::openRay)
      .Field("completedHolder", &ShopCell::completedHolder)
      .Field("completedRay", &ShopCell::completedRay)
      .Field("selected", &ShopCell::selected)
      .Field("lockSelected", &ShopCell::lockSelected)
      .Field("lockSprite", &ShopCell::lockSprite)
      .Field("priceGroup", &ShopCell::priceGroup)
      .Field("priceRVGroup", &ShopCell::priceRVGroup)
      .Field("rvGroup", &ShopCell::rvGroup)
      .Field("itemSprites", &ShopCell::itemSprites)
      .Field("priceText", &ShopCell::priceText);
}

using BaseTemplate::Behaviours::SetActive;

std::string ShopCell::PriceText(int32_t price) {
  // 9999 prints in full, 10000 prints as "10K".
  if (price < kThousandsFrom) return std::to_string(price);
  return std::to_string(price / 1000) + "K";
}

bool ShopCell::VideosOffered() { return CustomAds::AreAdsActive && CustomAds::AreRewardedVideoAvailable; }

void ShopCell::SetupItem(const ItemObject* item, bool available, bool isSelected) {
  GameManager* game = GameManager::Instance();
  SetupItem(item, available, isSelected, game ? game->Currency() : 0, VideosOffered());
}

void ShopCell::SetupItem(const ItemObject* item, bool available, bool isSelected, int32_t coins, bool videosOffered) {
  // The holders and the selection are set before the null check, so a null item still switches the
  // look but leaves the picture and the price as they were.
  SetActive(openHolder, !available);
  SetActive(completedHolder, available);
  SetActive(priceRVGroup, false);
  Select(isSelected);
  if (!item) return;
  for (const engine::Ref<engine::Image>& ref : itemSprites) {
    engine::Image* image = ref.get();
    if (!image) continue;
    image->SetSprite(item->thumbnail.get());
    // An alpha of 0 means "no tint"; white then shows the sprite in its own colours.
    image->SetColor(item->color.a > 0 ? item->color : engine::Color::white());
    image->SetPreserveAspect(true);
  }
  if (available) {
    for (const engine::Ref<engine::Image>& image : itemSprites)
      if (auto* rect = image ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr)
        rect->SetAnchoredPosition({0, 0});
    for (const auto* hidden : {&lockSprite, &priceGroup, &rvGroup, &completedRay}) SetActive(*hidden, false);
    return;
  }
  const bool coinItem = item->buyingType == BuyingType::Currency;
  SetActive(lockSprite, true);
  SetActive(priceGroup, coinItem && item->price > 0);
  if (engine::TextLabel* label = priceText.get()) label->SetText(PriceText(item->price));
  SetActive(rvGroup, item->buyingType == BuyingType::RV);
  SetActive(openRay, false);
  // With 300 coins and a price of 500 the video badge replaces the price. With exactly 500 coins,
  // or with no video on offer, the price stays.
  if (coinItem && videosOffered && coins < item->price) {
    SetActive(priceRVGroup, true);
    SetActive(priceGroup, false);
  }
}

void ShopCell::Select(bool isSelected) {
  SetActive(selected, isSelected);
  SetActive(lockSelected, isSelected);
}
