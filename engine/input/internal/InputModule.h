#pragma once
// Per-engine input state: the raw contacts and buttons the sources feed, the queue of events not yet
// applied, the playing script, and the frame's composed view that Input reads.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"

namespace engine::internal {

class InputModule : public EngineModule {
 public:
  static constexpr int kMouseButtons = 3;

  struct Contact {
    int id = 0;
    Vector2 position, previous, start;
    double changedAt = 0;  // unscaled time of the last change
    bool held = true;
    bool began = false;    // this frame
    bool ended = false;    // this frame
    bool canceled = false; // this frame
  };
  struct Mouse {
    Vector2 position, previous;
    std::array<bool, kMouseButtons> held{}, down{}, up{};
    bool used = false;
  };

  enum class EventType { PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp, Text };
  struct Event {
    EventType type;
    int id = 0;
    Vector2 position;
    std::string text;
  };

  InputModule() = default;
  void OnPhase(FramePhase phase) override;

  void Queue(Event e) { queue.push_back(std::move(e)); }
  void Play(const InputScript& script);
  void ReleaseAll();

  // Raw state (sources only; what the event system reads).
  std::vector<Contact> fingers;  // in the order they went down; lifted ones stay for their last frame
  Mouse mouse;
  bool pointerSeen = false;  // a finger has touched since start
  Vector2 scroll;
  std::string typed;
  std::array<bool, static_cast<int>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  std::deque<Event> queue;

  // Script playback.
  InputScript script;
  bool scriptActive = false;
  size_t scriptNext = 0;
  double scriptStart = 0;
  std::string scriptError;  // why the script stopped early
  InputEvents::TapTargetResolver tapResolver;

  // Composed view of this frame.
  std::vector<Touch> touches;
  Vector2 pointerPosition;
  std::array<bool, kMouseButtons> buttonHeld{}, buttonDown{}, buttonUp{};

  bool gameInputBlocked = false;
  bool simulateMouseWithTouches = true;
  bool simulateTouchFromMouse = true;
  int screenWidth = 540;
  int screenHeight = 960;

 private:
  void BeginFrame();
  void FeedScript();
  // Queues a tap step's press and release; false when its object cannot be found (script stopped).
  bool FeedTap(const InputScriptStep& step, size_t index);
  void ApplyQueue();
  void Compose();
  Contact* FindFinger(int id);
};

InputModule& GetInput();

}  // namespace engine::internal
