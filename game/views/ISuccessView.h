#pragma once
// Marks the success screen (shown in SUCCESS): the UI manager finds it by this.

namespace BaseTemplate::UI {

class ISuccessView {
 public:
  virtual ~ISuccessView() = default;
};

}  // namespace BaseTemplate::UI
