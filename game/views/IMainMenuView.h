#pragma once
// Marks the main menu (shown in MAIN_MENU): the UI manager finds it by this.

namespace BaseTemplate::UI {

class IMainMenuView {
 public:
  virtual ~IMainMenuView() = default;
};

}  // namespace BaseTemplate::UI
