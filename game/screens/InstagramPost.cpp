/*
 * Fills the single-post view and replays the level behind it. Setup writes to whichever widgets
 * are bound, skipping the others, and keeps the level; Select hands that level to the game
 * manager. Setup therefore has to come first, or the button replays whatever the field holds, 0 by
 * default.
 */
#include "game/screens/InstagramPost.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/Instagram.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(InstagramPost) {
  b.Field("_avatarIcon", &InstagramPost::_avatarIcon)
      .Field("_avatarName", &InstagramPost::_avatarName)
      .Field("_avatarIcons", &InstagramPost::_avatarIcons)
      .Field("_screenshot", &InstagramPost::_screenshot)
      .Field("_likeAmount", &InstagramPost::_likeAmount)
      .Field("_startButton", &InstagramPost::_startButton)
      .Field("_level", &InstagramPost::_level)
      .Method("Select", &InstagramPost::Select);
}

void InstagramPost::Setup(int32_t level, engine::Sprite* sprite, int32_t likes) {
  if (_avatarIcon) _avatarIcon->SetSprite(Instagram::AvatarIconOf(_avatarIcons));
  if (_avatarName) _avatarName->SetText(SettingsKeys::kNickname.Get());
  if (_screenshot) {
    _screenshot->SetSprite(sprite);
    // White leaves the photo's own colours as they are, whatever tint the image had before.
    _screenshot->SetColor(engine::Color::white());
  }
  if (_likeAmount) _likeAmount->SetText(std::to_string(likes) + " likes");
  _level = level;
}

void InstagramPost::Select() {
  // The cast gives null both when there is no manager and when it is of another kind; either way
  // the tap is logged and dropped.
  auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  if (!game) {
    engine::Log::Error("InstagramPost.Select: the scene has no CustomGameManager; the level cannot be replayed");
    return;
  }
  game->StartSelectedLevel(_level);
}
