#pragma once
// The avatar chooser of the main menu: one AvatarUI entry per avatar, in list order (the index in
// _avatars is the avatar index), made from the first child of _avatarPanel. The main menu sets it
// up at start and refreshes it when it opens; while enabled it refreshes the buy buttons after
// every choice and every change of video availability. The game manager asks whether every avatar
// is owned (the avatar alert).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/AvatarStruct.h"

namespace engine {
class Transform;
}
class AvatarUI;

class AvatarManagerUI : public engine::Component {
  ATELIER_OBJECT(AvatarManagerUI, engine::Component)
 public:
  // Copies the template until there is one entry per avatar, then sets entry i up as avatar i.
  void Setup();
  void UpdateSetup();
  // Every avatar's item is owned (an avatar without item counts as owned).
  bool AreAllItemsUnlocked() const;
  // The stored "AvatarIndex", or 0 when it is outside the list.
  int StoredIndex() const;
  int avatarCount() const { return static_cast<int>(_avatars.size()); }
  // The entries in child order.
  std::vector<AvatarUI*> entries() const;

  void OnEnable() override;
  void OnDisable() override;

  // Designer fields.
  std::vector<AvatarStruct> _avatars;
  engine::Ref<engine::Transform> _avatarPanel;  // its first child is the entry template
};
