#pragma once
// Marks the view of the failure screen. The UI manager has no slot for it: the failure screen
// brings itself on screen.

namespace BaseTemplate::UI {

class IFailureView {
 public:
  virtual ~IFailureView() = default;
};

}  // namespace BaseTemplate::UI
