#pragma once
// The ad as the player sees it in the window: a full-screen panel of the platform's canvas with
// the kind of ad, its placement, a countdown, a skip control (rewarded videos, until watched) and
// a close control once the countdown is over. The mediation drives it each frame and reads what
// the player pressed; pressing only notes the wish, the mediation acts on it in its own frame step.
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdMediation.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace engine::platform_internal {

class AdOverlay {
 public:
  void Open(const AdInfo& info);
  // The countdown's seconds left; once watched, the close control (and for a paid video "Reward
  // earned") instead of the countdown and the skip control.
  void Update(float secondsLeft, bool watched, bool paid);
  void Close();
  bool isOpen() const;

  // What the player pressed since the last call (each read once).
  bool TakeClose() { return std::exchange(closePressed_, false); }
  bool TakeSkip() { return std::exchange(skipPressed_, false); }
  bool TakeClick() { return std::exchange(bodyClicked_, false); }

 private:
  void Build();
  Ref<GameObject> panel_;
  Ref<Text> kind_, placement_, countdown_;
  Ref<Button> close_, skip_;
  Subscription onClose_, onSkip_, onBody_;
  AdFormat format_ = AdFormat::Interstitial;
  bool closePressed_ = false, skipPressed_ = false, bodyClicked_ = false;
};

}  // namespace engine::platform_internal
