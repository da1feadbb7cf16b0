/*
 * Copies the mediation's rewarded-video availability into three designer-bound references on each
 * frame, reading it once so that both faces and the button agree within the frame; a reference
 * left empty is skipped.
 */
#include "game/services/RVButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AdMediation.h"
#include "engine/ui/Button.h"

ATELIER_REFLECT(RVButton) {
  b.Field("videoButton", &RVButton::videoButton)
      .Field("loadingButton", &RVButton::loadingButton)
      .Field("rvButton", &RVButton::rvButton);
}

void RVButton::Update() {
  const bool available = engine::AdMediation::IsRewardedVideoAvailable();
  if (engine::GameObject* video = videoButton.get()) video->SetActive(available);
  if (engine::GameObject* loading = loadingButton.get()) loading->SetActive(!available);
  if (engine::Button* button = rvButton.get()) button->SetInteractable(available);
}
