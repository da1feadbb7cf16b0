#pragma once
// One cell of the gallery: the open and completed looks, the picture or the number, the lock, the
// stars and the video badge of a locked bonus level. The gallery sets every part; the cell's
// button (on its object) is wired by the gallery when the level can be played.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

class GalleryLevel : public engine::Component {
  ATELIER_OBJECT(GalleryLevel, engine::Component)
 public:
  // Star k (1..3) is full when score >= k.
  void ShowStars(int score);

  engine::Ref<engine::GameObject> openHolder;
  engine::Ref<engine::GameObject> openBackground;
  engine::Ref<engine::GameObject> completedHolder;
  engine::Ref<engine::GameObject> completedBackground;
  engine::Ref<engine::GameObject> completedBackgroundBonus;
  engine::Ref<engine::Image> levelSprite;
  engine::Ref<engine::Image> lockSprite;
  engine::Ref<engine::TextLabel> numText;
  engine::Ref<engine::GameObject> stars;
  engine::Ref<engine::GameObject> star1;
  engine::Ref<engine::GameObject> star1Full;
  engine::Ref<engine::GameObject> star2;
  engine::Ref<engine::GameObject> star2Full;
  engine::Ref<engine::GameObject> star3;
  engine::Ref<engine::GameObject> star3Full;
  engine::Ref<engine::GameObject> rv;
};
