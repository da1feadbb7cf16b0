#pragma once
// AccessoryColor: one colour swatch of the item panel's swatch row: a picture tinted with the
// swatch's main tone, its price or video badge (and lock pictures in its colour) while its item is
// locked, and its selection frame. A tap recolours the tab's garment (through
// OnAccessoryColorSelected); buying works as for an accessory cell, with the pending video kept per
// colour. The garment's own start colour is shown without badges, and a swatch once given by
// preselection may be chosen again without paying while it shows that colour. A swatch whose main
// tone is not opaque shows no badge and takes no reward.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/items/PaletteColorScriptable.h"
#include "game/screens/ItemCell.h"

namespace engine {
class Image;
}

class AccessoryColor : public ItemCell {
  ATELIER_OBJECT(AccessoryColor, ItemCell)
 public:
  using AccessoryColorSelected = engine::Event<const PaletteColorScriptable*, bool>;
  using NotEnoughMoney = engine::Event<>;
  // A swatch became selected: its colour, whether by preselection.
  static inline AccessoryColorSelected OnAccessoryColorSelected;
  // Declared for the HUD; the swatches offer a video instead of raising it.
  static inline NotEnoughMoney OnNotEnoughMoney;

  static AccessoryColor* selectedColorAccessoryComponent() { return _selectedColorAccessoryComponent.get(); }
  static PaletteColorScriptable* selectedColorAccessoryScriptable() { return _selectedColorAccessoryScriptable.get(); }
  // Forgets the pending video purchase (an accessory cell asked for one).
  static void ClearPendingVideo() { _selectedColorAccessoryScriptable = nullptr; }

  // forceUnlocked: the garment's own start colour (free, no badge).
  void Setup(PaletteColorScriptable* color, bool forceUnlocked);
  // The swatch's button.
  void Select() { Select(false); }
  void Select(bool fromPreselection) override;
  void UpdateCell(bool forceUnlocked);
  // Completes a purchase by video without a reward check (for a scene's own video button).
  void HandleValidatedRV();

  PaletteColorScriptable* color() const { return _selectedColor.get(); }
  const ItemObject* item() const override;
  std::string shownName() const override { return _selectedColor ? _selectedColor->name() : std::string(); }
  engine::Color mainColor() const;
  bool unlocked() const { return _unlocked; }
  // Given by preselection while showing the colour it shows now.
  bool preselected() const;

  // Designer fields.
  engine::Ref<engine::Image> _icon;
  std::vector<engine::Ref<engine::Image>> _lockIcons;

 private:
  std::string EventName(const ItemObject& item) const override { return item.label; }
  void RequestVideo() override;
  // Matched by colour: a reused swatch showing the pending colour takes its reward.
  bool AwaitsVideo() const override;

  static inline engine::Ref<AccessoryColor> _selectedColorAccessoryComponent;
  static inline engine::Ref<PaletteColorScriptable> _selectedColorAccessoryScriptable;

  engine::Ref<PaletteColorScriptable> _selectedColor;
  bool _unlocked = false;
  // The colour this swatch was preselected with: a reused swatch showing another colour is not
  // free because of it.
  engine::Ref<PaletteColorScriptable> _preselected;
};
