#pragma once
// A full-screen view of the level flow as the UI manager drives it: set up once, then shown and
// hidden, faded or at once.

namespace BaseTemplate::UI {

class IView {
 public:
  virtual ~IView() = default;
  virtual void Init() = 0;
  virtual void Show(bool isInstant) = 0;
  virtual void Hide(bool isInstant) = 0;
};

}  // namespace BaseTemplate::UI
