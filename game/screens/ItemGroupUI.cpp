/*
 * Runs one tab: its icon and label, its two looks, and the event that announces the choice. Setup
 * raises the event itself for a preselected tab, while Select raises it for a tap, so each choice
 * is announced once. Select and Unselect switch the two look objects in opposite directions.
 */
#include "game/screens/ItemGroupUI.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/ActiveSwitch.h"
#include "game/state/CustomGameManager.h"

using BaseTemplate::Behaviours::SetActive;

// Select is overloaded, so the cast picks the version without arguments for the reflected method.
ATELIER_REFLECT(ItemGroupUI) {
  b.Field("_iconHolders", &ItemGroupUI::_iconHolders)
      .Field("_defaultGroup", &ItemGroupUI::_defaultGroup)
      .Field("_selectedGroup", &ItemGroupUI::_selectedGroup)
      .Field("_label", &ItemGroupUI::_label)
      .Method("Select", static_cast<void (ItemGroupUI::*)()>(&ItemGroupUI::Select));
}

void ItemGroupUI::Setup(const ItemSelectionData& data, bool preselect) {
  for (const engine::Ref<engine::Image>& holder : _iconHolders)
    if (holder) holder->SetSprite(data.icon.get());
  if (engine::TextLabel* label = _label.get()) label->SetText(data.group);
  gameObject()->SetName("Tab" + data.group);  // scripted taps name the tab by its group
  // Raised even without an icon holder: the panel builds its rows from it.
  if (preselect) OnItemGroupSelected.Invoke(data, true);
  // A reused tab may still be highlighted from an earlier list, so it goes back to normal before
  // any preselection.
  Unselect();
  _data = data;
  if (preselect) Select(true);
}

void ItemGroupUI::Select(bool fromPreselection) {
  // Skipped for a preselection, which Setup has already announced; a second event would build the
  // rows twice.
  if (!fromPreselection) OnItemGroupSelected.Invoke(_data, false);
  SetActive(_defaultGroup, false);
  SetActive(_selectedGroup, true);
  if (fromPreselection) return;
  if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->OnAccessorySwitched();
}

void ItemGroupUI::Unselect() {
  SetActive(_defaultGroup, true);
  SetActive(_selectedGroup, false);
}

// Reads the object's own switch, so the answer holds even while a parent is inactive.
bool ItemGroupUI::highlighted() const { return _selectedGroup && _selectedGroup->activeSelf(); }
