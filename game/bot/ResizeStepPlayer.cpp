/*
 * Plays one resize hold as a small state machine: Settle waits for the session and presses, Hold
 * watches the player's gauge and lifts the finger, and Result waits for the game to accept the
 * garment. Both fills are kept on a 0..1 scale, and the rating comes from the distance between
 * them at release.
 */
#include "game/bot/ResizeStepPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/bot/BotSession.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/leveling/LevelTuning.h"

using engine::Vector2;
using Act = BotSession::Act;

// Press and hold while the gauge fills; let go on the frame nearest to the target fill.
void ResizeStepPlayer::Play() {
  Character& c = *s_.character;
  const Player* p = s_.player.get();
  if (!p) return;
  switch (s_.act) {
    case Act::Settle: {
      if (!s_.Settled()) return;
      CharacterClothResize* cloth = s_.CurrentCloth<CharacterClothResize>();
      if (!cloth) return;
      // Holds are counted per garment before the press, so kMaxAttempts presses go through and the
      // next one stops the run.
      if (++s_.attempts[cloth] > BotSession::kMaxAttempts) {
        s_.Stop("Resize: garment " + std::to_string(c.actionIndex() + 1) + " not sized after " +
                std::to_string(BotSession::kMaxAttempts) + " holds");
        return;
      }
      s_.clothIndex = c.actionIndex();
      // The cloth's target is on a 0..200 scale, the gauge on 0..1: a target of 100 becomes 0.5.
      resizeFill_ = std::clamp(cloth->target() / 200.0f, 0.0f, 1.0f);
      const Vector2 size = BotSession::ScreenSize();
      s_.finger.Down(Vector2(size.x * 0.5f, size.y * 0.45f));
      s_.act = Act::Hold;
      s_.actFrames = 0;
      return;
    }
    case Act::Hold: {
      ++s_.actFrames;
      if (!p->resizing()) {
        // Full gauge validates by itself; a press the game did not take gets another try.
        if (c.isWaiting() || s_.actFrames >= 3) {
          releasedFill_ = p->resizePercent();
          s_.finger.Up();
          s_.act = Act::Result;
          s_.actSince = BotSession::Now();
        }
        return;
      }
      const float fill = p->resizePercent();
      const float step = p->modificationSpeed() * BotSession::FrameTime();
      // Looking half a frame's growth ahead picks the nearer frame. With target 0.50 and step
      // 0.04, a fill of 0.47 waits (0.49), since the next frame lands on 0.51; a fill of 0.49 lets
      // go.
      if (fill + step * 0.5f >= resizeFill_) {
        releasedFill_ = fill;
        s_.finger.Up();
        s_.act = Act::Result;
        s_.actSince = BotSession::Now();
      }
      return;
    }
    case Act::Result:
      if (c.isWaiting()) {
        const std::string shown = s_.StatusText();
        // The level's window, as the game rates it.
        const bool perfect = std::fabs(releasedFill_ - resizeFill_) <= LevelTuning::Current().resizePerfectWindow;
        const bool matches = perfect ? shown == "Perfect" : shown == "Too Far";
        s_.AddRating(matches ? shown : (perfect ? "Perfect" : "Too Far"));
        s_.BeginSettle();
      } else if (BotSession::Now() - s_.actSince >= BotSession::kResultSeconds) {
        // No rating is recorded here; the garment gets another hold, counted as a further attempt.
        s_.BeginSettle();
      }
      return;
    default: return;
  }
}
