#pragma once
// EndScreenshotPose: one cell of the end-of-level pose panel. It shows its pose's picture and, for
// a locked pose, the price badge or the video badge; a tap tries the pose on the character or
// buys it (coins, or a rewarded video when the coins fall short or the pose is sold for a video).
// The panel (EndScreenshot) gives each cell its pose; every cell refreshes when a pose is chosen.
//
// The selection and the pose item waiting for its video are class-wide: they outlive the panel
// until overwritten.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/screens/AvatarPose.h"
#include "game/services/CustomAds.h"

class ItemObject;

class EndScreenshotPose : public engine::Component {
  ATELIER_OBJECT(EndScreenshotPose, engine::Component)
 public:
  using EndPoseSelected = engine::Event<const AvatarPose&>;
  // A pose was chosen: the panel refreshes its cells, the character takes the pose.
  static inline EndPoseSelected OnEndPoseSelected;

  static EndScreenshotPose* selectedPose() { return _selectedPose.get(); }
  static const ItemObject* selectedItem() { return _selectedItem.get(); }
  // Forgets the class-wide selection and pending item (tests).
  static void ResetClassState();

  void OnEnable() override;
  void OnDisable() override;

  // Shows the pose's picture and keeps the pose.
  void Setup(const AvatarPose& pose);
  // The badges after the pose's item, then the highlight on the container's first cell.
  void UpdateCell();
  // Bound to the cell's button: buys a locked pose, otherwise puts it on and highlights this cell.
  void Select();
  void BuyWithCoin();
  void BuyWithRV();
  // The pose is the player's: no badge, and it is chosen.
  void DoBuyItem();
  void Unselect();
  // A rewarded video paid: the pending pose, when it is this cell's, is unlocked and chosen.
  void HandleReward(CustomAds::RVType type);

  const AvatarPose& pose() const { return _pose; }
  bool hasPose() const { return _hasPose; }

  // Designer fields.
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> _border;
  engine::Ref<engine::GameObject> _borderSelected;
  engine::Ref<engine::GameObject> _buyButton;  // the price badge; its text label shows the price
  engine::Ref<engine::GameObject> _buyRVButton;  // the video badge
  AvatarPose _pose;

 private:
  static inline engine::Ref<EndScreenshotPose> _selectedPose;
  static inline engine::Ref<const ItemObject> _selectedItem;

  void ShowBadges(bool price, bool video);
  void ShowSelected(bool selected);
  bool _hasPose = false;
};
