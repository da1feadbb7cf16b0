/*
 * Checks how simulated touches and mouse moves find their target and which handlers then run.
 * Small components record what reaches them: PointerRecorder keeps the order of events, DragOnly
 * accepts drags but no presses, and ClickTarget is reached by operation name alone. Each test
 * builds panels in a scene, sends input in screen pixels and compares counts or event lists. Sizes
 * are canvas units and a pixel is two of them here, which decides whether a drag ends inside or
 * outside its target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// Records every pointer event it gets.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  ATELIER_OBJECT(PointerRecorder, Component)
 public:
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  // Runs of drag events are folded into one entry, since their number depends on how many steps
  // the pointer takes. The empty check must come first, as back() on an empty vector is undefined.
  void OnDrag(PointerEventData&) override {
    if (events.empty() || events.back() != "drag") events.push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Takes drags only (a scroll view, say).
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ATELIER_OBJECT(DragOnly, Component)
 public:
  int drags = 0;
  bool ended = false;
  // Empty, but the interface is still implemented so that the component can be picked as the
  // drag's target.
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ended = true; }
};

class ClickTarget : public Component {
  ATELIER_OBJECT(ClickTarget, Component)
 public:
  int pings = 0;
  void Ping() { ++pings; }
};

// The counter's address serves as both listener key and target, so the int must stay alive as long
// as the button can be clicked.
Button* MakeButton(UITestScene& w, const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
  Image* img = w.Panel(name, parent, pos, size);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->onClick.Add(clicks, [clicks] { ++*clicks; });
  return b;
}

}  // namespace

ATELIER_REFLECT(PointerRecorder) {}
ATELIER_REFLECT(DragOnly) {}
// Registers the operation under the text name that a PersistentCall uses to find it.
ATELIER_REFLECT(ClickTarget) { b.Method("Ping", &ClickTarget::Ping); }

TEST(EventSystem, TheLastDrawnTakesThePress) {
  UITestScene w;
  int below = 0, above = 0;
  // Below covers x from -200 to 200 and Above from -100 to 300, so 150 lies in both and -150 in
  // Below alone.
  MakeButton(w, "Below", nullptr, {0, 0}, {400, 400}, &below);
  Button* top = MakeButton(w, "Above", nullptr, {100, 0}, {400, 400}, &above);
  w.Tap(UITestScene::Px({150, 0}));
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);
  w.Tap(UITestScene::Px({-150, 0}));  // only the lower one there
  EXPECT_EQ(below, 1);

  // Not a hit target: the press goes through to what is below.
  top->targetGraphic()->SetRaycastTarget(false);
  w.Tap(UITestScene::Px({150, 0}));
  EXPECT_EQ(below, 2);
  EXPECT_EQ(above, 1);
  // Made a target again, so that the last tap proves the popup's canvas wins over it rather than
  // over a button that could not be hit.
  top->targetGraphic()->SetRaycastTarget(true);

  // A canvas drawn later (higher sorting order) is on top even if it comes first in the hierarchy.
  GameObject* overlay = w.Object("Overlay");
  overlay->transform()->SetSiblingIndex(0);
  overlay->AddComponent<Canvas>()->SetSortingOrder(5);
  int overlayClicks = 0;
  MakeButton(w, "Popup", overlay->transform(), {150, 0}, {100, 100}, &overlayClicks);
  w.Tap(UITestScene::Px({150, 0}));
  EXPECT_EQ(overlayClicks, 1);
  // Still 1: the popup took the press and did not pass it on.
  EXPECT_EQ(above, 1);
}

TEST(EventSystem, CanvasGroupsBlockOrPassAndDisable) {
  UITestScene w;
  int below = 0, above = 0;
  MakeButton(w, "Below", nullptr, {0, 0}, {400, 400}, &below);
  // The panel carries no image; the group on it acts on the button underneath it in the hierarchy.
  RectTransform* panel = w.Rect("Panel", nullptr, {}, {1080, 1920});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Button* top = MakeButton(w, "Above", panel, {0, 0}, {400, 400}, &above);

  group->SetBlocksRaycasts(false);  // a hidden view lets touches through
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);

  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);  // still blocks, but its controls do nothing
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
  EXPECT_FALSE(top->IsInteractable());

  group->SetInteractable(true);
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(above, 1);
  // The button's own switch behaves like the group's: it takes the press without clicking, and
  // Below does not get it either.
  top->SetInteractable(false);
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST(EventSystem, PressReleaseClickAndDrag) {
  UITestScene w;
  auto* rec = w.Panel("Target", nullptr, {}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
  Vector2 c = UITestScene::Px({0, 0});

  // A small wobble stays a click.
  w.Drag(c, c + Vector2{4, 3}, 2);
  // The pointer moved 5 pixels (4 across, 3 up), which is under the drag threshold, so no drag
  // events appear.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));

  // Past the threshold it is a drag; the same object took the press, so releasing on it still clicks.
  rec->events.clear();
  // The target is 400 units, or 200 pixels, wide. Ending 60 pixels from its centre is still inside
  // the 100 pixel half width, so the click is kept. The release and click come before the end of
  // the drag.
  w.Drag(c, c + Vector2{60, 0}, 4);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));

  // Released outside: no click.
  rec->events.clear();
  // 300 pixels up is well past the half height of 100, so the release finds another target or
  // none.
  w.Drag(c, c + Vector2{0, 300}, 4);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

TEST(EventSystem, ADragTakenByAParentCancelsTheClick) {
  UITestScene w;
  auto* view = w.Panel("View", nullptr, {}, {800, 800})->gameObject()->AddComponent<DragOnly>();
  int clicks = 0;
  // The cell is 100 pixels wide, so the 40 pixel drags below end inside its 50 pixel half height.
  // A missing click is therefore due to the view taking the drag, not to leaving the button.
  MakeButton(w, "Cell", view->transform(), {}, {200, 200}, &clicks);
  Vector2 c = UITestScene::Px({0, 0});
  w.Drag(c, c + Vector2{0, 5}, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(view->drags, 0);

  w.Drag(c, c + Vector2{0, 40}, 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(view->drags, 0);
  EXPECT_TRUE(view->ended);

  // The threshold is settable.
  EventSystem::SetPixelDragThreshold(100);
  view->drags = 0;
  w.Drag(c, c + Vector2{0, 40}, 4);
  // With a threshold of 100 the same 40 pixel movement is a click again, and the view gets no
  // drag.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(view->drags, 0);
}

TEST(EventSystem, PointerOverUI) {
  UITestScene w;
  w.Panel("Button", nullptr, {200, 0}, {200, 200});
  RectTransform* hidden = w.Rect("Hidden", nullptr, {-200, 0}, {200, 200});
  hidden->gameObject()->AddComponent<Image>();
  // The image would be hit but for this group, so the later check over it tests the group and not
  // an empty spot.
  hidden->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);

  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // no pointer yet
  InputEvents::PointerDown(UITestScene::Px({200, 0}));
  w.Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // Finger 0 is the one pressed; finger 1 does not exist and is over nothing.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
  InputEvents::PointerMove(UITestScene::Px({-200, 0}));
  w.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  InputEvents::PointerMove(UITestScene::Px({200, 50}));
  w.Frame();
  InputEvents::PointerUp();
  w.Frame();
  // The touch count is read after a second frame past the release, once the lifted finger is no
  // longer listed.
  w.Frame();
  // Lifted: the pointer (the mouse, following finger 0) is still there.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // Id -1 stands for the mouse, which stays where the finger left it.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));

  // The mouse, too.
  InputEvents::MouseMove(UITestScene::Px({0, 500}));
  w.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST(EventSystem, RaycastAllListsTopmostFirstInsideMasks) {
  UITestScene w;
  // Back reaches x = 300, Viewport 150 and Item 500, though Item is clipped to Viewport. At 250
  // the point is inside Item's own rect but outside the mask.
  w.Panel("Back", nullptr, {}, {600, 600});
  Image* view = w.Panel("Viewport", nullptr, {}, {300, 300});
  view->gameObject()->AddComponent<RectMask2D>();
  w.Panel("Item", view->transform(), {0, 0}, {1000, 100});

  // Keeps the order of the hits, because the order is what is being checked.
  auto names = [](const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
  };
  EXPECT_EQ(names(EventSystem::RaycastAll(UITestScene::Px({0, 0}))), (std::vector<std::string>{"Item", "Viewport", "Back"}));
  // Outside the viewport the clipped item takes no hit.
  EXPECT_EQ(names(EventSystem::RaycastAll(UITestScene::Px({250, 0}))), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(EventSystem::RaycastAll(UITestScene::Px({0, 900})).empty());
}

TEST(EventSystem, ButtonRunsItsDesignerBoundCalls) {
  UITestScene w;
  auto* target = w.Object("Receiver")->AddComponent<ClickTarget>();
  Image* img = w.Panel("Play", nullptr, {}, {300, 300});
  auto* button = img->gameObject()->AddComponent<Button>();
  // The scene file binds "onClick" by name.
  const FieldInfo* field = button->GetType().FindField("onClick");
  // Stops the test here if the name is missing, since the next line would dereference null.
  ASSERT_NE(field, nullptr);
  // The cast turns the button into the pointer that the field's offset is based on. The vector
  // type must match the declared field exactly, as nothing checks the static_cast.
  auto& calls = *static_cast<std::vector<PersistentCall>*>(field->Address(button->GetType().cast(button)));
  calls.push_back({Ref<Object>(target), "Ping"});
  calls.push_back({Ref<Object>(target->gameObject()), "Ping"});  // the object: its component's operation
  calls.push_back({Ref<Object>(target), "Pong"});
  w.Tap(UITestScene::Px({0, 0}));
  // Counts the call on the component and the one through its object; the unknown name adds none
  // and logs an error instead.
  EXPECT_EQ(target->pings, 2);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Button \"Play\" onClick: \"Receiver\" (ClickTarget) has no operation \"Pong\""))
      << w.log().Dump();
}

TEST(EventSystem, HandlersMayDestroyWhatWasPressed) {
  UITestScene w;
  Image* img = w.Panel("Once", nullptr, {}, {300, 300});
  auto* b = img->gameObject()->AddComponent<Button>();
  GameObject* go = img->gameObject();
  // Destroys the button from inside its own click callback. The object pointer was fetched
  // beforehand and is captured by value, so the lambda does not go through the image.
  b->onClick.Add(&w, [go] { Object::DestroyImmediate(go); });
  InputEvents::PointerDown(UITestScene::Px({0, 0}));
  // Puts the mouse over the button as well, so the last check is false because the object is gone,
  // not because no pointer was there.
  InputEvents::MouseMove(UITestScene::Px({0, 0}));
  w.Frame();
  InputEvents::PointerUp();
  w.Frame();
  // Another frame after the click shows that the event system holds on to nothing of the destroyed
  // object.
  w.Frame();
  EXPECT_TRUE(EventSystem::RaycastAll(UITestScene::Px({0, 0})).empty());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}
