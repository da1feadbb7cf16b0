/*
 * Plays the end of a level as a state machine held in act_. Play first lets the session lift a
 * resting finger or sit out an ad, then hands over to PlayPose, PlaySuccess or PlayContinue. Tap
 * stamps the time and restarts the frame count, and the later waits are measured from these.
 * RecordPose and PlaySuccess fill the shared report, while Mark and Where tell how far the end has
 * come.
 */
#include "game/bot/LevelEndPlayer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/bot/BotSession.h"
#include "game/bot/StuckWatch.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/screens/CustomSuccessView.h"
#include "game/screens/EndLevel.h"
#include "game/screens/EndScreenshot.h"
#include "game/screens/EndScreenshotPose.h"
#include "game/state/GameManager.h"
#include "game/state/GlobalStateManager.h"

namespace {

int EndCoins() {
  GameManager* game = GameManager::Instance();
  return game ? game->Currency() : 0;
}

// A pose without an item counts as unlocked. When this returns true the item is therefore present,
// and PlayPose reads its price without another null test.
bool PoseLocked(const EndScreenshotPose& cell) {
  const ItemObject* item = cell.pose().item.get();
  return item && !InventoryManager::ItemIsUnlocked(item);
}

bool Succeeded() {
  GlobalStateManager* states = GlobalStateManager::Instance();
  return states && states->CurrentGameState == GlobalStateManager::GameState::SUCCESS;
}

bool BadgeShown(const engine::Ref<engine::GameObject>& badge) { return badge && badge->activeInHierarchy(); }

// The shown, usable button of that name (the one active object of the name), or null.
engine::GameObject* UsableNamed(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object && BotSession::UsableButton(object) ? object : nullptr;
}

}  // namespace

// Clears the tried flags as well, so after a reset a video is attempted again.
void LevelEndPlayer::Reset() {
  act_ = Act::Pose;
  tapped_ = nullptr;
  paid_ = "free";
  videoTried_ = false;
  successVideoTried_ = false;
  since_ = 0;
  adSeenAt_ = 0;
  frames_ = 0;
  taps_ = 0;
  shownFrames_ = 0;
}

void LevelEndPlayer::Tap(const engine::GameObject* object) {
  std::optional<engine::Vector2> at = object ? BotSession::UsableButton(object) : std::nullopt;
  // When the button is not usable nothing changes, not even since_ or taps_, so the caller's waits
  // still run from the last real tap.
  if (!at) return;
  s_.finger.Down(*at);
  frames_ = 0;
  since_ = BotSession::Now();
  // Forgets an earlier ad, so that the video waits count only one seen after this tap.
  adSeenAt_ = 0;
  ++taps_;
}

void LevelEndPlayer::Play() {
  // Counted before the wait below, so frames spent with the finger down or under an ad are
  // included.
  ++frames_;
  if (s_.Waiting(kTapFrames, adSeenAt_)) return;
  CustomSuccessView* view = engine::FindObjectOfType<CustomSuccessView>();
  switch (act_) {
    case Act::Pose:
    case Act::PoseTapped:
    case Act::PoseVideo:
    case Act::Shutter:
      // Checked in each of the pose acts, not only after the shutter, so the bot moves on however
      // the level came to end. Resetting frames_ gives the new screen its own settling time.
      if (view && Succeeded()) {
        act_ = Act::Success;
        frames_ = 0;
        return;
      }
      PlayPose();
      return;
    case Act::Success:
    case Act::SuccessVideo:
      if (view) PlaySuccess(*view);
      return;
    case Act::Continue: PlayContinue(); return;
    case Act::Done: return;
  }
}

void LevelEndPlayer::PlayPose() {
  EndScreenshot* panel = engine::FindObjectOfType<EndScreenshot>();
  // Lets the panel stand for a few frames after the last tap before it is read.
  if (!panel || frames_ < kSettleFrames) return;
  const double now = BotSession::Now();
  switch (act_) {
    case Act::Pose: {
      const int coins = EndCoins();
      EndScreenshotPose* buy = nullptr;
      EndScreenshotPose* video = nullptr;
      EndScreenshotPose* free = nullptr;
      for (EndScreenshotPose* cell : panel->Cells()) {
        if (!cell->hasPose() || !BotSession::UsableButton(cell->gameObject())) continue;
        const ItemObject* item = cell->pose().item.get();
        if (PoseLocked(*cell)) {
          // Keeps the cheapest locked pose the coins can pay for: with 140 coins and prices 150,
          // 120 and 100 it ends on 100. A cell that does not become the purchase can still serve
          // as the video choice if its video badge shows.
          if (BadgeShown(cell->_buyButton) && item->price <= coins && (!buy || item->price < buy->pose().item->price))
            buy = cell;
          else if (BadgeShown(cell->_buyRVButton) && !video)
            video = cell;
        } else if (!free) {
          free = cell;
        }
      }
      // A purchase comes first, then a video unless one was already tried, then the first free
      // pose. With none of them the level is ended without a pose.
      EndScreenshotPose* pick = buy ? buy : (!videoTried_ && video) ? video : free;
      if (!pick) {
        act_ = Act::Shutter;
        return;
      }
      tapped_ = pick;
      // Remembered before the tap, because once the pose is unlocked the cell no longer shows how
      // it was obtained.
      paid_ = pick == buy ? "coins" : pick == video ? "video" : "free";
      Tap(pick->gameObject());
      act_ = pick == video ? Act::PoseVideo : Act::PoseTapped;
      return;
    }
    case Act::PoseTapped: {
      EndScreenshotPose* cell = tapped_.get();
      // Both conditions are needed: a bought pose must be unlocked and also be the selected one
      // before it is recorded as taken.
      if (cell && !PoseLocked(*cell) && EndScreenshotPose::selectedPose() == cell) {
        RecordPose(*cell, paid_);
        act_ = Act::Shutter;
      } else if (now - since_ >= kTapAgain) {
        act_ = Act::Pose;  // read the panel again
      }
      return;
    }
    case Act::PoseVideo: {
      EndScreenshotPose* cell = tapped_.get();
      if (cell && !PoseLocked(*cell)) {
        RecordPose(*cell, "video");
        act_ = Act::Shutter;
        return;
      }
      // Gives up only after kVideoStart has passed since the tap and kVideoGone since the tap or
      // the last sight of an ad, whichever is later. With a tap at 10 and an ad last seen at 40,
      // the second wait runs from 40; without an ad both run from 10.
      if (now - since_ < kVideoStart || now - std::max(since_, adSeenAt_) < kVideoGone) return;
      videoTried_ = true;  // skipped, failed or never shown
      act_ = Act::Pose;
      return;
    }
    case Act::Shutter:
      // After the pose tap (the pose is struck meanwhile), and again if the level did not end.
      if (taps_ > 0 && now - since_ < kTapAgain) return;
      // The act stays Shutter after the tap; Play leaves it once the success view exists and the
      // game state is SUCCESS.
      if (engine::GameObject* shutter = UsableNamed("Shutter")) Tap(shutter);
      return;
    default: return;
  }
}

// Both callers move on to Shutter right after this call, and that act does not lead back to the
// poses, so a price is added to coinsSpent once per level end. A pose without an item is recorded
// under its own name at price 0.
void LevelEndPlayer::RecordPose(const EndScreenshotPose& cell, const char* paid) {
  const ItemObject* item = cell.pose().item.get();
  AutoplayChoice& pose = s_.report.pose;
  pose = {"Pose", item ? item->label : cell.pose().name, paid, item ? item->price : 0};
  if (pose.paid == "coins") s_.report.coinsSpent += pose.price;
}

void LevelEndPlayer::PlaySuccess(CustomSuccessView& view) {
  // Looked at before the waits, so a payment is noticed at once whether it followed the video or
  // the refusal. The figures are copied while the view is still there to be read.
  if (view.paid()) {
    s_.report.reward = view.reward();
    s_.report.state = "SUCCESS";
    if (::EndLevel* photo = view.endLevel()) s_.report.likes = photo->likeCount();
    act_ = Act::Continue;
    frames_ = 0;
    return;
  }
  if (frames_ < kSettleFrames) return;
  const double now = BotSession::Now();
  if (act_ == Act::SuccessVideo) {
    // The same double wait as for a pose video: time for the ad to start, then time since it was
    // last seen.
    if (now - since_ < kVideoStart || now - std::max(since_, adSeenAt_) < kVideoGone) return;
    successVideoTried_ = true;  // did not pay: no thanks
    act_ = Act::Success;
  }
  const char* videoButton = view.usesWheel() ? "WheelClaimButton" : "X3Button";
  const char* noThanks = view.usesWheel() ? "WheelNoThanks" : "NoThanks";
  if (!successVideoTried_) {
    // Tapped once it has stood shown for a moment, as a player would (its fade may still be
    // ending under a catcher of early taps).
    engine::GameObject* button = UsableNamed(videoButton);
    // The frames must be consecutive: a button that drops out for one frame starts again from
    // zero.
    shownFrames_ = button ? shownFrames_ + 1 : 0;
    if (button && shownFrames_ >= kLookFrames) {
      Tap(button);
      act_ = Act::SuccessVideo;
    }
    // While the video button can be used the refusal is left alone; if it cannot, the code falls
    // through to the refusal without having tried the video.
    if (button) return;
  }
  // since_ may still hold the tap on the shutter or the video button, so the refusal keeps its
  // distance from those too.
  if (now - since_ < kTapAgain) return;
  if (engine::GameObject* button = UsableNamed(noThanks)) Tap(button);
}

void LevelEndPlayer::PlayContinue() {
  if (frames_ < kSettleFrames || BotSession::Now() - since_ < kTapAgain) return;
  // The first usable name in this order is tapped and the call ends. The act stays Continue, so a
  // panel that opens afterwards is answered by a later call.
  for (const char* name : {"UnlockContinueButton", "UnlockNoThanks", "BonusNoThanks"}) {
    if (engine::GameObject* button = UsableNamed(name)) {
      Tap(button);
      return;
    }
  }
}

// Mixes in the tap count beside the act, so a repeated tap within one act also feeds a new value
// into the mark.
std::uint64_t LevelEndPlayer::Mark(std::uint64_t mark) const {
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(act_));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(taps_));
  // Packs the two flags into one number: a tried pose video adds 2 and a tried success video adds
  // 1, so both give 3.
  return StuckWatch::Mix(mark, static_cast<std::uint64_t>(videoTried_) * 2 + successVideoTried_);
}

std::string LevelEndPlayer::Where() const {
  switch (act_) {
    case Act::Pose:
    case Act::PoseTapped:
    case Act::PoseVideo: return "on the pose panel (no pose taken)";
    case Act::Shutter: return "on the pose panel (the shutter did not end the level)";
    case Act::Success:
    case Act::SuccessVideo: return "on the success screen (the reward is not paid)";
    case Act::Continue: return "after the success screen (the next level's menu is not shown)";
    case Act::Done: return "at the next level's menu";
  }
  return "";
}
