#pragma once
// ItemSelection: the accessory step's item panel. A tab bar with one tab per group of the level
// (ItemGroupUI); under it, for an accessory tab, a two-row grid of accessory cells, and for a
// pattern-and-colour tab, a row of patterns over a row of colour swatches (Accessory,
// AccessoryColor). Cells put what they show on the character at once (the character hears their
// notifications); locked items are bought on the spot or offered for a video. The panel keeps,
// per tab, the player's last choice of each kind and reopens the tab on it; the finish button
// (Validate) ends the step through OnAllItemsValited and switches the panel off.
//
// Rows are rebuilt at the end of the frame of a tab change. Every container keeps its children:
// copies of its first child are added when a list is longer, the surplus is hidden. One panel per
// level scene, under the game view; the HUD (or, until it comes, the character) activates it and
// calls Setup with the level's groups.
//
// Sections: [records] [set-up] [rows] [choices] [validation]
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/gameplay/ItemSelectionData.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine
class Accessory;
class AccessoryColor;
class AccessoryGroupScriptable;
class AccessoryScriptable;
class ItemGroupUI;
class PaletteColorScriptable;
class PaletteScriptable;

class ItemSelection : public engine::Component {
  ATELIER_OBJECT(ItemSelection, engine::Component)
 public:
  using AllItemsValited = engine::Event<>;
  // The selection was validated: the step is over.
  static inline AllItemsValited OnAllItemsValited;

  static constexpr const char* kNoneName = "None";  // an accessory whose asset name holds it takes the group off
  static constexpr const char* kColorsCategory = "Colors";      // the key of a tab's swatch choice
  static constexpr const char* kTexturesCategory = "Textures";  // patterns: their choices belong to the pattern row

  // The panel, published when it starts (null before, and once it is destroyed).
  static ItemSelection* Instance() { return s_instance.get(); }

  // ---- [records] The order of a row: the available ones in designer order, then the locked ones
  // by price (accessories: equal prices in designer order; swatches: equal prices by label). A
  // locked coin accessory with price 0 is unlocked here (it counts as available).
  static std::vector<AccessoryScriptable*> DisplayOrder(const AccessoryGroupScriptable& group);
  static std::vector<PaletteColorScriptable*> DisplayOrder(const PaletteScriptable& palette);
  // The row's scroll value before the scroll bar clamps it: 0 with nothing remembered; 1 at the
  // last of `shown` cells; otherwise (chosen - 1) / (total - 1), negative at position 0.
  static float ScrollValue(bool remembered, int chosen, int shown, int total);

  // ---- [set-up]
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // The tab bar: one tab per group, the first one preselected.
  void Setup(const std::vector<ItemSelectionData>& list);

  // ---- [rows]
  void BuildContent(const std::string& group);
  void BuildAccessoryPanel(const AccessoryGroupScriptable* group, bool p_useSimplePanel);
  void BuildTextureAndColorPanel(const ItemSelectionData& data);
  // The grid shown, the pattern and swatch rows hidden; ShowPatterns the other way round.
  void ShowItems();
  void ShowPatterns();

  // ---- [validation] The finish button.
  void Validate();

  const std::vector<ItemSelectionData>& data() const { return _data; }
  const std::vector<engine::Ref<ItemGroupUI>>& itemGroups() const { return _itemGroups; }
  const ItemSelectionData& selectedItem() const { return _selectedItem; }
  const std::map<std::string, std::string>& accessoryChoices() const { return _accessoryChoices; }
  const std::map<std::string, engine::Color>& colorChoices() const { return _colorChoices; }
  engine::ScrollRect* accessorySimpleScroll() const { return _accessorySimpleScroll.get(); }
  engine::ScrollRect* accessoryBigScroll() const { return _accessoryBigScroll.get(); }
  engine::ScrollRect* colorScroll() const { return _colorScroll.get(); }
  // The cells of a row in sibling order (the surplus included).
  std::vector<Accessory*> GridCells() const;
  std::vector<Accessory*> PatternCells() const;
  std::vector<AccessoryColor*> SwatchCells() const;

  // Designer fields.
  engine::Ref<engine::CanvasGroup> _itemListGroup;  // the tab bar
  engine::Ref<engine::RectTransform> _itemListContent;
  engine::Ref<engine::CanvasGroup> _accessorySimpleGroup;  // the pattern row
  engine::Ref<engine::RectTransform> _accessorySimpleContent;
  engine::Ref<engine::CanvasGroup> _colorGroup;  // the swatch row
  engine::Ref<engine::RectTransform> _colorContent;
  engine::Ref<engine::CanvasGroup> _accessoryBigGroup;  // the two-row grid
  engine::Ref<engine::RectTransform> _accessoryBigContent;
  engine::Ref<engine::GameObject> _finishButton;
  engine::Color _tabDefaultColor = engine::Color::white();
  engine::Color _tabSelectedColor = engine::Color::white();

 private:
  static inline engine::Ref<ItemSelection> s_instance;

  // Finds the scroll views and publishes the panel, once (Setup may come before Start).
  void Init();
  void HandleGroupSelected(const ItemSelectionData& data);
  engine::Routine BuildAtEndOfFrame(ItemSelectionData data);
  void HandleAccessorySelected(const AccessoryScriptable* accessory);
  void HandleColorSelected(const PaletteColorScriptable* color);
  // The row that shows a picked accessory: the pattern row for patterns (by their item's category,
  // or, without an item, when the open tab's patterns hold it), the grid otherwise.
  bool InPatternRow(const AccessoryScriptable& accessory) const;
  // The first child of a container, copied as often as needed so that it has `count` children.
  bool EnsureChildren(engine::RectTransform* content, size_t count, const char* field);
  void HideFrom(engine::RectTransform* content, size_t count);
  // Width for n cells: w·c + s·(c − 1) + pL + pR, with c = n, or n / 2 rounded up for the grid.
  void FitWidth(engine::RectTransform* content, int cells, bool twoRows);
  static void SetScroll(engine::ScrollRect* scroll, float value);

  bool _initialised = false;
  std::vector<ItemSelectionData> _data;
  std::vector<engine::Ref<ItemGroupUI>> _itemGroups;
  ItemSelectionData _selectedItem;
  engine::Ref<engine::ScrollRect> _accessorySimpleScroll;
  engine::Ref<engine::ScrollRect> _accessoryBigScroll;
  engine::Ref<engine::ScrollRect> _colorScroll;
  std::map<std::string, std::string> _accessoryChoices;
  std::map<std::string, engine::Color> _colorChoices;
  std::vector<engine::Subscription> _subscriptions;
};
