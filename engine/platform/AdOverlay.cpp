// The window's ad overlay (engine/platform/internal/AdOverlay.h).
#include "engine/platform/internal/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/internal/PlatformOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::platform_internal {

namespace {
const Color kBackdrop{0.07f, 0.07f, 0.09f, 0.97f};
const Color kAccent{0.86f, 0.31f, 0.52f, 1.0f};
const Color kQuiet{0.35f, 0.35f, 0.4f, 1.0f};
}  // namespace

// Builds the widgets a single time, on the first Open. The button handlers just raise flags, so a
// tap neither hides the panel nor decides the ad's outcome by itself.
void AdOverlay::Build() {
  PlatformOverlay& overlay = Overlay();
  GameObject* panel = overlay.AddPanel("AdOverlay", kBackdrop);
  Transform* t = panel->transform();
  // The backdrop is the ad's body: tapping it is a click on the ad.
  auto* body = panel->AddComponent<Button>();
  body->SetTransition(Transition::None);
  onBody_ = body->onClick.Subscribe([this] { bodyClicked_ = true; });
  kind_.Reset(PlatformOverlay::AddText(t, "Kind", {0, 520}, {1000, 90}, 54, Color::white()));
  placement_.Reset(PlatformOverlay::AddText(t, "Placement", {0, 380}, {1000, 120}, 72, Color::white()));
  countdown_.Reset(PlatformOverlay::AddText(t, "Countdown", {0, 0}, {1000, 260}, 120, Color::white()));
  close_.Reset(PlatformOverlay::AddButton(t, "Close", {0, -520}, {420, 150}, "Close", kAccent));
  skip_.Reset(PlatformOverlay::AddButton(t, "Skip", {0, -720}, {520, 130}, "Skip (no reward)", kQuiet));
  onClose_ = close_->onClick.Subscribe([this] { closePressed_ = true; });
  onSkip_ = skip_->onClick.Subscribe([this] { skipPressed_ = true; });
  // Set last, because Open takes a non-null panel_ to mean that every widget above exists.
  panel_.Reset(panel);
}

void AdOverlay::Open(const AdInfo& info) {
  if (!panel_) Build();
  format_ = info.format;
  const bool rewarded = info.format == AdFormat::RewardedVideo;
  kind_->SetText(rewarded ? "Rewarded video" : "Advertisement");
  placement_->SetText(info.placement.empty() ? "interstitial" : info.placement);
  // The widgets are reused between ads, so a press left over from the previous ad must not count
  // for this one.
  closePressed_ = skipPressed_ = bodyClicked_ = false;
  Overlay().SetShown(panel_.get(), true);
}

void AdOverlay::Update(float secondsLeft, bool watched, bool paid) {
  if (!isOpen()) return;
  const bool rewarded = format_ == AdFormat::RewardedVideo;
  // Rounds up, so 4.2 seconds left shows 5 and 0 appears once the time has run out; a negative
  // remainder is clamped to 0 first.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
  if (!watched) countdown_->SetText((rewarded ? "Reward in " : "Close in ") + std::to_string(seconds));
  else countdown_->SetText(paid ? "Reward earned" : "");
  // Close and Skip are never active together: Close appears once the ad is watched, and Skip is
  // offered before that for a rewarded video alone. An unwatched interstitial shows neither.
  close_->gameObject()->SetActive(watched);
  skip_->gameObject()->SetActive(rewarded && !watched);
}

void AdOverlay::Close() {
  if (panel_) Overlay().SetShown(panel_.get(), false);
}

// The panel survives Close, so its active state has to be checked as well as its existence.
bool AdOverlay::isOpen() const { return panel_ && panel_->activeSelf(); }

}  // namespace engine::platform_internal
