#pragma once
// One cell of a shop grid: the item's picture, and either its open look (locked: a lock, the price
// or a video badge) or its completed look (owned). Selected cells show their selection frame in
// either look. The shop builds the cells from its template and sets them up (ShopView).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/ItemObject.h"

class ShopCell : public engine::Component {
  ATELIER_OBJECT(ShopCell, engine::Component)
 public:
  // From 10000 up the price reads in thousands, truncated: 12999 → "12K".
  static constexpr int32_t kThousandsFrom = 10000;
  static std::string PriceText(int32_t price);
  // Whether a rewarded video may be offered instead of the price.
  static bool VideosOffered();

  // available: owned (or free). The player's coins decide between the price and the video badge.
  void SetupItem(const ItemObject* item, bool available, bool selected);
  // The same with the coins and the ads' state given.
  void SetupItem(const ItemObject* item, bool available, bool selected, int32_t coins, bool videosOffered);
  void Select(bool isSelected);

  // Designer fields.
  engine::Ref<engine::GameObject> openHolder;  // the locked look
  engine::Ref<engine::GameObject> openRay;
  engine::Ref<engine::GameObject> completedHolder;  // the owned look
  engine::Ref<engine::GameObject> completedRay;
  engine::Ref<engine::GameObject> selected;
  engine::Ref<engine::GameObject> lockSelected;
  engine::Ref<engine::GameObject> lockSprite;
  engine::Ref<engine::GameObject> priceGroup;
  engine::Ref<engine::GameObject> priceRVGroup;  // the video badge of a coin item the player cannot pay
  engine::Ref<engine::GameObject> rvGroup;  // the badge of a video item
  std::vector<engine::Ref<engine::Image>> itemSprites;
  engine::Ref<engine::TextLabel> priceText;
};
