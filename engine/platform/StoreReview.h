#pragma once
// The store's in-app review flow, local implementation. Asking for review information and
// launching a review with it are operations that finish in a later frame (at the start of a frame,
// on the main thread): done, and either succeeded or failed with an error name. Review information
// serves one launch.
//
// In the window the launch shows a small modal over the game ("Enjoying Atelier?", "Rate it" and
// "Not now"); the launch finishes when the player answers, successfully either way, as a store's
// flow never says whether a review was written. Without the modal (headless, tests) a launch
// finishes the next frame. Every request, launch and answer is recorded in the analytics record
// (service "review"):
//   {"service":"review","event":"request"}
//   {"service":"review","event":"request_done"}  |  {"service":"review","event":"request_failed","error":NAME}
//   {"service":"review","event":"launch"}
//   {"service":"review","event":"launch_done"} (in the window with "choice":"rate"|"not_now")
//   {"service":"review","event":"launch_failed","error":NAME}
// Error names: "InvalidReviewInfo" (information not given by a request, or already used),
// "ReviewInProgress" (a launch while the modal shows), or what a test asks for.
#include <memory>
#include <string>

namespace engine {

struct ReviewInfo {
  int id = 0;  // 0: none
};

struct ReviewOperation {
  bool isDone = false;
  std::string error;  // empty when it succeeded
  ReviewInfo info;    // a request's result
  bool succeeded() const { return isDone && error.empty(); }
};

class StoreReview {
 public:
  static std::shared_ptr<const ReviewOperation> RequestReviewInfo();
  static std::shared_ptr<const ReviewOperation> LaunchReview(const ReviewInfo& info);

  // The local implementation: launches show the modal (the window) or finish by themselves.
  static void SetModalEnabled(bool enabled);
  // The modal is on screen.
  static bool ModalShown();
  // Test hooks: the next request or launch fails with this error name.
  static void FailNextRequest(const std::string& errorName);
  static void FailNextLaunch(const std::string& errorName);
};

}  // namespace engine
