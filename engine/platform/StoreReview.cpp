// The local store-review flow and its modal (engine/platform/StoreReview.h).
#include "engine/platform/StoreReview.h"

#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/platform/internal/AnalyticsRecord.h"
#include "engine/platform/internal/PlatformOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using platform_internal::PlatformOverlay;

// An empty error or choice is left out of the line instead of being written as an empty string.
void Record(const char* event, const std::string& error = {}, const std::string& choice = {}) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["service"] = "review";
  line["event"] = event;
  if (!error.empty()) line["error"] = error;
  if (!choice.empty()) line["choice"] = choice;
  platform_internal::RecordAnalyticsLine("review", event, line);
}

// "Enjoying Atelier?" with its two answers, built on first use.
class ReviewModal {
 public:
  void Show() {
    if (!panel_) Build();
    // Drops any answer left from an earlier showing, so it cannot settle the new launch.
    choice_.clear();
    platform_internal::Overlay().SetShown(panel_.get(), true);
  }
  void Hide() {
    if (panel_) platform_internal::Overlay().SetShown(panel_.get(), false);
  }
  bool shown() const { return panel_ && panel_->activeSelf(); }
  // "rate" or "not_now" once pressed, read once.
  std::string TakeChoice() { return std::exchange(choice_, {}); }

 private:
  void Build() {
    GameObject* panel = platform_internal::Overlay().AddPanel("ReviewModal", Color(0, 0, 0, 0.55f));
    Image* box = PlatformOverlay::AddImage(panel->transform(), "Box", {0, 0}, {860, 520}, Color::white());
    Transform* t = box->transform();
    PlatformOverlay::AddText(t, "Title", {0, 130}, {800, 120}, 64, Color(0.2f, 0.2f, 0.24f, 1))->SetText("Enjoying Atelier?");
    Button* rate = PlatformOverlay::AddButton(t, "Rate", {-190, -120}, {340, 140}, "Rate it", Color(0.86f, 0.31f, 0.52f, 1));
    Button* later = PlatformOverlay::AddButton(t, "NotNow", {190, -120}, {340, 140}, "Not now", Color(0.55f, 0.55f, 0.6f, 1));
    // A press only notes the answer; the module's next Input phase takes it, hides the panel and
    // finishes the launch. The handlers capture this, so the modal must stay at one address while
    // subscribed.
    onRate_ = rate->onClick.Subscribe([this] { choice_ = "rate"; });
    onLater_ = later->onClick.Subscribe([this] { choice_ = "not_now"; });
    panel_.Reset(panel);
  }
  Ref<GameObject> panel_;
  Subscription onRate_, onLater_;
  std::string choice_;
};

class ReviewModule : public EngineModule {
 public:
  // One request or launch waiting for a later frame. A non-empty error has already decided that it
  // will fail.
  struct Pending {
    std::shared_ptr<ReviewOperation> op;
    bool launch = false;
    int afterFrame = 0;
    std::string error;
  };

  bool modalEnabled = false;
  std::string failNextRequest, failNextLaunch;
  int nextInfo = 1;
  std::set<int> issued;  // information given by a request and not launched yet
  std::vector<Pending> pending;
  std::shared_ptr<ReviewOperation> modalLaunch;  // the launch the modal answers
  ReviewModal modal;

  int Frame() const { return Engine::Current().time().frameCount; }

  // Settles the open modal first and then the operations that have come due, so a launch due in
  // the same frame as an answer finds the modal free.
  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::Input) return;
    if (modalLaunch) {
      std::string choice = modal.TakeChoice();
      if (!choice.empty()) {
        modal.Hide();
        // The exchange clears modalLaunch, and the pointer it returns keeps the operation alive
        // until Finish is done.
        Finish(*std::exchange(modalLaunch, nullptr), true, {}, choice);
      }
    }
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
      // Strictly earlier: an operation started in frame 10 is still pending throughout frame 10
      // and completes in the Input phase of frame 11, so callers always get it back unfinished.
      if (it->afterFrame < Frame()) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    for (Pending& p : due) {
      // With the modal enabled, a valid launch stays unfinished until a button is pressed:
      // continue skips Finish. With it disabled, the launch completes below with no choice.
      if (p.launch && p.error.empty() && modalEnabled) {
        if (!modalLaunch) {
          modalLaunch = p.op;
          modal.Show();
          continue;
        }
        // Only one launch can hold the modal. This one fails, and its information is already
        // spent, because LaunchReview removed the id from issued.
        p.error = "ReviewInProgress";
      }
      // Ids are given out on completion and only for successful requests, so a failed one leaves
      // its info as it was and adds nothing to issued.
      if (!p.launch && p.error.empty()) {
        p.op->info.id = nextInfo++;
        issued.insert(p.op->info.id);
      }
      Finish(*p.op, p.launch, p.error, {});
    }
  }

  // Operations still waiting are dropped without being finished; a caller that holds one sees
  // isDone stay false.
  void OnShutdown() override {
    pending.clear();
    modalLaunch.reset();
  }

 private:
  // An empty error means success. It also picks the event name, for example launch_done or
  // launch_failed.
  static void Finish(ReviewOperation& op, bool launch, const std::string& error, const std::string& choice) {
    op.error = error;
    op.isDone = true;
    if (!error.empty()) Record(launch ? "launch_failed" : "request_failed", error);
    else Record(launch ? "launch_done" : "request_done", {}, choice);
  }
};

ReviewModule& ReviewState() { return Engine::Current().Module<ReviewModule>(); }

}  // namespace

// The caller gets a read-only view of the same operation that the module fills in later, so it can
// poll isDone. A failure set by FailNextRequest is used up by this call.
std::shared_ptr<const ReviewOperation> StoreReview::RequestReviewInfo() {
  ReviewModule& m = ReviewState();
  Record("request");
  auto op = std::make_shared<ReviewOperation>();
  m.pending.push_back({op, false, m.Frame(), std::exchange(m.failNextRequest, {})});
  return op;
}

std::shared_ptr<const ReviewOperation> StoreReview::LaunchReview(const ReviewInfo& info) {
  ReviewModule& m = ReviewState();
  Record("launch");
  auto op = std::make_shared<ReviewOperation>();
  std::string error = std::exchange(m.failNextLaunch, {});
  // erase returns 0 for an id that was never issued or was already launched, so each id works
  // once. After a failure set by FailNextLaunch the erase is skipped, and the same information can
  // be launched again.
  if (error.empty() && !m.issued.erase(info.id)) error = "InvalidReviewInfo";
  m.pending.push_back({op, true, m.Frame(), error});
  return op;
}

// Read when a launch comes due, not when it is requested, so a change in between still applies.
void StoreReview::SetModalEnabled(bool enabled) { ReviewState().modalEnabled = enabled; }
bool StoreReview::ModalShown() { return ReviewState().modal.shown(); }
void StoreReview::FailNextRequest(const std::string& errorName) { ReviewState().failNextRequest = errorName; }
void StoreReview::FailNextLaunch(const std::string& errorName) { ReviewState().failNextLaunch = errorName; }

}  // namespace engine
