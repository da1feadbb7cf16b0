#pragma once
// The single-post view of the main menu: one photo of the feed with the player's avatar picture
// and nickname, its like count, and a button that replays the post's level (the game manager's
// StartSelectedLevel: the stored progress is not touched).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
class TextLabel;
}  // namespace engine

class InstagramPost : public engine::Component {
  ATELIER_OBJECT(InstagramPost, engine::Component)
 public:
  // The avatar picture (stored "AvatarIndex") and nickname, the photo, "<likes> likes"; keeps the level.
  void Setup(int32_t level, engine::Sprite* sprite, int32_t likes);
  // The start button: replays the post's level.
  void Select();

  int32_t level() const { return _level; }

  // Designer fields.
  engine::Ref<engine::Image> _avatarIcon;
  engine::Ref<engine::TextLabel> _avatarName;
  std::vector<engine::Ref<engine::Sprite>> _avatarIcons;
  engine::Ref<engine::Image> _screenshot;
  engine::Ref<engine::TextLabel> _likeAmount;
  engine::Ref<engine::Button> _startButton;
  int32_t _level = 0;
};
