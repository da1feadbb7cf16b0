#pragma once
// A meta popup: shown at full alpha, faded out over 1 / hideSpeed seconds when closed, then
// switched off. Popups queue in the PopupManager, which shows one at a time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PersistentCall.h"

namespace engine {
class CanvasGroup;
}

namespace Quillon::Meta {

class UiPopup : public engine::Component {
  ATELIER_OBJECT(UiPopup, engine::Component)
 public:
  void Update() override;

  virtual void Show();
  virtual void Close();
  void AddPopup();
  // Closing (fading out) or closed: its buttons must not act any more.
  bool closing() const { return hide; }

  bool hide = false;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float hideSpeed = 10;
  engine::Event<UiPopup*> onShow;
  engine::Event<UiPopup*> onClose;
  std::vector<engine::PersistentCall> onShowCalls;
  std::vector<engine::PersistentCall> onCloseCalls;
};

class PopupManager : public engine::Component {
  ATELIER_OBJECT(PopupManager, engine::Component)
 public:
  static PopupManager* instance() { return s_instance.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AddPopupToQueue(UiPopup* popup);
  void ShowPopup(UiPopup* popup);
  void HideAll();

  std::vector<engine::Ref<UiPopup>> popupQueue;
  engine::Ref<UiPopup> currentPopup;
  std::vector<engine::Ref<UiPopup>> popups;

 private:
  void OnPopupClosed(UiPopup* popup);
  static inline engine::Ref<PopupManager> s_instance;
};

}  // namespace Quillon::Meta
