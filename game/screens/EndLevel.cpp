/*
 * Runs the end-of-level photo as a chain of coroutines. TakeScreenshotSequence fills in the name
 * and avatar, draws the like count, calls Screenshot, starts AnimateEndLevel and, after a delay,
 * awaits CountLikes. _likeCount links these steps: it goes to the feed with the new post and is
 * then the target of the count-up. Scene references are tested before use, so a missing label or
 * feed leaves the rest of the sequence running. SetupWheel is not part of the chain.
 */
#include "game/screens/EndLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/gameplay/Player.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/Instagram.h"
#include "game/screens/RV_FortuneWheel.h"

ATELIER_REFLECT(EndLevel) {
  b.Field("_camera", &EndLevel::_camera)
      .Field("_avatarIcon", &EndLevel::_avatarIcon)
      .Field("_avatarName", &EndLevel::_avatarName)
      .Field("_screenshot", &EndLevel::_screenshot)
      .Field("_likeText", &EndLevel::_likeText)
      .Field("_instagram", &EndLevel::_instagram)
      .Field("_emitters", &EndLevel::_emitters)
      .Field("_collectedPanels", &EndLevel::_collectedPanels)
      .Field("_fortuneWheel", &EndLevel::_fortuneWheel);
}

using engine::Ref;
using engine::Vector3;

// ---------------------------------------------------------------- rules

int32_t EndLevel::LikesFor(int32_t previousPosts, int32_t r) {
  // A negative post count is treated as zero. With p = 2 and r = 50 the result is 50 + 300 * 3 =
  // 950. From p = 4634 the sum passes the 32-bit maximum (100 * 4635 * 4635 = 2148322500), hence
  // the 64-bit arithmetic and the cap.
  const int64_t p = std::max<int32_t>(previousPosts, 0);
  const int64_t likes = r + (100 * p + 100) * (p + 1);
  return static_cast<int32_t>(std::min<int64_t>(likes, std::numeric_limits<int32_t>::max()));
}

Vector3 EndLevel::CapturePosition(Vector3 mainCamera, float zoomRatio) {
  // A higher zoom ratio lowers the camera: a ratio of 0.5 gives a raise of 0.5, and anything above
  // 1 stays at 0.3.
  const float raise = engine::Mathf::Lerp(kCameraRaiseUnzoomed, kCameraRaiseZoomed, engine::Mathf::Clamp01(zoomRatio));
  return mainCamera + Vector3::up() * raise;
}

// std::nearbyint follows the current floating-point rounding mode; under the default one 2.5 gives
// 2 and 3.5 gives 4.
int32_t EndLevel::RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

std::string EndLevel::CountText(double running, int32_t likes) {
  // The last step of the count can overshoot, so the text is capped: a running value of 152.6 with
  // 150 likes still reads "150 likes".
  return std::to_string(std::min(RoundHalfEven(running), likes)) + kLikesSuffix;
}

// ---------------------------------------------------------------- the sequence

void EndLevel::Start() {
  if (engine::TextLabel* label = _likeText.get()) label->SetText(kNoLikesText);
}

void EndLevel::TakeScreenshot() { StartRoutine(TakeScreenshotSequence()); }

engine::Routine EndLevel::TakeScreenshotSequence() {
  Instagram* feed = _instagram.get();
  if (engine::Image* icon = _avatarIcon.get(); icon && feed) icon->SetSprite(feed->avatarIcon());
  if (engine::TextLabel* name = _avatarName.get()) name->SetText(SettingsKeys::kNickname.Get());
  co_await engine::EndOfFrame();
  // Drawn before Screenshot, which passes _likeCount to the feed, and while postCount still covers
  // only the earlier posts.
  _likeCount = LikesFor(Instagram::postCount(), engine::Random::Range(0, 100));
  Screenshot();
  // Started without being awaited, so the fly-out runs alongside the delay before the count-up.
  // Both go on even when Screenshot returned without a picture.
  StartRoutine(AnimateEndLevel());
  co_await engine::Seconds(kCountUpDelay);
  co_await CountLikes();
}

engine::Routine EndLevel::CountLikes() {
  double running = 0;
  for (;;) {
    // The step is proportional to the total, so the duration does not depend on it. With 150
    // likes, a frame of 0.02 s adds 0.02 * 150 * 0.5 = 1.5, which takes about 100 frames. The
    // fraction is kept in running and rounded for the text alone.
    running += static_cast<double>(engine::Time::deltaTime()) * _likeCount * kCountUpRate;
    if (engine::TextLabel* label = _likeText.get()) label->SetText(CountText(running, _likeCount));
    // Tested after the label is written, so the full number is on screen before the loop ends. A
    // count of zero ends on the first pass.
    if (running >= _likeCount) break;
    co_await engine::NextFrame();
  }
  for (const engine::Ref<engine::ParticleSystem>& emitter : _emitters)
    if (engine::ParticleSystem* system = emitter.get()) system->Play();
}

engine::Routine EndLevel::AnimateEndLevel() {
  // Held as a Ref across the wait below, since the feed may be destroyed in the meantime; the test
  // after the wait catches that.
  Ref<Instagram> feed(_instagram.get());
  if (feed) feed->Show();
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
  co_await engine::EndOfFrame();
  if (!feed) co_return;
  // The new post flies out of the feed to the card, growing to the frame's size.
  engine::Transform* card = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  // With no first child, or one that is not a RectTransform, the picture's target falls back to a
  // default Vector2.
  auto* rect = card ? dynamic_cast<engine::RectTransform*>(card) : nullptr;
  feed->AnimateFlyingPicture(rect ? rect->anchoredPosition() : engine::Vector2(),
                             engine::Vector2(static_cast<float>(photoWidth()), static_cast<float>(photoHeight())));
}

void EndLevel::SetupWheel() {
  // The panels are hidden even when no wheel is assigned.
  for (const engine::Ref<engine::GameObject>& panel : _collectedPanels)
    if (engine::GameObject* go = panel.get()) go->SetActive(false);
  if (RV_FortuneWheel* wheel = _fortuneWheel.get()) {
    wheel->gameObject()->SetActive(true);
    wheel->Init();
  }
}

// ---------------------------------------------------------------- the photo

int EndLevel::photoWidth() const {
  // A missing frame, or one without a RectTransform, gives a width of 0.
  engine::Image* frame = _screenshot.get();
  auto* rect = frame ? dynamic_cast<engine::RectTransform*>(frame->transform()) : nullptr;
  return rect ? static_cast<int>(rect->size().x) : 0;
}

int EndLevel::photoHeight() const {
  engine::Image* frame = _screenshot.get();
  auto* rect = frame ? dynamic_cast<engine::RectTransform*>(frame->transform()) : nullptr;
  return rect ? static_cast<int>(rect->size().y) : 0;
}

void EndLevel::Screenshot() {
  engine::Camera* camera = _camera.get();
  engine::Camera* main = engine::Camera::main();
  if (!camera || !main) {
    engine::Log::Error("EndLevel '" + gameObject()->name() + "': no " + (camera ? "main" : "capture") +
                       " camera; no photo taken");
    return;
  }
  engine::Transform* t = camera->transform();
  // With no parent, the local scale of one set below is also the world scale, and no parent's
  // movement carries the camera along.
  t->SetParent(nullptr, true);
  t->SetPositionAndRotation(CapturePosition(main->transform()->position(), Player::ZoomRatio),
                            main->transform()->rotation());
  t->SetLocalScale(Vector3::one());
  // The curtain of an environment is not part of the photo (it is not shown again).
  if (engine::GameObject* curtain = engine::GameObject::Find(kCurtainName)) curtain->SetActive(false);

  // Enabled just for this one render. It is switched off again before the result is tested, so a
  // failed capture does not leave it on.
  camera->SetEnabled(true);
  std::unique_ptr<engine::Texture> picture =
      engine::Capture::RenderCamera(*camera, photoWidth(), photoHeight(), engine::TextureFormat::RGB24);
  camera->SetEnabled(false);
  if (!picture) {
    engine::Log::Error("EndLevel: the render backend cannot read the photo back; no photo taken");
    return;
  }
  picture->SetName("EndLevelPhoto");
  std::unique_ptr<engine::Sprite> sprite = engine::Sprite::Create(picture.get(), {}, {0, 0});
  // The frame's own colour stands for the photo until there is one; the photo shows untinted.
  if (engine::Image* frame = _screenshot.get()) {
    frame->SetSprite(sprite.get());
    frame->SetColor(engine::Color::white());
  }
  // These moves destroy the previous sprite and texture, so they come after the frame has switched
  // to the new sprite. The component owns both objects; the frame and the feed are handed plain
  // pointers.
  _photoSprite = std::move(sprite);
  _photo = std::move(picture);
  // The new post, not shown until the feed's fly-out.
  if (Instagram* feed = _instagram.get()) feed->AddNewPicture(_photoSprite.get(), _likeCount, false);
}
