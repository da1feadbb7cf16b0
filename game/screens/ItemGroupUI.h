#pragma once
// ItemGroupUI: one tab of the item panel's tab bar, for one group of the level (shoes, bags, the
// patterns and colours of a garment …): its icon, its normal and highlighted looks. A tap selects
// it and tells the panel and the character through OnItemGroupSelected; the panel's Setup
// preselects the first tab.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ItemSelectionData.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class ItemGroupUI : public engine::Component {
  ATELIER_OBJECT(ItemGroupUI, engine::Component)
 public:
  using ItemGroupSelected = engine::Event<const ItemSelectionData&, bool>;
  // A tab was chosen: its group, whether by the panel's preselection.
  static inline ItemGroupSelected OnItemGroupSelected;

  // Shows the group's icon; preselect: raises OnItemGroupSelected(data, true) and highlights the tab.
  void Setup(const ItemSelectionData& data, bool preselect);
  // The tab's button.
  void Select() { Select(false); }
  void Select(bool fromPreselection);
  // The normal look again.
  void Unselect();

  const ItemSelectionData& data() const { return _data; }
  const std::string& groupName() const { return _data.group; }
  bool highlighted() const;

  // Designer fields.
  std::vector<engine::Ref<engine::Image>> _iconHolders;
  engine::Ref<engine::GameObject> _defaultGroup;   // the normal look
  engine::Ref<engine::GameObject> _selectedGroup;  // the highlighted look
  engine::Ref<engine::TextLabel> _label;           // optional: shows the group's name

 private:
  ItemSelectionData _data;
};
