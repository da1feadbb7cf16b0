#pragma once
// The animations the configurable success and failure screens share: group fades kept in a list
// (for their skip catcher), the count-up of number labels, and the best-score stamp.
#include <initializer_list>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

class CoinsTranslateAnim;

namespace BaseTemplate::UI::EndScreen {

inline constexpr float kCountStep = 0.05f;  // seconds between two values of a count

// A show starts again: the fades of the last one stop where they are, the list is emptied and every
// group is transparent (null groups are skipped).
void RestartShow(std::vector<engine::Tween>& tweens, std::initializer_list<engine::CanvasGroup*> groups);
// Every tween of the list jumps to its end; the completions may start more.
void CompleteAll(const std::vector<engine::Tween>& tweens);
// `group` fades to alpha 1 over `duration` after `delay`; the fade is added to `tweens`. Inactive
// (and not added) without a group.
engine::Tween FadeIn(std::vector<engine::Tween>& tweens, engine::CanvasGroup* group, float delay, float duration);
// Every kCountStep seconds while t < seconds, each label shows truncate(t / seconds × value); then
// each shows value.
engine::Routine CountLabels(std::vector<engine::Ref<engine::TextLabel>> labels, int value, float seconds);
// The text score: the best-score line ("BEST SCORE: " + the stored "Highscore") and the stamp hidden,
// after `delay` the labels count up to `score` over `seconds`, 0.3 s later the stamp when the score
// is the high score.
engine::Routine CountScore(std::vector<engine::Ref<engine::TextLabel>> labels, engine::Ref<engine::TextLabel> best,
                           engine::Ref<engine::GameObject> stamp, engine::Vector3 stampScale, int score, float delay,
                           float seconds);
// The reward count: after `delay` the label counts up to the game manager's Reward over `seconds`,
// the coins burst, and kCreditDelay later the reward is credited in one write to what the player
// has then (coins earned meanwhile stay; the coin counters show the rise).
inline constexpr float kCreditDelay = 0.5f;
engine::Routine CountAndCreditReward(engine::Ref<engine::TextLabel> label, engine::Ref<CoinsTranslateAnim> burst,
                                     float delay, float seconds);
// The best-score stamp: shown at 1.3 × `base`, down to 0.95 × over 0.4 s, to 1 × over 0.5 s, then
// pulsing forever (0.95 × over 0.7 s and back).
void StampBestScore(engine::GameObject* stamp, engine::Vector3 base);

}  // namespace BaseTemplate::UI::EndScreen
