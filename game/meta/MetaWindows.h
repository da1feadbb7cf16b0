#pragma once
// The meta's windows and their switcher. Exactly one window is shown at a time: the empty window
// at start, the loading window during every room load, then the current-room, gallery or
// room-view window. The loading window finishes once its minimum time has passed and the room
// scene is there.
//
// Sections: [windows] [switcher] [loading] [current room] [gallery] [room view]
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/meta/MetaData.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
class RectTransform;
}  // namespace engine

namespace Quillon::Meta {

class MetaController;
class MetaLoader;
class MetaItemPlusWidget;
class MetaItemPopupWidget;
class MetaItemDecorationPopup;
class ItemMeta;
class RoomWidget;

// [windows]
class UiWindow : public engine::Component {
  ATELIER_OBJECT(UiWindow, engine::Component)
 public:
  virtual void Show() { gameObject()->SetActive(true); }
  virtual void Hide() { gameObject()->SetActive(false); }
};

class EmptyWindow : public UiWindow {
  ATELIER_OBJECT(EmptyWindow, UiWindow)
};

class WindowManager : public engine::Component {
  ATELIER_OBJECT(WindowManager, engine::Component)
 public:
  void Awake() override;
  // Shows every window of that kind, hides every other; returns the (first) shown one.
  template <class W>
  W* ShowWindow() {
    return static_cast<W*>(ShowWindow(W::StaticType()));
  }
  UiWindow* ShowWindow(const engine::TypeInfo& kind);

  std::vector<engine::Ref<UiWindow>> uiWindows;
  engine::Event<UiWindow*> onShow;
  engine::Event<UiWindow*> onHide;
};

// [switcher]
class MetaUIController : public engine::Component {
  ATELIER_OBJECT(MetaUIController, engine::Component)
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The loading window with its completion action; `ready` holds it until the room is there.
  void OpenLoading(std::function<void()> action, std::function<bool()> ready = nullptr);
  void OpenCurrentRoom();
  void OpenGallery();
  void OpenCompletedRoom();
  void GoBackToGame();
  UiWindow* currentWindow() const { return _currentWindow.get(); }

  engine::Ref<engine::GameObject> hoverUI;
  engine::Ref<WindowManager> metaWindowManager;

 private:
  engine::Ref<UiWindow> _currentWindow;
};

// [loading]
class LoadingWindow : public UiWindow {
  ATELIER_OBJECT(LoadingWindow, UiWindow)
 public:
  void Update() override;
  void Restart(std::function<void()> action, std::function<bool()> ready);
  bool timePassed() const { return _timePassed; }

  engine::Event<> FinishLoading;
  float MinTimeLoading = 1;

 private:
  std::function<void()> _action;
  std::function<bool()> _ready;
  bool _timePassed = false;
  float _time = 0;
};

// [current room]
class CurrentMetaWindow : public UiWindow {
  ATELIER_OBJECT(CurrentMetaWindow, UiWindow)
 public:
  void Awake() override;
  void OnDestroy() override;
  void Show() override;

  void Init();
  void ShowLockedItems();
  void LoadNextRoom();
  void OpenItemPopup(const ItemMetaData* item, ItemMeta* itemObject);
  void GoBackToGame();
  void OpenGallery();
  void ShowRoomCompleted();

  engine::Ref<engine::GameObject> roomCompleteFeedback;
  engine::Ref<engine::GameObject> backButton;
  int maxLockedItems = 8;
  engine::Ref<MetaItemPlusWidget> metaItemPlusWidgetPrefab;
  std::vector<engine::Ref<MetaItemPlusWidget>> _metaItemPlusWidgetsInstantiated;
  engine::Ref<MetaItemPopupWidget> metaItemPopupWidget;
  engine::Ref<MetaItemDecorationPopup> metaItemDecorationPopup;
  engine::Ref<engine::Image> progression;
  engine::Ref<engine::TextLabel> progressionText;
  engine::Ref<engine::TextLabel> titleLabel;

 private:
  void UpdateProgress();
  engine::Ref<MetaController> _metaController;
};

// [gallery]
class GalleryMetaWindow : public UiWindow {
  ATELIER_OBJECT(GalleryMetaWindow, UiWindow)
 public:
  static constexpr int kMaxRooms = 10;
  void Awake() override;
  void Show() override;
  void GoBackToGame();

  std::vector<engine::Ref<RoomWidget>> instantiatedRoomWidgets;
  engine::Ref<RoomWidget> cityRoomWidgetPrefab;
  engine::Ref<engine::GameObject> newRoomWidgetPrefab;
  engine::Ref<engine::GameObject> spacer;

 private:
  engine::Ref<MetaController> _metaController;
};

// [room view]
class RoomViewWindow : public UiWindow {
  ATELIER_OBJECT(RoomViewWindow, UiWindow)
 public:
  void Awake() override;
  void Show() override;
  void OpenCollections();

 private:
  engine::Ref<MetaController> _metaController;
};

// Finds the controller of the meta root this object belongs to.
MetaController* FindMetaController(const engine::Component* from);

}  // namespace Quillon::Meta
