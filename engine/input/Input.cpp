// Input façade, Screen and InputEvents over the per-engine input module, and the module's frame step.
//
// Sections: [module] [frame step] [Input] [Screen] [InputEvents]
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/input/internal/InputModule.h"

namespace engine {

namespace internal {

// ---------------------------------------------------------------- [module]

InputModule& GetInput() { return Engine::Current().Module<InputModule>(); }

// Copies the script, so the caller's object may go away afterwards. A script already playing is
// replaced, but events it has queued stay in the queue. Step times count from the `time` value
// read here, the same clock FeedScript compares against.
void InputModule::Play(const InputScript& s) {
  script = s;
  scriptActive = true;
  scriptError.clear();
  scriptNext = 0;
  scriptStart = Engine::Current().time().time;
}

// Drops whatever is still pending, so a queued press cannot land after the release, then queues a
// release for everything held now. These go through ApplyQueue like other events, so the game sees
// normal up edges, and fingers end as Canceled rather than Ended.
void InputModule::ReleaseAll() {
  queue.clear();
  for (Contact& c : fingers)
    if (c.held) Queue({EventType::PointerCancel, c.id, {}, {}});
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouse.held[static_cast<size_t>(b)]) Queue({EventType::MouseUp, b, {}, {}});
  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
    if (keyHeld[static_cast<size_t>(k)]) Queue({EventType::KeyUp, k, {}, {}});
}

// Skips contacts that are no longer held: a finger lifted this frame stays in `fingers` until the
// next BeginFrame. The pointer goes into that vector, so adding or erasing contacts invalidates
// it.
InputModule::Contact* InputModule::FindFinger(int id) {
  for (Contact& c : fingers)
    if (c.id == id && c.held) return &c;
  return nullptr;
}

// ---------------------------------------------------------------- [frame step]

void InputModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  // The order matters: last frame's edges are cleared before new ones are set, script steps join
  // the queue before it is applied so that a step due now can act in this frame, and Compose reads
  // the state the other three leave behind.
  BeginFrame();
  FeedScript();
  ApplyQueue();
  Compose();
}

void InputModule::BeginFrame() {
  // Contacts that ended last frame go only now, which gives readers one full frame to see them as
  // Ended or Canceled.
  std::erase_if(fingers, [](const Contact& c) { return !c.held; });
  for (Contact& c : fingers) {
    // Taken before the queue is applied, so position minus previous is the movement of this frame
    // alone.
    c.previous = c.position;
    c.began = false;
  }
  mouse.previous = mouse.position;
  mouse.down.fill(false);
  mouse.up.fill(false);
  keyDown.fill(false);
  keyUp.fill(false);
  scroll = {};
  typed.clear();
}

void InputModule::FeedScript() {
  if (!scriptActive) return;
  double elapsed = Engine::Current().time().time - scriptStart;
  const auto& steps = script.steps();
  // A long frame can make several steps due at once; all are queued here, and ApplyQueue spreads
  // conflicting ones over later frames. The small tolerance keeps rounding in the time subtraction
  // from delaying a step by a frame.
  while (scriptNext < steps.size() && steps[scriptNext].t <= elapsed + 1e-6) {
    const size_t index = scriptNext++;
    const InputScriptStep& s = steps[index];
    // Script coordinates are fractions of the screen: x 0.5 on a 1920 pixel wide screen gives 960.
    // Using the size at the moment the step is due lets one script fit different resolutions.
    Vector2 p{s.x * static_cast<float>(screenWidth), s.y * static_cast<float>(screenHeight)};
    switch (s.phase) {
      case InputScriptStep::Phase::Tap:
        // FeedTap has already stopped the script when it fails, so the remaining steps are not
        // fed.
        if (!FeedTap(s, index)) return;
        break;
      case InputScriptStep::Phase::Text: Queue({EventType::Text, 0, {}, s.target}); break;
      case InputScriptStep::Phase::Down: Queue({EventType::PointerDown, s.finger, p, {}}); break;
      case InputScriptStep::Phase::Move: Queue({EventType::PointerMove, s.finger, p, {}}); break;
      case InputScriptStep::Phase::Up:
        // PointerUp carries no position, so the finger is first moved to where it is to be lifted.
        Queue({EventType::PointerMove, s.finger, p, {}});
        Queue({EventType::PointerUp, s.finger, {}, {}});
        break;
    }
  }
  // Means that all steps are queued, not that all have been applied: after a final tap, the
  // release is still waiting in the queue when this turns false.
  if (scriptNext >= steps.size()) scriptActive = false;
}

// Asks the resolver for the target's place only when the step is due, so it reflects the UI of
// that moment. A target that isn't found ends the run: the error is kept and logged with the
// zero-based step index, the script stops and the engine is asked to quit.
bool InputModule::FeedTap(const InputScriptStep& step, size_t index) {
  InputEvents::TapTarget target;
  if (tapResolver) target = tapResolver(step.target);
  else target.problem = "no UI to find it in";
  if (target.found) {
    // The release waits a frame by itself: a finger changes once per frame.
    Queue({EventType::PointerDown, step.finger, target.screen, {}});
    Queue({EventType::PointerUp, step.finger, {}, {}});
    return true;
  }
  scriptError = "input script \"" + script.source() + "\": step " + std::to_string(index) + ": tap \"" + step.target +
                "\": " + target.problem;
  Log::Error(scriptError);
  scriptActive = false;
  Engine::Current().RequestQuit();
  return false;
}

// Applies events in arrival order and stops at the first that must wait. With down, up, down
// queued for one finger, the first frame gives Began, the second Ended and the third Began again,
// so a quick tap isn't lost between two frames.
void InputModule::ApplyQueue() {
  double now = Engine::Current().time().unscaledTime;
  // Each finger, button and key changes at most once per frame; the first event that would change
  // one a second time waits, with everything after it, for the next frame.
  std::vector<int> changedFingers, changedButtons, changedKeys;
  // Returns false when the id has already changed this frame; otherwise records it and returns
  // true. Callers use it only after ruling out events that change nothing, so a redundant event
  // does not use up the frame's one change.
  auto once = [](std::vector<int>& changed, int id) {
    if (std::find(changed.begin(), changed.end(), id) != changed.end()) return false;
    changed.push_back(id);
    return true;
  };
  while (!queue.empty()) {
    Event& e = queue.front();
    bool applied = true;
    switch (e.type) {
      case EventType::PointerDown: {
        if (Contact* c = FindFinger(e.id)) {  // already down: a move
          c->position = e.position;
          c->changedAt = now;
          break;
        }
        if (!(applied = once(changedFingers, e.id))) break;
        // A finger lifted this frame and pressed again waits (handled by `once`); drop its old entry.
        std::erase_if(fingers, [&](const Contact& c) { return c.id == e.id; });
        Contact c;
        c.id = e.id;
        c.position = c.previous = c.start = e.position;
        c.changedAt = now;
        c.began = true;
        fingers.push_back(c);
        pointerSeen = true;
        break;
      }
      case EventType::PointerMove:
        if (Contact* c = FindFinger(e.id)) {
          // Only real movement renews the time stamp, so a resting finger's deltaTime keeps
          // growing. Moves aren't limited per frame: from x 10, moves to 30 and then 25 leave 25,
          // a delta of 15.
          if (c->position.x != e.position.x || c->position.y != e.position.y) c->changedAt = now;
          c->position = e.position;
        }
        break;
      case EventType::PointerUp:
      case EventType::PointerCancel:
        if (Contact* c = FindFinger(e.id)) {
          if (!(applied = once(changedFingers, e.id))) break;
          // The contact stays in the list, no longer held, so that Compose can report its last
          // phase. An up or cancel for a finger that isn't down is simply consumed.
          c->held = false;
          c->ended = e.type == EventType::PointerUp;
          c->canceled = e.type == EventType::PointerCancel;
          c->changedAt = now;
        }
        break;
      case EventType::MouseMove:
        mouse.position = e.position;
        mouse.used = true;
        break;
      case EventType::MouseDown:
      case EventType::MouseUp: {
        if (e.id < 0 || e.id >= kMouseButtons) break;
        auto b = static_cast<size_t>(e.id);
        bool down = e.type == EventType::MouseDown;
        // A repeated down or up for a button already in that state is consumed without a second
        // edge.
        if (mouse.held[b] == down) break;
        if (!(applied = once(changedButtons, e.id))) break;
        mouse.held[b] = down;
        (down ? mouse.down : mouse.up)[b] = true;
        mouse.used = true;
        break;
      }
      case EventType::Scroll: scroll += e.position; break;
      case EventType::KeyDown:
      case EventType::KeyUp: {
        // Code 0 is rejected along with those out of range, and KeyIn refuses it as well, so it
        // can never read as pressed.
        if (e.id <= 0 || e.id >= static_cast<int>(KeyCode::Count)) break;
        auto k = static_cast<size_t>(e.id);
        bool down = e.type == EventType::KeyDown;
        // Repeated KeyDown events for a held key end here, so keyDown is set only on the frame the
        // key goes down.
        if (keyHeld[k] == down) break;
        if (!(applied = once(changedKeys, e.id))) break;
        keyHeld[k] = down;
        (down ? keyDown : keyUp)[k] = true;
        break;
      }
      case EventType::Text: typed += e.text; break;
    }
    // Leaves the event at the front without popping it, so it is the first one tried next frame
    // and the order of everything behind it is kept.
    if (!applied) break;
    queue.pop_front();
  }
}

void InputModule::Compose() {
  double now = Engine::Current().time().unscaledTime;
  touches.clear();
  const Contact* finger0 = nullptr;
  for (const Contact& c : fingers) {
    Touch t;
    t.fingerId = c.id;
    t.position = c.position;
    t.rawPosition = c.start;
    // A finger can go down and move within one frame. Down at x 100 and a move to 110 gives
    // position 110 and rawPosition 100, yet a zero delta, because the touch is only beginning.
    t.deltaPosition = c.began ? Vector2{} : c.position - c.previous;
    t.deltaTime = static_cast<float>(now - c.changedAt);
    if (c.began) t.phase = TouchPhase::Began;
    else if (c.canceled) t.phase = TouchPhase::Canceled;
    else if (c.ended) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    touches.push_back(t);
    // Also set for a finger 0 that ended this frame, which keeps the simulated mouse touch out
    // until the contact is gone and lets the code below see the release.
    if (c.id == 0) finger0 = &c;
  }

  // The mouse's left button as touch 0, unless a real finger 0 is down.
  bool mouseTouch = simulateTouchFromMouse && !finger0 && (mouse.held[0] || mouse.up[0]);
  // The condition includes the release frame, when the button is no longer held, so the simulated
  // touch gets its Ended phase.
  if (mouseTouch) {
    Touch t;
    t.fingerId = 0;
    t.position = mouse.position;
    t.rawPosition = mouse.position;
    t.deltaPosition = mouse.down[0] ? Vector2{} : mouse.position - mouse.previous;
    if (mouse.down[0]) t.phase = TouchPhase::Began;
    else if (mouse.up[0]) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    // Goes in front, so GetTouch(0) returns the mouse touch even when other fingers are down.
    touches.insert(touches.begin(), t);
  }

  // Copies, so that merging finger 0 below leaves the raw mouse state alone; GetPointers and the
  // next frame's edge checks rely on it.
  buttonHeld = mouse.held;
  buttonDown = mouse.down;
  buttonUp = mouse.up;
  if (mouse.used) pointerPosition = mouse.position;
  if (simulateMouseWithTouches && finger0) {
    pointerPosition = finger0->position;
    buttonHeld[0] = buttonHeld[0] || finger0->held;
    buttonDown[0] = buttonDown[0] || finger0->began;
    // Lifting the finger isn't a button release while the real left button is still held, since
    // buttonHeld[0] remains true then.
    buttonUp[0] = buttonUp[0] || ((finger0->ended || finger0->canceled) && !mouse.held[0]);
  }
}

}  // namespace internal

using internal::GetInput;

// ---------------------------------------------------------------- [Input]

namespace Input {

// Asking for the module is enough, as the engine creates it on first use.
void Attach() { GetInput(); }

// What game code reads: nothing while an overlay blocks it.
static bool Blocked() { return GetInput().gameInputBlocked; }

int touchCount() { return Blocked() ? 0 : static_cast<int>(GetInput().touches.size()); }

// The range check goes through touchCount(), so while game input is blocked every index is out of
// range, logs an error and gives a default Touch.
Touch GetTouch(int index) {
  auto& m = GetInput();
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
               std::to_string(touchCount()) + " touches)");
    return {};
  }
  return m.touches[static_cast<size_t>(index)];
}

bool touchSupported() { return true; }
bool multiTouchEnabled() { return true; }
bool mousePresent() { return GetInput().mouse.used; }

// Reads the raw contacts and mouse without checking gameInputBlocked, so an overlay still receives
// pointers while the game gets none. The list is cleared first, and the mouse has id -1 to keep it
// apart from fingers.
void GetPointers(std::vector<PointerSample>* out) {
  const internal::InputModule& in = GetInput();
  out->clear();
  for (const auto& c : in.fingers) out->push_back({c.id, c.position, c.began, c.ended || c.canceled, c.held});
  // The window sends its left button as finger 0 too: while fingers are there, the mouse only
  // hovers, or every click would count twice.
  const bool mousePresses = in.fingers.empty();
  if (in.mouse.used)
    out->push_back({-1, in.mouse.position, mousePresses && in.mouse.down[0], mousePresses && in.mouse.up[0],
                    mousePresses && in.mouse.held[0]});
}

bool pointerSeen() { return GetInput().pointerSeen; }

static bool ButtonIn(const std::array<bool, internal::InputModule::kMouseButtons>& a, int button) {
  return button >= 0 && button < internal::InputModule::kMouseButtons && a[static_cast<size_t>(button)];
}
bool GetMouseButton(int button) { return !Blocked() && ButtonIn(GetInput().buttonHeld, button); }
bool GetMouseButtonDown(int button) { return !Blocked() && ButtonIn(GetInput().buttonDown, button); }
bool GetMouseButtonUp(int button) { return !Blocked() && ButtonIn(GetInput().buttonUp, button); }
// Not subject to blocking, unlike the buttons and scroll: the position stays readable under an
// overlay.
Vector3 mousePosition() { return Vector3(GetInput().pointerPosition); }
Vector2 mouseScrollDelta() { return Blocked() ? Vector2{} : GetInput().scroll; }

static bool KeyIn(const std::array<bool, static_cast<int>(KeyCode::Count)>& a, KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < static_cast<int>(KeyCode::Count) && a[static_cast<size_t>(k)];
}
bool GetKey(KeyCode key) { return !Blocked() && KeyIn(GetInput().keyHeld, key); }
bool GetKeyDown(KeyCode key) { return !Blocked() && KeyIn(GetInput().keyDown, key); }
bool GetKeyUp(KeyCode key) { return !Blocked() && KeyIn(GetInput().keyUp, key); }
// Mouse buttons count as keys here, and so does a finger 0 touch while simulateMouseWithTouches is
// on.
bool anyKey() {
  auto& m = GetInput();
  if (m.gameInputBlocked) return false;
  return std::any_of(m.keyHeld.begin(), m.keyHeld.end(), [](bool b) { return b; }) ||
         std::any_of(m.buttonHeld.begin(), m.buttonHeld.end(), [](bool b) { return b; });
}
bool anyKeyDown() {
  auto& m = GetInput();
  if (m.gameInputBlocked) return false;
  return std::any_of(m.keyDown.begin(), m.keyDown.end(), [](bool b) { return b; }) ||
         std::any_of(m.buttonDown.begin(), m.buttonDown.end(), [](bool b) { return b; });
}
// Returns a reference, so the blocked case needs a static empty string to refer to. The typed text
// lasts until the next BeginFrame clears it; copy it to keep it longer.
const std::string& inputString() {
  static const std::string kNothing;
  return Blocked() ? kNothing : GetInput().typed;
}

bool gameInputBlocked() { return Blocked(); }
// Only hides input from the readers, while tracking goes on. A key held across the block reads as
// held again afterwards, but edges that fell inside it are missed.
void SetGameInputBlocked(bool blocked) { GetInput().gameInputBlocked = blocked; }

bool simulateMouseWithTouches() { return GetInput().simulateMouseWithTouches; }
void SetSimulateMouseWithTouches(bool on) { GetInput().simulateMouseWithTouches = on; }
bool simulateTouchFromMouse() { return GetInput().simulateTouchFromMouse; }
void SetSimulateTouchFromMouse(bool on) { GetInput().simulateTouchFromMouse = on; }

}  // namespace Input

// ---------------------------------------------------------------- [Screen]

namespace Screen {

int width() { return GetInput().screenWidth; }
int height() { return GetInput().screenHeight; }

void SetSize(int w, int h) {
  // A rejected size leaves the previous one in force. Refusing zero also matters to
  // ScreenToViewportPoint, which divides by both values.
  if (w <= 0 || h <= 0) {
    Log::Error("Screen.SetSize: " + std::to_string(w) + "x" + std::to_string(h) + " is not a valid size");
    return;
  }
  auto& m = GetInput();
  m.screenWidth = w;
  m.screenHeight = h;
}

Vector2 ViewportToScreenPoint(Vector2 v) {
  return {v.x * static_cast<float>(width()), v.y * static_cast<float>(height())};
}
Vector2 ScreenToViewportPoint(Vector2 p) {
  return {p.x / static_cast<float>(width()), p.y / static_cast<float>(height())};
}

}  // namespace Screen

// ---------------------------------------------------------------- [InputEvents]

namespace InputEvents {

using E = internal::InputModule::EventType;

// Like the functions below, this only queues: the state changes when the next Input phase applies
// the event, or later if it has to wait its turn.
void PointerDown(Vector2 screen, int finger) { GetInput().Queue({E::PointerDown, finger, screen, {}}); }
void PointerMove(Vector2 screen, int finger) { GetInput().Queue({E::PointerMove, finger, screen, {}}); }
void PointerUp(int finger) { GetInput().Queue({E::PointerUp, finger, {}, {}}); }
void PointerUp(Vector2 screen, int finger) {
  PointerMove(screen, finger);
  PointerUp(finger);
}
void PointerCancel(int finger) { GetInput().Queue({E::PointerCancel, finger, {}, {}}); }
void MouseMove(Vector2 screen) { GetInput().Queue({E::MouseMove, 0, screen, {}}); }
void MouseDown(int button) { GetInput().Queue({E::MouseDown, button, {}, {}}); }
void MouseUp(int button) { GetInput().Queue({E::MouseUp, button, {}, {}}); }
void Scroll(Vector2 delta) { GetInput().Queue({E::Scroll, 0, delta, {}}); }
void KeyDown(KeyCode key) { GetInput().Queue({E::KeyDown, static_cast<int>(key), {}, {}}); }
void KeyUp(KeyCode key) { GetInput().Queue({E::KeyUp, static_cast<int>(key), {}, {}}); }
void TypeText(const std::string& utf8) {
  if (!utf8.empty()) GetInput().Queue({E::Text, 0, {}, utf8});
}
void ReleaseAll() { GetInput().ReleaseAll(); }
int pendingCount() { return static_cast<int>(GetInput().queue.size()); }

void PlayScript(const InputScript& script) { GetInput().Play(script); }
// When loading fails, a script that is already playing carries on untouched.
bool PlayScriptFile(const std::string& path) {
  InputScript s;
  if (!s.LoadFile(path)) return false;
  PlayScript(s);
  return true;
}
// Stops further steps only. Events already queued still apply, and a finger the script put down
// stays down until it is released, for instance by ReleaseAll.
void StopScript() { GetInput().scriptActive = false; }
bool scriptPlaying() { return GetInput().scriptActive; }
const std::string& scriptError() { return GetInput().scriptError; }
// FeedTap calls this during the Input phase. With an empty resolver, any tap step fails and ends
// the run.
void SetTapTargetResolver(TapTargetResolver resolver) { GetInput().tapResolver = std::move(resolver); }

}  // namespace InputEvents

}  // namespace engine
