#pragma once
// ItemCell: what an accessory cell (Accessory) and a colour swatch (AccessoryColor) of the item
// panel share: the selection frame, the price and video badges, the cell's own UI group and its
// animator ("selected", "unlocked"), the badges of a locked item, the purchase calls into the game
// manager, and the rewarded videos it hears while enabled. The panel (ItemSelection) sets the cells
// up, reuses them from one tab to the next and hides the surplus; it never destroys one.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/CustomAds.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine
class CustomGameManager;
class ItemObject;

class ItemCell : public engine::Component {
  ATELIER_OBJECT(ItemCell, engine::Component)
 public:
  // The selection frame is shown (its group's alpha is above 0).
  bool isSelected() const;
  // When selected: the frame hidden and the animator's "selected" let go.
  void Unselect();
  // The frame hidden and the animator started over.
  void ResetUI();
  // The cell taken out of its row (a surplus cell): its group hidden.
  void Hide();
  // The cell's own group is shown.
  bool shown() const;
  // Bought: no badge, the "unlocked" trigger, and selected as by a tap.
  void DoBuyItem();
  // The shop item of what the cell shows (null: free), and the asset name of what it shows.
  virtual const ItemObject* item() const = 0;
  virtual std::string shownName() const = 0;
  // Coins that cover the price buy the item through the game manager (then DoBuyItem); otherwise
  // the item waits for the in-game accessory video.
  void BuyWithCoin();
  // A validated video of the in-game accessory kind for the item this cell waits for, still
  // locked: unlocked through the game manager, then DoBuyItem.
  void HandleReward(CustomAds::RVType type);

  // A locked item of this kind is obtained by video (every kind but coins).
  static bool IsVideoItem(const ItemObject& item);
  // The item exists and the player does not own it.
  static bool IsLocked(const ItemObject* item);
  // A coin item the player cannot pay is offered for a video: ads on, a video loaded, coins short.
  static bool OffersVideo(const ItemObject& item);

  void OnEnable() override;
  void OnDisable() override;

  // Designer fields.
  engine::Ref<engine::CanvasGroup> _selection;   // shown while the cell is selected
  engine::Ref<engine::GameObject> _buyButton;    // the price badge; its text label shows the price
  engine::Ref<engine::GameObject> _buyRVButton;  // the video badge
  engine::Ref<engine::GameObject> _rvButton;     // a further video button, for scene bindings

 protected:
  ItemCell() = default;

  static CustomGameManager* Game();
  static int32_t Coins();
  static void Design(const std::string& path);

  // A tap (false) or the panel's preselection (true).
  virtual void Select(bool fromPreselection) = 0;
  // What follows "Accessory:Buying…:" in the design events of a purchase.
  virtual std::string EventName(const ItemObject& item) const = 0;
  // Makes what the cell shows the one pending for a video (forgetting the other kind's) and asks
  // for the video.
  virtual void RequestVideo() = 0;
  // Whether the pending video purchase is for what this cell shows.
  virtual bool AwaitsVideo() const = 0;

  // Asks the game manager for the in-game accessory video.
  static void AskVideo();
  // A purchase by video completed without a reward check: the item unlocked through the game
  // manager, `badge` hidden, the "unlocked" trigger, selected as by a tap.
  void CompleteVideoPurchase(const engine::Ref<engine::GameObject>& badge);

  // Badges of a locked item: a coin item with price 0 is unlocked now (no badge); the others show
  // their price or, when OffersVideo, the video badge; an item of another kind its video badge.
  void ShowLockedBadges(const ItemObject& item);
  void ShowBadges(bool price, bool video);
  // The frame shown; a player's tap also sets the animator's "selected".
  void ShowSelection(bool fromPreselection);
  void FireUnlocked();
  // Finds the animator and the cell's group when not known yet, restarts the animator and shows
  // the group: the end of every Setup.
  void FinishSetup();
  void HideSelection();

  engine::Ref<engine::CanvasGroup> _group;
  engine::Ref<engine::Animator> _animator;
};
