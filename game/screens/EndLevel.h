#pragma once
// EndLevel: the photo of the end of a level and its likes, a part of the success screen. When the
// success screen's end-of-level step asks (TakeScreenshot), it shows the player's picture and name,
// draws the like count, takes the photo with its own capture camera (placed where the main camera
// looks, raised a little, rendered off screen at the size of the photo frame), shows it in the
// frame, adds it to the photo feed as a new post, shows the feed while the post flies out of it
// into the frame, and counts the likes up to their number, with a burst at the end.
//
// The photo (photo()) is an RGB picture in memory, bottom row first, of the frame's size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class Image;
class ParticleSystem;
class Sprite;
class TextLabel;
class Texture;
}  // namespace engine
class Instagram;
class RV_FortuneWheel;

class EndLevel : public engine::Component {
  ATELIER_OBJECT(EndLevel, engine::Component)
 public:
  static constexpr const char* kNoLikesText = "0 like";
  static constexpr const char* kLikesSuffix = " likes";
  static constexpr const char* kCurtainName = "environment_curtain";
  // How far above the main camera the capture camera stands: unzoomed, and at a zoom ratio of 1.
  static constexpr float kCameraRaiseUnzoomed = 0.7f;
  static constexpr float kCameraRaiseZoomed = 0.3f;
  // The count-up runs at this fraction of the likes per second (so it takes 2 s).
  static constexpr float kCountUpRate = 0.5f;
  static constexpr float kCountUpDelay = 1.0f;  // seconds from the photo to the count-up

  // The likes of a new post after `previousPosts` posts, with r in 0..99: r + (100 p + 100)(p + 1),
  // so 100 to 199 for the first post and 400 to 499 for the second. Held at the largest int.
  static int32_t LikesFor(int32_t previousPosts, int32_t r);
  // Where the capture camera stands for a main camera at `mainCamera` and a zoom ratio (clamped
  // to 0..1): raised along the world's up axis by Lerp(0.7, 0.3, ratio).
  static engine::Vector3 CapturePosition(engine::Vector3 mainCamera, float zoomRatio);
  // Rounded to the nearest integer, halves to even.
  static int32_t RoundHalfEven(double value);
  // "N likes" for a running count: its rounded value, at most `likes`.
  static std::string CountText(double running, int32_t likes);

  void Start() override;

  // The success screen's end-of-level step: name, likes, photo, feed, count-up.
  void TakeScreenshot();
  // The photo alone: the capture camera placed and rendered into a picture of the frame's size,
  // shown in the frame and handed to the feed.
  void Screenshot();
  // The fortune wheel replaces the collected panels.
  void SetupWheel();

  int32_t likeCount() const { return _likeCount; }
  // The last photo (null before the first).
  engine::Texture* photo() const { return _photo.get(); }
  engine::Sprite* photoSprite() const { return _photoSprite.get(); }
  // The photo frame's size in whole pixels (its rect size, truncated).
  int photoWidth() const;
  int photoHeight() const;

  // Designer fields.
  engine::Ref<engine::Camera> _camera;  // the capture camera, disabled except while capturing
  engine::Ref<engine::Image> _avatarIcon;
  engine::Ref<engine::TextLabel> _avatarName;
  engine::Ref<engine::Image> _screenshot;  // the photo frame: its rect size is the photo's
  engine::Ref<engine::TextLabel> _likeText;
  engine::Ref<Instagram> _instagram;  // the photo feed: the avatar picture, the new post, the fly-out
  std::vector<engine::Ref<engine::ParticleSystem>> _emitters;  // played when the count ends
  std::vector<engine::Ref<engine::GameObject>> _collectedPanels;  // hidden for the fortune wheel
  engine::Ref<RV_FortuneWheel> _fortuneWheel;

 private:
  engine::Routine TakeScreenshotSequence();
  engine::Routine AnimateEndLevel();
  engine::Routine CountLikes();

  int32_t _likeCount = 0;
  std::unique_ptr<engine::Texture> _photo;
  std::unique_ptr<engine::Sprite> _photoSprite;
};
