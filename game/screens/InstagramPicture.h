#pragma once
// One cell of the photo feed's grid: a post (its photo, level and like count) or a placeholder
// that reads "DAY " + its place in the grid. Set up as a post, the "DAY" label hides and the
// button opens the post from the main menu; placeholders cannot be tapped. An animator on the
// cell plays its appear animation when enabled (the fly-out of a new post).
//
// A stored post's picture is decoded at the size the grid shows it; the cell keeps the photo's
// JPEG bytes so that the single post, shown larger, gets the photo at its full size (FullPicture).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
class TextLabel;
}  // namespace engine

class InstagramPicture : public engine::Component {
  ATELIER_OBJECT(InstagramPicture, engine::Component)
 public:
  static constexpr const char* kDayPrefix = "DAY ";

  // Declared for the screens; nothing raises it.
  static inline engine::Event<InstagramPicture*> OnPictureSelected;

  // The "DAY" label after the cell's place.
  void Start() override;

  // A post: the picture in white, the level and likes kept, the label hidden, the button on.
  void Setup(int32_t level, engine::Sprite* sprite, int32_t likes);
  // The cell's button: the main menu opens the post alone (an empty DAY cell, with no post yet, opens nothing).
  void Select();
  // The button off.
  void Disable();
  // "DAY " + (sibling index + 1).
  void RefreshDayText();

  engine::Sprite* picture() const;
  // The JPEG of the photo the picture was decoded from (at a reduced size).
  void KeepPhoto(std::vector<std::uint8_t> jpeg) { _photo = std::move(jpeg); }
  // The photo at its full size: decoded from the kept JPEG once (kept with the cell's scene), or the
  // picture itself when it is full size already or nothing was kept.
  engine::Sprite* FullPicture();
  bool isPost() const { return _isPost; }
  int32_t level() const { return _level; }
  int32_t likeCount() const { return _likeCount; }

  // Designer fields.
  engine::Ref<engine::Image> _picture;
  engine::Ref<engine::TextLabel> _text;
  engine::Ref<engine::Button> _button;
  int32_t _level = 0;
  int32_t _likeCount = 0;

 private:
  bool _isPost = false;
  std::vector<std::uint8_t> _photo;
  engine::Ref<engine::Sprite> _fullPicture;
};
