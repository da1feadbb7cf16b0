#pragma once
// LevelEndPlayer: the bot's end of a level, after the last step, played by finger on the screens
// the game shows. On the pose panel it taps one pose: the cheapest locked one its coins pay for;
// else, once, one showing its video badge (the video ends as the ads policy says; when it does not
// pay, the panel is read again without videos); else a free one. Then the shutter. On the success
// screen: the ×3 video (or the wheel's video button) once when it is offered, else no thanks; when
// a video did not pay, no thanks. Once the reward is paid, the second panel's continue (or no
// thanks), until the next level's menu shows. The report gets the pose, the reward and the likes.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/bot/StepPlayer.h"

namespace engine {
class GameObject;
}
class CustomSuccessView;
class EndScreenshotPose;

class LevelEndPlayer : public StepPlayer {
 public:
  using StepPlayer::StepPlayer;

  static constexpr int kTapFrames = 3;
  static constexpr int kSettleFrames = 10;    // frames a panel is left to set itself up before a tap
  static constexpr int kLookFrames = 60;      // frames a video offer is looked at before its tap
  static constexpr double kVideoStart = 0.5;  // seconds a video may take to start
  static constexpr double kVideoGone = 1.5;   // seconds without an ad before a video counts as not paid
  static constexpr double kTapAgain = 2.0;    // a tap that changed nothing is tried again

  enum class Act { Pose, PoseTapped, PoseVideo, Shutter, Success, SuccessVideo, Continue, Done };

  void Reset() override;
  void Play() override;
  std::uint64_t Mark(std::uint64_t mark) const override;
  std::string Where() const override;

  Act act() const { return act_; }
  // The reward is paid and the success screen has gone on: the next level's menu is what is left.
  bool paid() const { return act_ == Act::Continue || act_ == Act::Done; }

 private:
  void Tap(const engine::GameObject* object);
  void PlayPose();
  void PlaySuccess(CustomSuccessView& view);
  void PlayContinue();
  void RecordPose(const EndScreenshotPose& cell, const char* paid);

  Act act_ = Act::Pose;
  engine::Ref<EndScreenshotPose> tapped_;
  const char* paid_ = "free";
  bool videoTried_ = false;
  bool successVideoTried_ = false;
  double since_ = 0;
  double adSeenAt_ = 0;
  int frames_ = 0;
  int taps_ = 0;
  int shownFrames_ = 0;  // frames the success screen's video button has been usable
};
