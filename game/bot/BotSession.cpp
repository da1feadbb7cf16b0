/*
 * Holds the waits and checks that the bot's conductor and step players share. BeginSettle starts a
 * wait that Settled, asked once per frame, ends when the game takes input and the camera rests.
 * UsableButton gives the point where a tap may land, and Stop or Reach ends the run with the
 * finger lifted.
 */
#include "game/bot/BotSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/Player.h"
#include "game/state/CustomGameManager.h"

using engine::Vector2;
using engine::Vector3;

double BotSession::Now() { return engine::Engine::Current().time().time; }
float BotSession::FrameTime() { return engine::Engine::Current().time().deltaTime; }
Vector2 BotSession::ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

std::optional<Vector2> BotSession::UsableButton(const engine::GameObject* object) {
  if (!object) return std::nullopt;
  const engine::Button* button = object->GetComponent<engine::Button>();
  if (!button || !button->isActiveAndEnabled()) return std::nullopt;
  const engine::CanvasGroup::State group = engine::CanvasGroup::Evaluate(button->gameObject());
  // Compared with 0.99 rather than 1, since a float fade can end a hair short of full.
  if (!group.interactable || !group.blocksRaycasts || group.alpha < 0.99f) return std::nullopt;
  auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
  if (!rect) return std::nullopt;
  // Nothing lies over it there (a catcher of early taps, another panel).
  const Vector2 centre = rect->screenRect().center();
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(centre);
  // The front hit may be the button's own label or icon, so a descendant of the button is
  // accepted.
  if (hits.empty() || !hits.front().gameObject || !hits.front().gameObject->transform()->IsChildOf(rect)) return std::nullopt;
  return centre;
}

bool BotSession::Waiting(int tapFrames, double& adSeenAt) {
  if (finger.down()) {
    // Still returns true after the lift, so a caller cannot queue the next tap in the frame of the
    // release.
    if (finger.framesDown() >= tapFrames) finger.Up();
    return true;
  }
  if (engine::AdMediation::Showing()) {
    // Renewed on each call while the ad shows, so it ends up holding the time the ad was last
    // seen.
    adSeenAt = Now();
    return true;
  }
  return false;
}

bool BotSession::Ready() const {
  const Character* c = character.get();
  const Player* p = player.get();
  return CustomGameManager::isGameOn && c && p && !p->moving() && c->isAvailable() && c->currentGameplay() &&
         c->gameplayIndex() >= 0;
}

void BotSession::BeginSettle() {
  act = Act::Settle;
  stillFrames_ = 0;
  stillCamera_ = nullptr;
  settleSince_ = Now();
}

bool BotSession::Settled() {
  if (!Ready()) {
    // An interruption restarts the frame count and the timeout alike, so the timeout measures only
    // time in which the game takes input.
    stillFrames_ = 0;
    settleSince_ = Now();
    return false;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const Vector3 position = camera->transform()->position();
  const engine::Quaternion rotation = camera->transform()->rotation();
  // A different camera or a changed pose restarts the count. The first call after BeginSettle only
  // stores the pose, so 8 still frames take nine calls.
  if (stillCamera_.get() == camera && position == lastCameraPosition_ && rotation == lastCameraRotation_) ++stillFrames_;
  else stillFrames_ = 0;
  stillCamera_ = camera;
  lastCameraPosition_ = position;
  lastCameraRotation_ = rotation;
  return stillFrames_ >= kStillFrames || Now() - settleSince_ >= kSettleTimeout;
}

void BotSession::AddRating(const std::string& rating) {
  // A rating that arrives before the first step has no place to go and is dropped.
  if (!report.steps.empty()) report.steps.back().ratings.push_back(rating);
}

std::string BotSession::StatusText() const {
  const Character* c = character.get();
  const ModificationStatus* status = c ? c->_status.get() : nullptr;
  if (!status) status = engine::FindObjectOfType<ModificationStatus>(true);
  return status ? status->text() : std::string();
}

void BotSession::Stop(const std::string& reason) {
  finger.Up();
  // stopped() tests this text for emptiness, so an empty reason must become a word or the run
  // would go on.
  report.stuck = reason.empty() ? "stopped" : reason;
}

void BotSession::Reach() {
  finger.Up();
  reached_ = true;
}
