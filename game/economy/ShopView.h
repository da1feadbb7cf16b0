#pragma once
// The shop screen, opened from the main menu: tabs of item cells over horizontal scroll views, the
// stage character as the preview (the inventory puts every clicked item on it and moves the camera
// to the tab's spot), and the action area: "owned", a buy button when the player can pay, a video
// button otherwise. Buying with coins goes through the game manager; video items, the free item
// and the free coins through the ads. Each opening rebuilds the cells from the current ownership;
// the selected tab and each tab's scroll position are kept while the scene lives, and the tabs a
// player has opened lose their "new" marker for good (category + "_explored"). One per level
// scene; reached as ShopView::Instance().
//
// Sections: [records] [screen] [grid] [selection] [buying] [rewards]
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/economy/ItemObject.h"
#include "game/economy/ShopCell.h"
#include "game/framework/MonoSingleton.h"

namespace engine {
class Sprite;
}

// ---------------------------------------------------------------- [records]

// A tab: its name, the item type whose tab gives the icon (see FillGrid), the shop category of its
// cells, and its icon.
struct ShopTab {
  std::string name;
  std::string itemType;
  std::string category;
  engine::Ref<engine::Sprite> sprite;

  ATELIER_RECORD(ShopTab)
};

// The selected item of a category and its cell.
struct SelectedItem {
  std::string category;
  engine::Ref<ItemObject> item;
  engine::Ref<ShopCell> cell;
};

class ShopView : public BaseTemplate::Behaviours::MonoSingleton<ShopView> {
  ATELIER_OBJECT(ShopView, engine::Component)
 public:
  static constexpr const char* kShoesCategory = "Shoes";  // the preview keeps shoes on in its tab
  static constexpr const char* kColorsCategory = "Colors";
  static constexpr const char* kPosesCategory = "Poses";
  static constexpr const char* kVideoPlacement = "ShopBuyItem";
  static constexpr int kRewardCoins = 20;      // coins of the free-coins burst
  static constexpr float kCreditDelay = 0.5f;  // seconds from the burst to the credit

  // Raised by GoHome.
  static inline engine::Event<> OnShopClosed;

  // Grid order: a negative result puts `a` first. Colours first and poses last (each equal among
  // themselves), then categories by name, then price, then label.
  static int CompareItems(const ItemObject& a, const ItemObject& b);
  // Items not owned: by price first, then as CompareItems.
  static int CompareLockedItems(const ItemObject& a, const ItemObject& b);

  // ---- [screen]
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // Opens the screen: the preview, fresh cells, the remembered tab, the "new" markers.
  void Show();
  // Closes it: the stage character and the camera back, the main menu again in MAIN_MENU.
  void Hide();
  // The back button: Hide, then OnShopClosed.
  void GoHome();
  bool Opened() const { return _opened; }

  // ---- [selection]
  void SelectTab(int index);
  // Every cell's click (userSelection: sends the select event).
  void ItemClicked(ShopCell* cell, ItemObject* item, bool userSelection);

  // ---- [buying] Bound to the action buttons.
  void BuyItem() { DoBuyItem(false); }
  void CallFreeWithRV();
  void CallBonusRV();
  // force: unlocked by the free-item video (no coins taken).
  void DoBuyItem(bool force);
  // The video of a video item ended: on success the item is unlocked and selected.
  void HandleItemRewardedVideoValidated(bool p_success);

  // ---- [rewards] Granted by validated videos, only while the screen is fully shown.
  void OnFreeAccessoryRewarded();
  void OnExtraMoneyRewarded();
  // +200 coins; the buy button when they now cover the remembered item.
  void IncreaseCoinAmount();

  int selectedTab() const { return _selectedTab; }
  const std::vector<float>& scrollValues() const { return _scrollValues; }
  const std::vector<engine::Ref<ShopCell>>& cells() const { return _cells; }
  const std::vector<engine::Ref<ItemObject>>& items() const { return _items; }
  const std::vector<SelectedItem>& selectedItems() const { return _selectedItems; }
  ItemObject* clickedItem() const { return _clickedItem.get(); }
  // The cell showing `item` (null when none).
  ShopCell* CellOf(const ItemObject* item) const;

  // Designer fields.
  int rvCoinAmount = 300;  // printed on the free-coins button
  std::vector<ShopTab> _tabs;
  std::vector<engine::Ref<engine::GameObject>> _shopTabs;  // buttons, animator bool "selected", icon on child 0
  std::vector<engine::Ref<engine::GameObject>> _shopExclamation;  // "new" markers (entries may be empty)
  std::vector<engine::Ref<engine::ScrollRect>> _shopScrollViews;
  std::vector<engine::Ref<engine::RectTransform>> _shopGrids;
  std::vector<engine::Color> _categoryColors;
  engine::Ref<engine::CanvasGroup> _canvasGroup;  // shows the screen; on a child, that child is off while closed
  engine::Ref<engine::Image> _contentHolder;
  engine::Ref<engine::Image> _rvBackground;
  engine::Ref<engine::TextLabel> _rvCoinText;
  engine::Ref<engine::GameObject> _alreadyOwnedLabel;
  engine::Ref<engine::GameObject> _buyButton;
  engine::Ref<engine::GameObject> _rvBuyButton;
  engine::Ref<engine::GameObject> _freeCoinsRVButton;
  engine::Ref<engine::Transform> _itemHolder;  // the preview area; its parent holds the unlock particles
  engine::Ref<engine::GameObject> _shopCellPrefab;
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
  int _selectedTab = 0;

 private:
  // ---- [screen]
  void SetShown(bool shown);
  bool FullyShown() const;
  // ---- [grid]
  void ClearGrid();
  void FillGrid();
  void SetupCell(ShopCell* cell, ItemObject* item);
  engine::RectTransform* GridFor(const ItemObject& item) const;
  float ScrollOf(int tab) const;
  // The scroll view is hidden for a frame, then shows the tab's saved position (the layout has
  // sized its content by then).
  void RestoreScroll(int tab);
  engine::Routine RestoreScrollAtEndOfFrame(int tab);
  // ---- [selection]
  void SelectItem(ShopCell* cell, ItemObject* item, bool userSelection);
  void DoSelectItem(ShopCell* cell, ItemObject* item);
  void DeselectCategory(const std::string& category);
  void ShowActions(bool owned, bool buy, bool video);
  // ---- [buying]
  void PlayUnlockFeedback();

  std::vector<engine::Ref<ShopCell>> _cells;
  std::vector<engine::Ref<ItemObject>> _items;
  std::vector<engine::Ref<ShopCell>> _cellsByDefault;
  std::vector<engine::Ref<ItemObject>> _itemsByDefault;
  std::vector<SelectedItem> _selectedItems;
  engine::Ref<ShopCell> _clickedCell;
  engine::Ref<ItemObject> _clickedItem;
  engine::Ref<ShopCell> _videoCell;  // the video item waiting for its video
  engine::Ref<ItemObject> _videoItem;
  bool _opened = false;
  std::vector<float> _scrollValues;
};
