#pragma once
// Marks the in-level view (shown in GAME): the UI manager finds it by this.

namespace BaseTemplate::UI {

class IGameView {
 public:
  virtual ~IGameView() = default;
};

}  // namespace BaseTemplate::UI
