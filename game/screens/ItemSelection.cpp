/*
 * Builds the item panel: a tab bar and, for the chosen tab, either a grid of accessories or a row
 * of patterns above its colours' data. Setup fills the tabs and preselects the first, whose event
 * returns through HandleGroupSelected; the rows are built at the end of that frame. Cells are
 * copied from the first child of each content, then reused or hidden. Taps are remembered per tab
 * and category in two maps, from which the next build restores selection and scroll. The panel
 * must be enabled before Setup, because the event subscriptions exist only between OnEnable and
 * OnDisable.
 */
#include "game/screens/ItemSelection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/economy/InventoryManager.h"
#include "game/framework/ExtensionMethods.h"
#include "game/gameplay/CustomTools.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/PaletteScriptable.h"
#include "game/screens/Accessory.h"
#include "game/screens/AccessoryColor.h"
#include "game/screens/ItemGroupUI.h"
#include "game/state/CustomGameManager.h"

using engine::Ref;
using engine::RectTransform;
using ExtensionMethods::SetLayoutActive;

ATELIER_REFLECT(ItemSelection) {
  b.Field("_itemListGroup", &ItemSelection::_itemListGroup)
      .Field("_itemListContent", &ItemSelection::_itemListContent)
      .Field("_accessorySimpleGroup", &ItemSelection::_accessorySimpleGroup)
      .Field("_accessorySimpleContent", &ItemSelection::_accessorySimpleContent)
      .Field("_colorGroup", &ItemSelection::_colorGroup)
      .Field("_colorContent", &ItemSelection::_colorContent)
      .Field("_accessoryBigGroup", &ItemSelection::_accessoryBigGroup)
      .Field("_accessoryBigContent", &ItemSelection::_accessoryBigContent)
      .Field("_finishButton", &ItemSelection::_finishButton)
      .Field("_tabDefaultColor", &ItemSelection::_tabDefaultColor)
      .Field("_tabSelectedColor", &ItemSelection::_tabSelectedColor)
      .Method("Validate", &ItemSelection::Validate);
}

namespace {

template <class T>
T* ChildComponent(RectTransform* content, size_t i) {
  // A position past the last child gives null, as does a child without the component; the callers
  // skip such a cell.
  if (!content || static_cast<int>(i) >= content->childCount()) return nullptr;
  return content->GetChild(static_cast<int>(i))->gameObject()->GetComponent<T>();
}

template <class T>
std::vector<T*> Cells(RectTransform* content) {
  std::vector<T*> out;
  // Goes by child count, so cells hidden as surplus are in the list too.
  for (int i = 0; content && i < content->childCount(); ++i)
    if (T* cell = content->GetChild(i)->gameObject()->GetComponent<T>()) out.push_back(cell);
  return out;
}

engine::ScrollRect* ScrollOf(RectTransform* content) {
  return content ? content->GetComponentInParent<engine::ScrollRect>() : nullptr;
}

// The scroll view's own UI group (the row's group when the designer put it there).
engine::CanvasGroup* GroupOf(engine::ScrollRect* scroll) {
  return scroll ? scroll->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Preselects, among the first `count` cells of a row, the one `isChosen` picks (resetting the others
// when `resetOthers`); without a remembered choice, the first cell. The chosen position.
template <class Cell, class Pick>
int PreselectRow(RectTransform* content, size_t count, bool remembered, bool resetOthers, Pick isChosen) {
  // With nothing remembered, count, resetOthers and isChosen play no part: the first cell is
  // taken.
  if (!remembered) {
    if (Cell* first = ChildComponent<Cell>(content, 0)) first->Select(true);
    return 0;
  }
  // Stays 0 when no cell matches, in which case no cell has been selected either.
  int chosen = 0;
  for (size_t i = 0; i < count; ++i) {
    Cell* cell = ChildComponent<Cell>(content, i);
    if (!cell) continue;
    // The loop goes on after a match because later cells may still need their reset; if several
    // match, the last one's position is returned.
    if (isChosen(*cell)) {
      cell->Select(true);
      chosen = static_cast<int>(i);
    } else if (resetOthers) {
      cell->ResetUI();
    }
  }
  return chosen;
}

}  // namespace

// ---------------------------------------------------------------- [records]

namespace {

// Available records (no item, or owned) in designer order, then the locked ones sorted by `before`.
template <class T, class Before>
std::vector<T*> AvailableThenLocked(const std::vector<Ref<T>>& records, Before before) {
  std::vector<T*> available, locked;
  for (const Ref<T>& ref : records) {
    T* record = ref.get();
    // Empty references are dropped, so the result can be shorter than the designer's list.
    if (!record) continue;
    const ItemObject* item = record->itemObject.get();
    (!item || InventoryManager::ItemIsUnlocked(item) ? available : locked).push_back(record);
  }
  // Only records with an item get into the locked list, so the dereference holds. The sort is
  // stable: prices 300, 100, 300 become 100, 300, 300 with the two at 300 still in designer order.
  std::stable_sort(locked.begin(), locked.end(), [&](T* a, T* b) { return before(*a->itemObject, *b->itemObject); });
  available.insert(available.end(), locked.begin(), locked.end());
  return available;
}

}  // namespace

std::vector<AccessoryScriptable*> ItemSelection::DisplayOrder(const AccessoryGroupScriptable& group) {
  // Coin items priced 0 are unlocked before the split, so they count as available and keep their
  // designer position instead of being sorted among the locked ones.
  for (const Ref<AccessoryScriptable>& record : group.accessories) {
    const ItemObject* item = record ? record->itemObject.get() : nullptr;
    if (item && item->buyingType == BuyingType::Currency && item->price == 0 && !InventoryManager::ItemIsUnlocked(item))
      InventoryManager::UnlockItem(item);
  }
  return AvailableThenLocked(group.accessories, [](const ItemObject& a, const ItemObject& b) { return a.price < b.price; });
}

std::vector<PaletteColorScriptable*> ItemSelection::DisplayOrder(const PaletteScriptable& palette) {
  // Equal prices are settled by label. No unlocking pass runs here, so a locked colour priced 0 is
  // sorted by its price like the others.
  return AvailableThenLocked(palette.colorScriptables, [](const ItemObject& a, const ItemObject& b) {
    return a.price != b.price ? a.price < b.price : a.label < b.label;
  });
}

float ItemSelection::ScrollValue(bool remembered, int chosen, int shown, int total) {
  // 0 is the start of the row and 1 its end. With 5 shown of 5, position 2 gives (2 - 1) / 4 =
  // 0.25, leaving the cell before it in view, and position 4 gives 1. Position 0 gives -0.25,
  // which lies before the start.
  if (!remembered) return 0;
  if (chosen == shown - 1) return 1;
  // Keeps the divisor below from being zero.
  if (total <= 1) return 0;
  return static_cast<float>(chosen - 1) / static_cast<float>(total - 1);
}

// ---------------------------------------------------------------- [set-up]

void ItemSelection::Init() {
  // Setup and Start both call this, in either order; the guard keeps the later call from clearing
  // choices already remembered.
  if (_initialised) return;
  _initialised = true;
  _accessorySimpleScroll = ScrollOf(_accessorySimpleContent.get());
  _accessoryBigScroll = ScrollOf(_accessoryBigContent.get());
  _colorScroll = ScrollOf(_colorContent.get());
  _accessoryChoices.clear();
  _colorChoices.clear();
  s_instance = this;
}

void ItemSelection::Start() { Init(); }

void ItemSelection::OnEnable() {
  // Unlike the two item events below, this one is handled for preselections too, since the first
  // tab's rows are built from it.
  _subscriptions.push_back(ItemGroupUI::OnItemGroupSelected.Subscribe(
      [this](const ItemSelectionData& data, bool) { HandleGroupSelected(data); }));
  _subscriptions.push_back(Accessory::OnAccessorySelected.Subscribe(
      [this](const AccessoryScriptable* accessory, const std::string&, bool fromPreselection) {
        // Preselections come from the rows being built; recording them would turn the default
        // first cell into a remembered choice.
        if (!fromPreselection) HandleAccessorySelected(accessory);
      }));
  _subscriptions.push_back(AccessoryColor::OnAccessoryColorSelected.Subscribe(
      [this](const PaletteColorScriptable* color, bool fromPreselection) {
        if (!fromPreselection) HandleColorSelected(color);
      }));
}

// Dropping the handles ends the subscriptions. If they stayed, the next OnEnable would add a
// second set and each tap would be handled twice.
void ItemSelection::OnDisable() { _subscriptions.clear(); }

void ItemSelection::Setup(const std::vector<ItemSelectionData>& list) {
  Init();
  _data = list;
  _itemGroups.clear();
  RectTransform* content = _itemListContent.get();
  // An empty list needs no template and goes straight on to switching old tabs off. For any other
  // list, success here means that content exists and has enough children for the loop.
  if (!list.empty() && !EnsureChildren(content, list.size(), "_itemListContent")) return;
  for (size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* child = content->GetChild(static_cast<int>(i))->gameObject();
    // The tab may have been switched off by an earlier, shorter list.
    child->SetActive(true);
    ItemGroupUI* tab = child->GetComponent<ItemGroupUI>();
    if (!tab) {
      engine::Log::Error("ItemSelection " + gameObject()->name() + ": tab " + child->name() +
                         " of _itemListContent has no ItemGroupUI");
      continue;
    }
    // The first tab raises its event inside this call, while the later tabs are not yet set up;
    // the rows wait for the end of the frame.
    tab->Setup(list[i], i == 0);
    // A tab skipped above leaves no gap here, so positions in this list can differ from those in
    // _data; BuildContent goes by child position instead.
    _itemGroups.emplace_back(tab);
  }
  // Tabs of an earlier, longer list would still offer its groups.
  for (int i = static_cast<int>(list.size()); content && i < content->childCount(); ++i)
    content->GetChild(i)->gameObject()->SetActive(false);
  SetLayoutActive(_itemListGroup.get(), true);
}

bool ItemSelection::EnsureChildren(RectTransform* content, size_t count, const char* field) {
  if (!content || content->childCount() == 0) {
    engine::Log::Error("ItemSelection " + gameObject()->name() + ": " + field +
                       " needs its first child as the template of its cells");
    return false;
  }
  // Copies carry the first child's current state, so the caller has to set each one up. With 3
  // children and a count of 5, two copies are added; with 5 children and a count of 3, nothing is
  // removed and HideFrom deals with the surplus.
  engine::GameObject* first = content->GetChild(0)->gameObject();
  while (static_cast<size_t>(content->childCount()) < count) engine::Instantiate(first, content);
  return true;
}

// ---------------------------------------------------------------- [rows]

void ItemSelection::HandleGroupSelected(const ItemSelectionData& data) {
  // Must come before the assignment below, which replaces the only reference used here to reach
  // the previous garment.
  if (CharacterClothColor* cloth = _selectedItem.clothColor.get()) cloth->HideOutline();
  _selectedItem = data;
  StartRoutine(BuildAtEndOfFrame(data));
}

// Taken by value: the coroutine resumes after the event call has returned, when a reference to the
// event's data could be dangling.
engine::Routine ItemSelection::BuildAtEndOfFrame(ItemSelectionData data) {
  // Lets Setup finish all its tabs before any row is built.
  co_await engine::EndOfFrame();
  BuildContent(data.group);
  if (CharacterClothColor* cloth = data.clothColor.get()) cloth->Activate();
}

void ItemSelection::BuildContent(const std::string& group) {
  RectTransform* tabs = _itemListContent.get();
  for (size_t i = 0; i < _data.size(); ++i) {
    const ItemSelectionData& entry = _data[i];
    // Setup fills child i from entry i, so the same index finds the tab. The loop does not stop at
    // the chosen group, because the tabs after it still need their normal look.
    if (entry.group != group) {
      if (ItemGroupUI* tab = ChildComponent<ItemGroupUI>(tabs, i)) tab->Unselect();
      continue;
    }
    // The palette decides the layout: with one, patterns come from the entry's textures and
    // swatches from the palette; without one, the grid shows its accessoryGroup.
    if (entry.palette) {
      BuildAccessoryPanel(entry.textures.get(), true);
      BuildTextureAndColorPanel(entry);
      ShowPatterns();
    } else {
      BuildAccessoryPanel(entry.accessoryGroup.get(), false);
      ShowItems();
    }
  }
}

void ItemSelection::BuildAccessoryPanel(const AccessoryGroupScriptable* group, bool p_useSimplePanel) {
  RectTransform* content = p_useSimplePanel ? _accessorySimpleContent.get() : _accessoryBigContent.get();
  engine::ScrollRect* scroll = p_useSimplePanel ? _accessorySimpleScroll.get() : _accessoryBigScroll.get();
  SetLayoutActive(GroupOf(scroll), true);
  if (!group) {
    engine::Log::Error("ItemSelection " + gameObject()->name() + ": tab \"" + _selectedItem.group + "\" has no " +
                       (p_useSimplePanel ? "textures" : "accessoryGroup") + ": its row stays empty");
    // Hides every cell, as the row would otherwise go on showing the previous tab's items.
    HideFrom(content, 0);
    return;
  }
  const std::vector<AccessoryScriptable*> records = DisplayOrder(*group);
  if (records.empty()) {
    HideFrom(content, 0);
    return;
  }
  if (!EnsureChildren(content, records.size(), p_useSimplePanel ? "_accessorySimpleContent" : "_accessoryBigContent"))
    return;
  for (size_t i = 0; i < records.size(); ++i)
    if (Accessory* cell = ChildComponent<Accessory>(content, i)) cell->Setup(records[i], group->groupName);

  // HandleAccessorySelected writes its key in the same form, but with the item's own
  // galleryCategory when there is one. A choice is found again only where that equals the group's
  // category.
  const auto remembered = _accessoryChoices.find(_selectedItem.group + group->galleryCategory);
  const bool hasChoice = remembered != _accessoryChoices.end();
  // Matched by name, not by position, because unlocking an item changes the display order. The
  // iterator is read only when a choice exists: without one, PreselectRow returns before calling
  // this.
  const int chosen = PreselectRow<Accessory>(content, records.size(), hasChoice, true, [&](const Accessory& cell) {
    return cell.accessory() && cell.accessory()->name() == remembered->second;
  });
  HideFrom(content, records.size());

  const int shown = static_cast<int>(records.size());
  FitWidth(content, shown, !p_useSimplePanel);
  const bool known = hasChoice && !remembered->second.empty();
  // The total counts the designer's whole list, including empty references. With 6 entries, one of
  // them empty, 5 cells are shown and position 2 gives 1 / 5 = 0.2.
  SetScroll(scroll, ScrollValue(known, chosen, shown, static_cast<int>(group->accessories.size())));
}

void ItemSelection::BuildTextureAndColorPanel(const ItemSelectionData& data) {
  RectTransform* content = _colorContent.get();
  SetLayoutActive(GroupOf(_colorScroll.get()), true);
  if (!data.palette) return;
  const std::vector<PaletteColorScriptable*> colors = DisplayOrder(*data.palette);
  if (colors.empty()) {
    HideFrom(content, 0);
    return;
  }
  if (!EnsureChildren(content, colors.size(), "_colorContent")) return;
  CharacterClothColor* cloth = data.clothColor.get();
  const bool hasStart = cloth && cloth->_startColor;
  // The swatch of the garment's start colour (the truncated match) goes first, free.
  const PaletteColorScriptable* start = nullptr;
  for (size_t i = 0; i < colors.size(); ++i) {
    // Read by position on each pass, so the cell order left by an earlier build does not matter.
    AccessoryColor* swatch = ChildComponent<AccessoryColor>(content, i);
    if (!swatch) continue;
    if (hasStart && CustomTools::IsEquals(cloth->startColor(), colors[i]->mainColor)) {
      swatch->Setup(colors[i], true);
      // Moving child i to the front shifts only the children before it, so the loop can go on by
      // index: with A B C D and a match at 2, the order becomes C A B D and index 3 is still D. If
      // several colours match, the last one ends up first.
      swatch->transform()->SetAsFirstSibling();
      start = colors[i];
    } else {
      swatch->Setup(colors[i], false);
    }
  }

  // Remembered as the swatch shows it, so that the swatch is found again by exact colour.
  const std::string key = _selectedItem.group + kColorsCategory;
  // Stored only while the key is absent, so a colour the player tapped is not overwritten on a
  // later build.
  if (!_colorChoices.count(key) && start) _colorChoices[key] = start->mainColor;
  const auto remembered = _colorChoices.find(key);
  const bool hasChoice = remembered != _colorChoices.end();
  // hasChoice is tested first because the end iterator must not be read. A remembered colour with
  // alpha 0 can still be matched, but it neither resets the other swatches nor moves the scroll
  // from 0.
  const int chosen = PreselectRow<AccessoryColor>(content, colors.size(), hasChoice, hasChoice && remembered->second.a > 0,
                                                  [&](const AccessoryColor& swatch) { return swatch.mainColor() == remembered->second; });
  HideFrom(content, colors.size());

  const int shown = static_cast<int>(colors.size());
  FitWidth(content, shown, false);
  const bool known = hasChoice && remembered->second.a > 0;
  SetScroll(_colorScroll.get(), ScrollValue(known, chosen, shown, shown));
}

void ItemSelection::HideFrom(RectTransform* content, size_t count) {
  // Found through the shared base class, so one loop serves accessories and swatches. A hidden
  // cell remains a child and can be used by a later, longer row.
  for (int i = static_cast<int>(count); content && i < content->childCount(); ++i)
    if (auto* cell = content->GetChild(i)->gameObject()->GetComponent<ItemCell>()) cell->Hide();
}

void ItemSelection::FitWidth(RectTransform* content, int cells, bool twoRows) {
  if (!content || content->childCount() == 0) return;
  // The layout has to be current before the first cell is measured, since cells may just have been
  // added or shown.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  const auto* first = dynamic_cast<RectTransform*>(content->GetChild(0));
  const float w = first ? first->rect().width : 0;
  float spacing = 0, left = 0, right = 0;
  if (auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>()) spacing = grid->spacing().x;
  else if (auto* row = content->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) spacing = row->spacing();
  // Padding comes from the common layout base, so it is read the same way for a grid and for a
  // row.
  if (auto* layout = content->gameObject()->GetComponent<engine::LayoutGroup>()) {
    left = static_cast<float>(layout->padding().left);
    right = static_cast<float>(layout->padding().right);
  }
  // An odd count rounds up: 5 cells in two rows need 3 columns. With cells 100 wide, spacing 10
  // and padding 20 on each side, the width is 300 + 20 + 40 = 360; in a single row it is 500 + 40
  // + 40 = 580.
  const int columns = twoRows ? (cells + 1) / 2 : cells;
  const float width = w * columns + spacing * std::max(0, columns - 1) + left + right;
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

void ItemSelection::SetScroll(engine::ScrollRect* scroll, float value) {
  if (!scroll) return;
  // Leftover momentum from a swipe would otherwise carry the row away from the position set next.
  scroll->StopMovement();
  // A scrollbar, when there is one, takes the value as it is. Without one, the clamp turns the
  // negative value of a first cell into 0.
  if (engine::Scrollbar* bar = scroll->horizontalScrollbar()) bar->SetValue(value);
  else scroll->SetHorizontalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
}

void ItemSelection::ShowItems() {
  // This method and ShowPatterns each set all three groups, so nothing of the other layout stays
  // visible after a change of tab.
  SetLayoutActive(_accessoryBigGroup.get(), true);
  SetLayoutActive(_accessorySimpleGroup.get(), false);
  SetLayoutActive(_colorGroup.get(), false);
}

void ItemSelection::ShowPatterns() {
  SetLayoutActive(_accessoryBigGroup.get(), false);
  SetLayoutActive(_accessorySimpleGroup.get(), true);
  SetLayoutActive(_colorGroup.get(), true);
}

std::vector<Accessory*> ItemSelection::GridCells() const { return Cells<Accessory>(_accessoryBigContent.get()); }
std::vector<Accessory*> ItemSelection::PatternCells() const { return Cells<Accessory>(_accessorySimpleContent.get()); }
std::vector<AccessoryColor*> ItemSelection::SwatchCells() const { return Cells<AccessoryColor>(_colorContent.get()); }

// ---------------------------------------------------------------- [choices]

bool ItemSelection::InPatternRow(const AccessoryScriptable& accessory) const {
  // An item's own category decides. A record without an item is looked up, by identity, among the
  // current tab's patterns.
  if (const ItemObject* item = accessory.itemObject.get()) return item->galleryCategory == kTexturesCategory;
  if (!_selectedItem.palette || !_selectedItem.textures) return false;
  const auto& patterns = _selectedItem.textures->accessories;
  return std::any_of(patterns.begin(), patterns.end(), [&](const Ref<AccessoryScriptable>& p) { return p.get() == &accessory; });
}

void ItemSelection::HandleAccessorySelected(const AccessoryScriptable* accessory) {
  if (!accessory) return;
  const ItemObject* item = accessory->itemObject.get();
  const bool inPatterns = InPatternRow(*accessory);
  // Only the row holding the tapped record is touched; a pattern tap leaves the grid cells alone.
  std::vector<Accessory*> row = inPatterns ? PatternCells() : GridCells();
  if (!item && accessory->name().find(kNoneName) != std::string::npos) {
    // "None" takes the group off: nothing else of the row stays chosen, and it is not remembered.
    for (Accessory* cell : row)
      if (cell->accessory() != accessory) cell->ResetUI();
    return;
  }
  // A free record without an item is remembered under its group's category.
  const AccessoryGroupScriptable* group = inPatterns ? _selectedItem.textures.get() : _selectedItem.accessoryGroup.get();
  // With neither an item nor a group the category is empty, and the key is the tab's group alone.
  const std::string category = item ? item->galleryCategory : group ? group->galleryCategory : std::string();
  _accessoryChoices[_selectedItem.group + category] = accessory->name();
  for (Accessory* cell : row) {
    if (cell->accessory() == accessory) continue;
    // Unselect does nothing on a cell that was not selected, yet UpdateCell still runs on every
    // other cell of the row.
    cell->Unselect();
    cell->UpdateCell();
  }
}

void ItemSelection::HandleColorSelected(const PaletteColorScriptable* color) {
  if (!color) return;
  // The exact mainColor is what gets stored, because the next build looks for the swatch by exact
  // equality.
  const ItemObject* item = color->itemObject.get();
  // A swatch without an item is remembered where the row reads its choice.
  _colorChoices[_selectedItem.group + (item ? item->galleryCategory : std::string(kColorsCategory))] = color->mainColor;
  for (AccessoryColor* swatch : SwatchCells()) {
    // Compared by record rather than by colour, so two records with the same colour remain
    // separate choices.
    if (swatch->color() == color) continue;
    swatch->Unselect();
    swatch->UpdateCell(false);
  }
}

// ---------------------------------------------------------------- [validation]

void ItemSelection::Validate() {
  // The outline belongs to the garment, not to the panel, so switching the panel off below would
  // not take it away.
  if (CharacterClothColor* cloth = _selectedItem.clothColor.get()) cloth->HideOutline();
  if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->OnValidatedSelection();
  OnAllItemsValited.Invoke();
  // Comes last: switching the object off runs OnDisable, which drops the subscriptions, so the
  // panel has to be enabled again before its next Setup.
  gameObject()->SetActive(false);
}
