/*
 * Turns a grid cell from a day placeholder into a post and opens that post in the main menu when
 * it is tapped. Setup stores the level, picture and likes and enables the button; Disable, called
 * afterwards, blocks taps again. The cell shows a picture that may be reduced, and the full one is
 * decoded from the kept JPEG only when first needed.
 */
#include "game/screens/InstagramPicture.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/screens/CustomMainMenuView.h"

ATELIER_REFLECT(InstagramPicture) {
  b.Field("_picture", &InstagramPicture::_picture)
      .Field("_text", &InstagramPicture::_text)
      .Field("_button", &InstagramPicture::_button)
      .Field("_level", &InstagramPicture::_level)
      .Field("_likeCount", &InstagramPicture::_likeCount)
      .Method("Select", &InstagramPicture::Select);
}

void InstagramPicture::Start() { RefreshDayText(); }

void InstagramPicture::RefreshDayText() {
  // The day is the cell's place from 1, so index 4 reads as day 5; call this again whenever cells
  // move.
  if (_text) _text->SetText(kDayPrefix + std::to_string(transform()->GetSiblingIndex() + 1));
}

void InstagramPicture::Setup(int32_t level, engine::Sprite* sprite, int32_t likes) {
  if (engine::Image* image = _picture.get()) {
    image->SetSprite(sprite);
    // White leaves the photo's own colours, in place of any tint on the placeholder.
    image->SetColor(engine::Color::white());
  }
  _level = level;
  _likeCount = likes;
  _isPost = true;
  // The label's object goes (with any picture of the empty day under it), or the label alone when
  // it sits on the cell itself.
  if (engine::TextLabel* label = _text.get()) {
    if (label->gameObject() != gameObject()) label->gameObject()->SetActive(false);
    else label->SetEnabled(false);
  }
  if (_button) _button->SetInteractable(true);
}

void InstagramPicture::Select() {
  // Guards calls that do not come through the button, since a placeholder has no level or photo to
  // open.
  if (!_isPost) return;
  if (CustomMainMenuView* menu = CustomMainMenuView::Find()) menu->SelectInstagramPost(_level, FullPicture(), _likeCount);
}

void InstagramPicture::Disable() {
  if (_button) _button->SetInteractable(false);
}

engine::Sprite* InstagramPicture::picture() const { return _picture ? _picture->sprite() : nullptr; }

// Decodes once at most: a later call returns the cached full sprite, or the shown one because the
// bytes have been cleared.
engine::Sprite* InstagramPicture::FullPicture() {
  if (_fullPicture) return _fullPicture.get();
  engine::Sprite* shown = picture();
  if (_photo.empty()) return shown;
  auto full = std::make_unique<engine::Texture>();
  std::string error;
  if (!engine::ImageCodec::DecodeJpeg(_photo.data(), _photo.size(), full.get(), &error)) {
    engine::Log::Error("Feed: the photo of a post cannot be decoded at its full size (" + error + "); its picture stands in");
    // Dropping the bytes keeps a broken photo from being decoded and logged again at each tap.
    _photo.clear();
    return shown;
  }
  _photo.clear();
  // At equal width the shown picture is already full size, so the decoded copy is discarded when
  // `full` goes out of scope.
  if (shown && shown->texture() && shown->texture()->width() == full->width()) return shown;
  engine::Scene* scene = gameObject()->scene();
  engine::Texture* texture = engine::RuntimeAssets::Keep(std::move(full), scene);
  _fullPicture = engine::RuntimeAssets::Keep(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}), scene);
  return _fullPicture.get();
}
