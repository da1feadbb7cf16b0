#pragma once
// The item panel in a small level scene written as scene-file text: the state manager, the ads,
// the game manager, a canvas with the panel (tab bar, two-row grid, pattern row, swatch row, each
// container holding one template child; a finish button) switched off as the level has it, and
// a garment that takes the panel's colours. The test writes the records it needs into the content
// folder (items, accessories, groups, colours, palettes), opens the panel with its tabs and taps
// the cells' and tabs' buttons as a player would.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/gameplay/ItemSelectionData.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/PaletteScriptable.h"
#include "game/screens/Accessory.h"
#include "game/screens/AccessoryColor.h"
#include "game/screens/ItemGroupUI.h"
#include "game/screens/ItemSelection.h"
#include "game/state/CustomGameManager.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

class ItemPanelScene {
 public:
  explicit ItemPanelScene(TestWorld& world);

  // ---- records, written as asset files
  // An item: kind "Currency" or "RV".
  void WriteItem(const std::string& label, int price, const std::string& category, const std::string& kind = "Currency");
  // An accessory (or pattern) sold as the item `label` (empty: free).
  void WriteAccessory(const std::string& name, const std::string& label = "");
  void WriteGroup(const std::string& name, const std::string& category, const std::vector<std::string>& accessories);
  void WriteColor(const std::string& name, engine::Color main, const std::string& label = "");
  void WritePalette(const std::string& name, const std::vector<std::string>& colors);
  AccessoryGroupScriptable* Group(const std::string& name) const;
  PaletteScriptable* Palette(const std::string& name) const;
  ItemObject* Item(const std::string& label) const;
  AccessoryScriptable* Record(const std::string& name) const;

  // ---- the scene: loaded once the records are written; the garment starts in `startColor`
  // (a colour written before, or none)
  void Load(int coins = 1000, const std::string& startColor = "");
  ItemSelectionData AccessoryTab(const std::string& group, const std::string& groupAsset) const;
  ItemSelectionData PatternTab(const std::string& group, const std::string& patterns, const std::string& palette) const;
  // Switches the panel on and sets it up as the HUD does, then runs the frame that builds the
  // first tab's rows.
  void Open(const std::vector<ItemSelectionData>& tabs);

  // ---- the player's hand
  void TapTab(int index);
  // Taps the shown cell of the grid or pattern row holding this record, or the swatch of this colour.
  void TapCell(const std::string& record);
  void TapSwatch(const std::string& color);

  // ---- what the panel shows: the shown cells' record or colour names in sibling order
  std::vector<std::string> GridNames() const;
  std::vector<std::string> PatternNames() const;
  std::vector<std::string> SwatchNames() const;
  Accessory* Cell(const std::string& record) const;
  AccessoryColor* Swatch(const std::string& color) const;
  // The selected cells' names (grid, pattern row and swatch row together).
  std::vector<std::string> Selected() const;
  // The design events sent since the last call.
  std::vector<std::string> TakeDesignEvents();

  TestWorld& world;
  scenetest::ContentFolder content;
  ItemSelection* panel = nullptr;
  CustomGameManager* game = nullptr;
  CharacterClothColor* garment = nullptr;
};

}  // namespace atelier::test
