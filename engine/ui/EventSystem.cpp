// Pointer processing: hit tests, press / release / click, drags, hover, selection.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/internal/UIModule.h"

namespace engine {

namespace {

// Objects from `go` up whose first active component implementing H takes the event.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->ParentObject())
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
  return nullptr;
}

// Calls every active handler H on the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
  // Callers pass objects that may be null or destroyed by an earlier handler, so this check comes
  // before the component list is touched.
  if (!IsAlive(go)) return false;
  // The handlers are collected before any is called, because a call may add or remove components
  // and upset a loop over the live list.
  std::vector<Ref<Component>> handlers;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  bool any = false;
  for (auto& ref : handlers) {
    Component* c = ref.get();
    // An earlier handler in this same loop may have destroyed or disabled this one, so it is
    // tested just before its call.
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(c));
    any = true;
  }
  return any;
}

// Finds the nearest object upwards with an active handler H and calls its handlers there; the
// event goes no further up. Returns that object, or an empty reference when nobody handles H.
template <class H, class F>
Ref<GameObject> ExecuteHierarchy(GameObject* go, F&& call) {
  Ref<GameObject> target(GetEventHandler<H>(go));
  if (target) Execute<H>(target.get(), call);
  return target;
}

// Topmost graphic that takes a hit at p. The list is in drawing order, so it is read backwards and
// the first match is the one on top. A graphic that fails a test does not stop the search: the
// point goes through it to whatever was drawn below.
RaycastResult FirstHit(const std::vector<UIDrawItem>& list, Vector2 p) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const UIDrawItem& item = *it;
    if (!item.graphic->raycastTarget() || !item.blocksRaycasts) continue;
    if (item.clipped && !item.clipRect.Contains(p)) continue;
    if (!item.graphic->ContainsScreenPoint(p)) continue;
    RaycastResult r;
    r.gameObject.Reset(item.graphic->gameObject());
    r.graphic.Reset(item.graphic);
    r.screenPosition = p;
    r.depth = item.depth;
    return r;
  }
  return {};
}

// Nearest object that is an ancestor of both, counting a and b themselves; null when they share
// none.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->ParentObject())
    for (GameObject* y = b; y; y = y->ParentObject())
      if (x == y) return x;
  return nullptr;
}

// Moves the hover from the old object to target, telling only the objects whose state changes.
// Going from one button to its sibling in a panel sends exit to the first and enter to the second,
// while the shared panel hears nothing. Both chains run from the innermost object outwards.
void EnterExit(PointerEventData& d, GameObject* target) {
  GameObject* old = d.pointerEnter.get();
  if (old == target) return;
  GameObject* common = (old && target) ? CommonRoot(old, target) : nullptr;
  // Chains taken before any handler runs (a handler may destroy objects at once).
  std::vector<Ref<GameObject>> leaving, entering;
  for (GameObject* g = old; g && g != common; g = g->ParentObject()) leaving.emplace_back(g);
  for (GameObject* g = target; g && g != common; g = g->ParentObject()) entering.emplace_back(g);
  for (auto& g : leaving) Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  // Changed between the two passes, so exit handlers still see the old object in pointerEnter and
  // enter handlers see the new one.
  d.pointerEnter = entering.empty() ? Ref<GameObject>() : entering.front();
  for (auto& g : entering) Execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

}  // namespace

namespace internal {

// Runs one frame of input. Each pointer is hit-tested, then handles its press, then its release; a
// pointer that was not released goes on to hover and drag. Per-pointer state lives in the pointers
// map under its id, so a press can be matched with a release some frames later. The wheel is
// handled last.
void UIModule::ProcessPointers() {
  std::vector<PointerSample> raw;
  Input::GetPointers(&raw);
  const bool mouseUsed = Input::mousePresent();

  float now = Time::unscaledTime();

  for (const PointerSample& r : raw) {
    // Built per pointer: handlers of the previous one may have changed or destroyed UI.
    std::vector<UIDrawItem> list = UISystem::BuildDrawList();
    Pointer& p = pointers[r.id];
    PointerEventData& d = p.data;
    d.pointerId = r.id;
    // A pointer's first sample has no earlier position to compare with, so its delta is zero
    // instead of a jump from the origin.
    d.delta = p.fresh ? Vector2{} : r.position - d.position;
    p.fresh = false;
    d.position = r.position;
    d.pointerCurrentRaycast = FirstHit(list, r.position);
    // Read again after every call out: a handler may destroy what is under the pointer at once.
    Ref<GameObject> hit = d.pointerCurrentRaycast.gameObject;
    auto over = [&hit] { return hit.get(); };

    // Press and release are separate tests, not alternatives: a tap that begins and ends within
    // one sample goes through both blocks and can still click.
    if (r.pressed) {
      d.eligibleForClick = true;
      // A zero delta also stops the drag code below from running in the frame of the press.
      d.delta = {};
      d.dragging = false;
      d.useDragThreshold = true;
      d.pressPosition = d.position;
      d.pointerPressRaycast = d.pointerCurrentRaycast;
      EnterExit(d, over());
      // Pressing something that cannot be selected drops the selection.
      if (GetEventHandler<ISelectHandler>(over()) != selected.get()) EventSystem::SetSelectedGameObject(nullptr);
      Ref<GameObject> pressed = ExecuteHierarchy<IPointerDownHandler>(over(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
      // An object that handles clicks but not presses is still recorded here, otherwise the
      // release would find no pointerPress and never click it.
      if (!pressed) pressed.Reset(GetEventHandler<IPointerClickHandler>(over()));
      d.pointerPress = pressed;
      d.rawPointerPress.Reset(over());
      d.clickTime = now;
      // Only remembers who would take a drag; nothing is sent until the pointer has moved far
      // enough.
      d.pointerDrag.Reset(GetEventHandler<IDragHandler>(over()));
    }

    if (r.released) {
      // The release goes to the object that took the press, even if the pointer has since moved
      // elsewhere. The order is up, click, end of drag, and the press fields are cleared only
      // after all three.
      Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over());
      // A click needs the press and the release to resolve to the same object. Pressing on a
      // button's label and releasing on its icon still counts, since both lead up to the button.
      if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick) {
        ++d.clickCount;
        Execute<IPointerClickHandler>(d.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
      }
      if (d.pointerDrag && d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
      d.eligibleForClick = false;
      d.pointerPress.Reset();
      d.rawPointerPress.Reset();
      d.dragging = false;
      d.pointerDrag.Reset();
      // A lifted finger leaves; the mouse stays where it is.
      EnterExit(d, r.id >= 0 ? nullptr : over());
      // The hover was settled just above and the drag is over, so the code below must not run for
      // a released pointer.
      continue;
    }

    // The mouse hovers with no button down, while a finger does so only when it is held.
    if (r.id < 0 || r.held) EnterExit(d, over());
    if (!r.held || !d.pointerDrag || !d.IsPointerMoving()) continue;
    if (!d.dragging) {
      float threshold = static_cast<float>(dragThreshold);
      // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6, 8)
      // gives 36 + 64 = 100 and starts the drag; (6, 7) gives 85 and does not.
      if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
        Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
      }
    }
    if (d.dragging) {
      // The press becomes a drag: whoever took the press (if not the dragger) lets go, no click.
      if (d.pointerPress.get() != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
      }
      Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
  }

  // Forget fingers that are gone.
  for (auto it = pointers.begin(); it != pointers.end();) {
    bool present = it->first < 0 && mouseUsed;
    // A finger released in this frame counts as gone, so if its id is reused the new touch starts
    // with fresh state.
    for (const PointerSample& r : raw) present = present || (r.id == it->first && !(r.released && r.id >= 0));
    it = present ? std::next(it) : pointers.erase(it);
  }

  // The mouse wheel scrolls what is under the mouse.
  const Vector2 scroll = Input::mouseScrollDelta();
  if (mouseUsed && scroll.sqrMagnitude() > 0) {
    Pointer& p = pointers[-1];
    // Set only while the wheel event is sent and cleared afterwards, so later events of this
    // pointer do not carry an old scroll.
    p.data.scrollDelta = scroll;
    // The mouse is the last raw pointer once used.
    Ref<GameObject> over = FirstHit(UISystem::BuildDrawList(), raw.back().position).gameObject;
    ExecuteHierarchy<IScrollHandler>(over.get(), [&](IScrollHandler& h) { h.OnScroll(p.data); });
    p.data.scrollDelta = {};
  }
}

void UIModule::ProcessSelected() {
  GameObject* go = selected.get();
  if (!go) return;
  // All handlers on the object share this one event, so a later one can see that an earlier one
  // called Use.
  BaseEventData e;
  Execute<IUpdateSelectedHandler>(go, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
}

}  // namespace internal

namespace EventSystem {

namespace {
bool Over(const std::vector<UIDrawItem>& list, Vector2 p) { return FirstHit(list, p).isValid(); }
}  // namespace

bool IsPointerOverGameObject() {
  std::vector<UIDrawItem> list = UISystem::BuildDrawList();
  // Touches take precedence: when there are any, the mouse position is not consulted, even if none
  // of them is over UI.
  if (const int touches = Input::touchCount(); touches > 0) {
    for (int i = 0; i < touches; ++i)
      if (Over(list, Input::GetTouch(i).position)) return true;
    return false;
  }
  if (!Input::mousePresent() && !Input::pointerSeen()) return false;
  return Over(list, Vector2(Input::mousePosition()));
}

bool IsPointerOverGameObject(int pointerId) {
  std::vector<UIDrawItem> list = UISystem::BuildDrawList();
  if (pointerId < 0) return (Input::mousePresent() || Input::pointerSeen()) && Over(list, Vector2(Input::mousePosition()));
  // A finger id that is not among the current touches answers false.
  for (int i = 0, n = Input::touchCount(); i < n; ++i)
    if (const Touch t = Input::GetTouch(i); t.fingerId == pointerId) return Over(list, t.position);
  return false;
}

// Applies the same tests as FirstHit but goes on after a match; the two must stay in step, or this
// list would disagree with the object that receives events.
std::vector<RaycastResult> RaycastAll(Vector2 p) {
  std::vector<RaycastResult> out;
  std::vector<UIDrawItem> list = UISystem::BuildDrawList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const UIDrawItem& item = *it;
    if (!item.graphic->raycastTarget() || !item.blocksRaycasts) continue;
    if (item.clipped && !item.clipRect.Contains(p)) continue;
    if (!item.graphic->ContainsScreenPoint(p)) continue;
    RaycastResult r;
    r.gameObject.Reset(item.graphic->gameObject());
    r.graphic.Reset(item.graphic);
    r.screenPosition = p;
    r.depth = item.depth;
    out.push_back(r);
  }
  return out;
}

GameObject* currentSelectedGameObject() { return internal::GetUI().selected.get(); }

void SetSelectedGameObject(GameObject* go) {
  internal::UIModule& ui = internal::GetUI();
  // Refuses calls made from inside OnDeselect or OnSelect, which would otherwise nest selection
  // changes and deliver events out of order.
  if (ui.selecting) {
    Log::Error("EventSystem.SetSelectedGameObject: already changing the selection; select from a later frame instead");
    return;
  }
  GameObject* old = ui.selected.get();
  // Selecting the current object again sends no events.
  if (old == go) return;
  ui.selecting = true;
  BaseEventData e;
  Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  // Updated between the two events: OnDeselect still sees the old object as current, and OnSelect
  // already sees the new one.
  ui.selected.Reset(go);
  Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(e); });
  ui.selecting = false;
}

int pixelDragThreshold() { return internal::GetUI().dragThreshold; }
// A negative value becomes 0, which lets a drag begin at the first movement.
void SetPixelDragThreshold(int pixels) { internal::GetUI().dragThreshold = pixels < 0 ? 0 : pixels; }
bool enabled() { return internal::GetUI().enabled; }
void SetEnabled(bool on) { internal::GetUI().enabled = on; }

}  // namespace EventSystem

}  // namespace engine
