/*
 * Runs the shop screen from opening to purchase. Show rebuilds the cells and opens the remembered
 * tab; a click goes through ItemClicked, which previews the item and picks the action button, and
 * the button leads to DoBuyItem or to a video whose result comes back later through a callback or
 * the OnRewardValidated event. _cells and _items are parallel lists, as are the two default lists.
 * _clickedItem holds the last locked item clicked, which is the one a purchase acts on, while
 * _videoItem holds the one waiting for its own video.
 */
#include "game/economy/ShopView.h"

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/economy/InventoryManager.h"
#include "game/framework/ActiveSwitch.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/AdsManagerBase.h"
#include "game/services/CustomAds.h"
#include "game/services/HapticManager.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/IView.h"
#include "game/views/UIManager.h"

using BaseTemplate::Behaviours::SetActive;
using BaseTemplate::Managers::AdsManagerBase;
using engine::GameObject;
using engine::Ref;

ATELIER_REFLECT_RECORD(ShopTab) {
  b.Field("name", &ShopTab::name)
      .Field("itemType", &ShopTab::itemType)
      .Field("category", &ShopTab::category)
      .Field("sprite", &ShopTab::sprite);
}

ATELIER_REFLECT(ShopView) {
  b.Field("rvCoinAmount", &ShopView::rvCoinAmount)
      .Field("_tabs", &ShopView::_tabs)
      .Field("_shopTabs", &ShopView::_shopTabs)
      .Field("_shopExclamation", &ShopView::_shopExclamation)
      .Field("_shopScrollViews", &ShopView::_shopScrollViews)
      .Field("_shopGrids", &ShopView::_shopGrids)
      .Field("_categoryColors", &ShopView::_categoryColors)
      .Field("_canvasGroup", &ShopView::_canvasGroup)
      .Field("_contentHolder", &ShopView::_contentHolder)
      .Field("_rvBackground", &ShopView::_rvBackground)
      .Field("_rvCoinText", &ShopView::_rvCoinText)
      .Field("_alreadyOwnedLabel", &ShopView::_alreadyOwnedLabel)
      .Field("_buyButton", &ShopView::_buyButton)
      .Field("_rvBuyButton", &ShopView::_rvBuyButton)
      .Field("_freeCoinsRVButton", &ShopView::_freeCoinsRVButton)
      .Field("_itemHolder", &ShopView::_itemHolder)
      .Field("_shopCellPrefab", &ShopView::_shopCellPrefab)
      .Field("_rewardAnim", &ShopView::_rewardAnim)
      .Field("_selectedTab", &ShopView::_selectedTab)
      .Method("Show", &ShopView::Show)
      .Method("Hide", &ShopView::Hide)
      .Method("GoHome", &ShopView::GoHome)
      .Method("BuyItem", &ShopView::BuyItem)
      .Method("CallFreeWithRV", &ShopView::CallFreeWithRV)
      .Method("CallBonusRV", &ShopView::CallBonusRV)
      .Method("IncreaseCoinAmount", &ShopView::IncreaseCoinAmount);
}

namespace {

// Gives null both for an index out of range and for an empty entry, so the designer lists may
// differ in length and callers need one check.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

// Null when there is no game manager or when it is of another type; callers then skip the step
// that needs it.
CustomGameManager* Game() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }
int32_t Coins() {
  GameManager* game = GameManager::Instance();
  return game ? game->Currency() : 0;
}

void Design(const std::string& path) { engine::Analytics::Primary().Design(path, 1); }

// Both in the same one of the two categories with rules of their own.
bool BothIn(const ItemObject& a, const ItemObject& b, const char* category) {
  return a.galleryCategory == category && b.galleryCategory == category;
}

}  // namespace

// ---------------------------------------------------------------- [records]

int ShopView::CompareItems(const ItemObject& a, const ItemObject& b) {
  // The tie must be settled first. Two colours would otherwise each come before the other in the
  // next line, which is not an order std::stable_sort can work with.
  if (BothIn(a, b, kColorsCategory) || BothIn(a, b, kPosesCategory)) return 0;
  if (a.galleryCategory == kColorsCategory || b.galleryCategory == kPosesCategory) return -1;
  if (b.galleryCategory == kColorsCategory || a.galleryCategory == kPosesCategory) return 1;
  if (a.galleryCategory != b.galleryCategory) return a.galleryCategory.compare(b.galleryCategory) < 0 ? -1 : 1;
  if (a.price != b.price) return a.price < b.price ? -1 : 1;
  const int byLabel = a.label.compare(b.label);
  return byLabel < 0 ? -1 : (byLabel > 0 ? 1 : 0);
}

int ShopView::CompareLockedItems(const ItemObject& a, const ItemObject& b) {
  // Price outranks category here: a pose at 100 comes before a colour at 200, while at equal
  // prices the colour comes first.
  if (a.price != b.price) return a.price < b.price ? -1 : 1;
  return CompareItems(a, b);
}

// ---------------------------------------------------------------- [screen]

void ShopView::Start() {
  if (engine::TextLabel* text = _rvCoinText.get()) text->SetText("+" + std::to_string(rvCoinAmount));
  // One slot per tab, all at 0 until a tab's position is saved.
  _scrollValues.assign(_tabs.size(), 0.0f);
  for (size_t i = 0; i < _shopTabs.size(); ++i)
    if (GameObject* tab = _shopTabs[i].get())
      if (auto* button = tab->GetComponent<engine::Button>())
        button->onClick.Add(this, [this, i] { SelectTab(static_cast<int>(i)); });
  SetShown(false);
  if (engine::Transform* holder = _itemHolder.get()) holder->gameObject()->SetActive(false);
}

void ShopView::OnEnable() {
  // The event is shared by all kinds of rewarded video, so the type picks the shop's two and the
  // others are ignored.
  CustomAds::OnRewardValidated.Add(this, [this](CustomAds::RVType type) {
    if (type == CustomAds::RVType::SHOP_FREE_ACCESSORY) OnFreeAccessoryRewarded();
    else if (type == CustomAds::RVType::SHOP_EXTRA_MONEY) OnExtraMoneyRewarded();
  });
}

void ShopView::OnDisable() { CustomAds::OnRewardValidated.Remove(this); }

void ShopView::SetShown(bool shown) {
  if (engine::CanvasGroup* group = _canvasGroup.get()) {
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
    // A screen of its own (not the view's object) is switched off while closed: nothing of it is
    // laid out or drawn.
    if (group->gameObject() != gameObject()) group->gameObject()->SetActive(shown);
  }
  _opened = shown;
}

// The exact comparison works because SetShown writes 1.0f itself. Without a canvas group the
// answer is false, and the rewards that ask here are then not granted.
bool ShopView::FullyShown() const {
  engine::CanvasGroup* group = _canvasGroup.get();
  return group && group->alpha() == 1.0f;
}

void ShopView::Show() {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SetupCharacter();
  // SetShown would switch this object on only after the grid is filled and the tab selected; here
  // it is already active while the cells are built.
  if (engine::CanvasGroup* group = _canvasGroup.get()) group->gameObject()->SetActive(true);
  ClearGrid();
  FillGrid();
  // On a closed shop _opened is still false at this point, so SelectTab does not overwrite the
  // saved scroll positions with those of freshly filled views. SetShown(true) has to stay after
  // it.
  SelectTab(_selectedTab);

  SetShown(true);
  SettingsKeys::kShopOpenedCount.Set(SettingsKeys::kShopOpenedCount.Get() + 1);
  if (engine::Transform* holder = _itemHolder.get()) holder->gameObject()->SetActive(true);

  for (size_t i = 0; i < _shopExclamation.size(); ++i) {
    // SelectTab has already marked the open tab as explored, so its marker stays off. The first
    // tab does not get one at all.
    const bool explored = i < _tabs.size() && SettingsKeys::kTabExplored.Get(_tabs[i].category) == 1;
    SetActive(_shopExclamation[i], i != 0 && !explored);
  }
  // A free-coins video is offered only when one can be shown.
  SetActive(_freeCoinsRVButton, ShopCell::VideosOffered());
}

void ShopView::Hide() {
  // The open tab keeps where it was scrolled to for the next opening.
  if (_opened && _selectedTab >= 0 && _selectedTab < static_cast<int>(_scrollValues.size()))
    _scrollValues[static_cast<size_t>(_selectedTab)] = ScrollOf(_selectedTab);
  // The scroll position is read before this point because SetShown clears _opened and may switch
  // the screen's object off.
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->Hide();
  SetShown(false);
  if (engine::Transform* holder = _itemHolder.get()) {
    if (holder->childCount() > 0) engine::Object::Destroy(holder->GetChild(0)->gameObject());
    holder->gameObject()->SetActive(false);
  }
  GlobalStateManager* states = GlobalStateManager::Instance();
  auto* ui = BaseTemplate::Managers::UIManager::Instance();
  if (states && ui && states->CurrentGameState == BaseTemplate::Utils::GameState::MAIN_MENU)
    if (BaseTemplate::UI::IView* menu = ui->ViewFor(BaseTemplate::Utils::GameState::MAIN_MENU)) menu->Show(false);
}

void ShopView::GoHome() {
  // Listeners of OnShopClosed run after the screen is down, so Opened() is already false for them.
  Hide();
  OnShopClosed.Invoke();
}

// ---------------------------------------------------------------- [grid]

void ShopView::ClearGrid() {
  for (const Ref<engine::RectTransform>& gridRef : _shopGrids) {
    // Children are removed from the last to the first, because each immediate removal shifts the
    // indices behind it. A null grid starts the loop at -1 and is skipped.
    engine::RectTransform* grid = gridRef.get();
    // Old cells go at once, so the grid holds one set of cells when it is filled again.
    for (int i = grid ? grid->childCount() - 1 : -1; i >= 0; --i) engine::Object::DestroyImmediate(grid->GetChild(i)->gameObject());
  }
  // The four lists are emptied together to keep their indices paired. _selectedItems and
  // _clickedItem are left alone, so the selection outlives the cells that showed it.
  _cells.clear();
  _items.clear();
  _cellsByDefault.clear();
  _itemsByDefault.clear();
}

// The first tab of the item's category that has a grid wins. An item whose category matches no
// such tab lands in the first grid, and the result is null only when that one is missing too.
engine::RectTransform* ShopView::GridFor(const ItemObject& item) const {
  for (size_t i = 0; i < _tabs.size(); ++i)
    if (_tabs[i].category == item.galleryCategory)
      if (engine::RectTransform* grid = At(_shopGrids, static_cast<int>(i))) return grid;
  return At(_shopGrids, 0);
}

void ShopView::FillGrid() {
  InventoryManager* inventory = InventoryManager::Instance();
  GameObject* prefab = _shopCellPrefab.get();
  if (!inventory || !prefab) {
    engine::Log::Error("ShopView " + gameObject()->name() + ": " +
                       (inventory ? "no _shopCellPrefab: no cells" : "no InventoryManager in the scene: no items"));
    return;
  }
  std::vector<ItemObject*> owned, locked;
  for (const Ref<ItemObject>& ref : inventory->galleryObjects)
    if (ItemObject* item = ref.get()) (InventoryManager::ItemIsUnlocked(item) ? owned : locked).push_back(item);
  // The sorts are stable, so items that compare equal, such as two owned colours, keep their order
  // from galleryObjects.
  std::stable_sort(owned.begin(), owned.end(), [](ItemObject* a, ItemObject* b) { return CompareItems(*a, *b) < 0; });
  std::stable_sort(locked.begin(), locked.end(), [](ItemObject* a, ItemObject* b) { return CompareLockedItems(*a, *b) < 0; });

  std::set<int> filledTabs;
  // Owned items are added before locked ones, so they come first in each grid, apart from default
  // items, which SetupCell moves to the front.
  for (const std::vector<ItemObject*>* list : {&owned, &locked}) {
    for (ItemObject* item : *list) {
      engine::RectTransform* grid = GridFor(*item);
      if (!grid) continue;
      GameObject* copy = engine::Instantiate(prefab, grid);
      copy->SetName(item->label);  // scripted taps and bug reports name the cell by its item
      copy->SetActive(true);
      copy->transform()->SetLocalPosition({});
      copy->transform()->SetLocalEulerAngles({});
      copy->transform()->SetLocalScale(prefab->transform()->localScale());
      auto* cell = copy->GetComponent<ShopCell>();
      // The copies share one prefab, so a missing ShopCell shows on the first of them, and going
      // on would only repeat the error.
      if (!cell) {
        engine::Log::Error("ShopView " + gameObject()->name() + ": _shopCellPrefab has no ShopCell");
        engine::Object::DestroyImmediate(copy);
        return;
      }
      SetupCell(cell, item);
      // Both lists grow in the same step; CellOf and DoBuyItem rely on an item and its cell
      // sharing an index.
      _cells.emplace_back(cell);
      _items.emplace_back(item);
      if (item->selectedByDefault) {
        _cellsByDefault.emplace_back(cell);
        _itemsByDefault.emplace_back(item);
      }
      // The handler holds a raw cell pointer, but it is attached to that cell's own button and so
      // goes when ClearGrid destroys the cell.
      if (auto* button = copy->GetComponent<engine::Button>())
        button->onClick.Add(this, [this, cell, item] { ItemClicked(cell, item, true); });
      // Finds the tab index from the grid, since GridFor may have fallen back to the first one.
      // The set keeps a tab with many cells from being restored many times.
      for (size_t t = 0; t < _shopGrids.size(); ++t)
        if (_shopGrids[t].get() == grid) filledTabs.insert(static_cast<int>(t));
    }
  }
  for (int tab : filledTabs) RestoreScroll(tab);

  for (size_t i = 0; i < _shopTabs.size(); ++i) {
    GameObject* tab = _shopTabs[i].get();
    if (!tab) continue;
    // The icon comes from the tab whose name equals this tab's itemType, which need not be this
    // tab. A tab with itemType "Shoes" takes the sprite of the tab named "Shoes"; with no match
    // the icon stays as it is.
    if (i < _tabs.size() && tab->transform()->childCount() > 0)
      if (auto* icon = tab->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>())
        for (const ShopTab& source : _tabs)
          if (source.name == _tabs[i].itemType) {
            icon->SetSprite(source.sprite.get());
            break;
          }
    tab->SetActive(true);
  }

  // Free coin items are owned as soon as the grid shows them.
  for (ItemObject* item : locked)
    if (item->buyingType == BuyingType::Currency && item->price == 0) InventoryManager::UnlockItem(item);
}

// Brings a cell in line with the current ownership and balance. It also has two side effects: a
// free coin item becomes owned here, and the highlight returns to selectedByDefault. A caller that
// wants another cell highlighted must call Select after it.
void ShopView::SetupCell(ShopCell* cell, ItemObject* item) {
  bool available = InventoryManager::ItemIsUnlocked(item);
  if (item->buyingType == BuyingType::Currency && item->price == 0) {
    InventoryManager::UnlockItem(item);
    available = true;
  }
  // When a grid has several default items, the one set up last ends up in front.
  if (item->selectedByDefault) cell->transform()->SetAsFirstSibling();
  cell->SetupItem(item, available, item->selectedByDefault);
}

// The scrollbar is preferred when there is one, and RestoreScrollAtEndOfFrame writes through the
// same channel, so a saved value is put back on the scale it was read from.
float ShopView::ScrollOf(int tab) const {
  engine::ScrollRect* view = At(_shopScrollViews, tab);
  if (!view) return 0;
  if (engine::Scrollbar* bar = view->horizontalScrollbar()) return bar->value();
  return view->horizontalNormalizedPosition();
}

void ShopView::RestoreScroll(int tab) {
  engine::ScrollRect* view = At(_shopScrollViews, tab);
  if (!view) return;
  // Hides the jump from the unrestored position; the routine sets the alpha back to 1 once the
  // position is in place.
  if (auto* group = view->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
  StartRoutine(RestoreScrollAtEndOfFrame(tab));
}

engine::Routine ShopView::RestoreScrollAtEndOfFrame(int tab) {
  co_await engine::EndOfFrame();
  // The view is looked up again because it may be gone after the wait.
  engine::ScrollRect* view = At(_shopScrollViews, tab);
  if (!view || tab >= static_cast<int>(_scrollValues.size())) co_return;
  // Read after the wait, so when FillGrid and SelectTab both queue a restore for one tab in the
  // same frame, both apply the same position.
  const float value = _scrollValues[static_cast<size_t>(tab)];
  // Leftover scroll movement would carry the content away from the restored position.
  view->StopMovement();
  if (engine::Scrollbar* bar = view->horizontalScrollbar()) bar->SetValue(value);
  else view->SetHorizontalNormalizedPosition(value);
  if (auto* group = view->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
}

// Null also for an item that was in the gallery list but got no grid, since such items are not
// added to _items.
ShopCell* ShopView::CellOf(const ItemObject* item) const {
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i].get() == item) return _cells[i].get();
  return nullptr;
}

// ---------------------------------------------------------------- [selection]

void ShopView::ShowActions(bool owned, bool buy, bool video) {
  // The three are set together, so a button from an earlier selection does not linger.
  SetActive(_alreadyOwnedLabel, owned);
  SetActive(_buyButton, buy);
  SetActive(_rvBuyButton, video);
}

// Only the highlight goes. The entry stays in _selectedItems until DoSelectItem replaces it.
void ShopView::DeselectCategory(const std::string& category) {
  for (const SelectedItem& s : _selectedItems)
    if (s.category == category)
      if (ShopCell* cell = s.cell.get()) cell->Select(false);
}

void ShopView::SelectTab(int index) {
  // A bad index is logged and changes nothing: the previous tab stays open and selected.
  if (index < 0 || index >= static_cast<int>(_tabs.size())) {
    engine::Log::Error("ShopView " + gameObject()->name() + ": no tab " + std::to_string(index) + " (_tabs has " +
                       std::to_string(_tabs.size()) + ")");
    return;
  }
  const ShopTab& tab = _tabs[static_cast<size_t>(index)];
  ShowActions(false, false, false);
  DeselectCategory(tab.category);

  // Covers a call that comes before Start has sized the list; existing values are kept.
  _scrollValues.resize(_tabs.size(), 0.0f);
  for (size_t i = 0; i < _tabs.size(); ++i) {
    engine::ScrollRect* view = At(_shopScrollViews, static_cast<int>(i));
    // Only the view being left is still active, so only its slot is written. Leaving tab 0 at 0.4
    // stores 0.4 there, and the other tabs keep theirs. This must come before the view is switched
    // off below, because activeSelf is the test.
    if (view && _opened && view->gameObject()->activeSelf()) _scrollValues[i] = ScrollOf(static_cast<int>(i));
    if (GameObject* button = At(_shopTabs, static_cast<int>(i)))
      if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetBool(AnimatorNames::kSelected, false);
    if (view) view->gameObject()->SetActive(false);
  }

  // Show reads this flag back at the next opening, which keeps the marker off.
  SettingsKeys::kTabExplored.Set(tab.category, 1);
  if (GameObject* marker = At(_shopExclamation, index)) marker->SetActive(false);

  // A tab without a colour of its own falls back to white.
  const engine::Color color = index < static_cast<int>(_categoryColors.size())
                                  ? _categoryColors[static_cast<size_t>(index)]
                                  : engine::Color::white();
  if (GameObject* button = At(_shopTabs, index)) {
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetBool(AnimatorNames::kSelected, true);
    if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(color);
  }
  if (engine::ScrollRect* view = At(_shopScrollViews, index)) {
    view->gameObject()->SetActive(true);
    RestoreScroll(index);
  }
  _selectedTab = index;
  if (engine::Image* holder = _contentHolder.get()) holder->SetColor(color);
  if (engine::RectTransform* grid = At(_shopGrids, index))
    if (auto* image = grid->gameObject()->GetComponent<engine::Image>()) image->SetColor(color);
  if (engine::Image* background = _rvBackground.get()) background->SetColor(color);

  if (InventoryManager* inventory = InventoryManager::Instance()) {
    // The argument is false for the shoes tab alone. The default items are selected further down,
    // after this call, so it does not undo them.
    inventory->CleanAccessories(tab.category != kShoesCategory);
    inventory->UpdateCameraPosition(tab.category);
  }
  for (size_t i = 0; i < _itemsByDefault.size(); ++i) {
    ItemObject* item = _itemsByDefault[i].get();
    if (!item || item->galleryCategory != tab.category) continue;
    SetActive(_alreadyOwnedLabel, true);
    // Passing false keeps the select event for real clicks; opening a tab does not send it.
    SelectItem(_cellsByDefault[i].get(), item, false);
  }
}

void ShopView::ItemClicked(ShopCell* cell, ItemObject* item, bool userSelection) {
  if (!item) return;
  // Default cells are highlighted by SetupCell without an entry in _selectedItems until their tab
  // is opened, so DeselectCategory can miss them. They are matched by itemType here, not by
  // category.
  for (size_t i = 0; i < _itemsByDefault.size(); ++i)
    if (_itemsByDefault[i] && _itemsByDefault[i]->itemType == item->itemType)
      if (ShopCell* c = _cellsByDefault[i].get()) c->Select(false);

  // An owned item is only put on. _clickedItem is not changed, so it still names the last locked
  // item.
  if (InventoryManager::ItemIsUnlocked(item)) {
    DeselectCategory(item->galleryCategory);
    SelectItem(cell, item, userSelection);
    ShowActions(true, false, false);
    return;
  }
  // Remembered for DoBuyItem, which takes no item of its own. The preview below passes false, so a
  // click on a locked item sends no select event.
  _clickedCell = cell;
  _clickedItem = item;
  SelectItem(cell, item, false);
  if (item->buyingType == BuyingType::Currency) {
    // At a price of 500, 500 coins bring the buy button and 499 the video button.
    const bool canPay = Coins() >= item->price;
    ShowActions(false, canPay, !canPay);
  } else if (item->buyingType == BuyingType::RV) {
    // A video item is unlocked through the buy button (its video).
    ShowActions(false, true, false);
  }
}

void ShopView::SelectItem(ShopCell* cell, ItemObject* item, bool userSelection) {
  // Must come before DoSelectItem: SetupCell resets the highlight to the item's default, which
  // would undo the selection made there.
  if (cell) SetupCell(cell, item);
  DoSelectItem(cell, item);
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SelectItem(item, userSelection);
  if (userSelection) Design("Shop:Select:" + item->label);
}

void ShopView::DoSelectItem(ShopCell* cell, ItemObject* item) {
  // Keeps at most one entry per category, so a selected shoe and a selected pose can stand side by
  // side. The previous cell is deselected before the new one is selected, so choosing the same
  // cell again leaves it highlighted.
  auto it = std::find_if(_selectedItems.begin(), _selectedItems.end(),
                         [&](const SelectedItem& s) { return s.category == item->galleryCategory; });
  if (it != _selectedItems.end()) {
    if (ShopCell* previous = it->cell.get()) previous->Select(false);
    *it = {item->galleryCategory, item, cell};
  } else {
    _selectedItems.push_back({item->galleryCategory, item, cell});
  }
  if (cell) cell->Select(true);
}

// ---------------------------------------------------------------- [buying]

void ShopView::CallFreeWithRV() {
  // Nothing is unlocked here. The item is granted in OnFreeAccessoryRewarded, when the reward
  // event arrives.
  if (CustomGameManager* game = Game()) game->AskFreeItemFromShop();
}

void ShopView::CallBonusRV() {
  if (CustomGameManager* game = Game()) game->AskExtraMoneyFromShop();
}

void ShopView::DoBuyItem(bool force) {
  ItemObject* item = _clickedItem.get();
  // Nothing to buy until a locked item has been clicked.
  if (!item) return;
  if (item->buyingType == BuyingType::Currency) {
    // The balance is checked again, as it may have changed since the click. A forced purchase
    // skips the check because the video pays for it.
    if (!force && Coins() < item->price) return;
    DeselectCategory(item->galleryCategory);
    if (CustomGameManager* game = Game()) {
      if (force) game->FreeItemWithRVFromShop(item);
      else game->BuyItemWithCoinFromShop(item);
    }
    // A new balance can change what the other cells offer: if it falls from 700 to 200, a locked
    // item at 300 goes from its price to the video badge when videos are offered. This pass also
    // resets the highlights, so the SelectItem call has to follow it.
    for (size_t i = 0; i < _cells.size(); ++i)
      if (ShopCell* cell = _cells[i].get(); cell && _items[i]) SetupCell(cell, _items[i].get());
    SelectItem(_clickedCell.get(), item, false);
    PlayUnlockFeedback();
    // A coin item unlocked by its free video counts as a video purchase.
    const SettingsKeys::PlainKey<int32_t>& count = force ? SettingsKeys::kShopBuyingRvCount : SettingsKeys::kShopBuyingCurrencyCount;
    count.Set(count.Get() + 1);
    Design("Shop:BuyingCurrency:" + item->label);
    ShowActions(true, false, false);
  } else if (item->buyingType == BuyingType::RV) {
    DeselectCategory(item->galleryCategory);
    // Copied from the clicked pair so that the result goes to the item that asked for the video,
    // even if another cell is clicked before the callback. Set before ShowRV, whose callback reads
    // them.
    _videoCell = _clickedCell;
    _videoItem = item;
    AdsManagerBase* ads = AdsManagerBase::Instance();
    const bool shown =
        ads && ads->ShowRV([this](bool p_success) { HandleItemRewardedVideoValidated(p_success); }, kVideoPlacement);
    if (!shown) {  // no video to show: nothing is pending, the item stays locked
      _videoCell = nullptr;
      _videoItem = nullptr;
    }
  }
}

void ShopView::HandleItemRewardedVideoValidated(bool p_success) {
  ItemObject* item = _videoItem.get();
  ShopCell* cell = _videoCell.get();
  engine::Log::Info(std::string("HandleItemRewardedVideoValidated : p_success ") + (p_success ? "True" : "False") + " " +
                    (item ? item->label : std::string("null")) + " " + (cell ? cell->gameObject()->name() : std::string("null")));
  if (p_success && item && cell) {
    // The unlock comes before SelectItem, which sets the cell up from the ownership flag and would
    // otherwise draw it locked.
    InventoryManager::UnlockItem(item);
    PlayUnlockFeedback();
    SelectItem(cell, item, false);
    SettingsKeys::kShopBuyingRvCount.Set(SettingsKeys::kShopBuyingRvCount.Get() + 1);
    ShowActions(true, false, false);
  }
  // Cleared on success and on failure alike, so a repeated callback finds no item and grants
  // nothing.
  _videoCell = nullptr;
  _videoItem = nullptr;
}

void ShopView::PlayUnlockFeedback() {
  engine::Transform* holder = _itemHolder.get();
  // The search starts at the holder's parent, so effects placed beside the preview are found as
  // well. Without a holder or a parent only the haptic plays.
  if (engine::Transform* parent = holder ? holder->parent() : nullptr)
    for (engine::ParticleSystem* particles : parent->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      // Stopped first, so that a second purchase in quick succession restarts the effect.
      particles->Stop();
      particles->Play();
    }
  HapticManager::Play(engine::HapticPattern::Success);
}

// ---------------------------------------------------------------- [rewards]

void ShopView::OnFreeAccessoryRewarded() {
  // A reward that arrives when the screen is closed is dropped here, before it can unlock an item
  // out of sight.
  if (!FullyShown()) return;
  DoBuyItem(true);
  if (ItemObject* item = _clickedItem.get()) Design("Shop:BuyingRV:" + item->label);
}

void ShopView::OnExtraMoneyRewarded() {
  if (!FullyShown()) return;
  if (CoinsTranslateAnim* burst = _rewardAnim.get()) burst->PlayAnim(kRewardCoins);
  // The string must match the name the method is registered under in the reflection block above.
  // The delay lets the coin burst start before the balance changes.
  Invoke("IncreaseCoinAmount", kCreditDelay);
}

void ShopView::IncreaseCoinAmount() {
  if (CustomGameManager* game = Game()) game->GiveExtraMoney();
  ItemObject* item = _clickedItem.get();
  // Checked after the credit, so the new balance counts: with a price of 500, a rise from 400 to
  // 600 swaps the video button for the buy button. An item that is still too dear keeps its
  // current action. A video item priced 0 passes too, and the buy button is its action as well.
  if (item && !InventoryManager::ItemIsUnlocked(item) && Coins() >= item->price) ShowActions(false, true, false);
}
