#pragma once
// Input: the touches, mouse and keyboard of the current frame, as game code reads them. Sources (the
// window, a playing input script, tests through InputEvents) feed it once per frame in the frame
// loop's input phase, so every value holds still for the whole frame.
//
// Positions are screen pixels, origin bottom-left, y up. Finger 0 also drives mouse button 0 and the
// mouse position (simulateMouseWithTouches), and a held left mouse button appears as touch 0
// (simulateTouchFromMouse): code written for either the finger or the mouse works with both.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;    // where the finger went down
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // seconds since the touch last changed
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// A pointer as the UI's event system follows it: a finger, or the mouse's left button.
struct PointerSample {
  int id = 0;  // the finger's id; -1 for the mouse
  Vector2 position;
  bool pressed = false;   // went down this frame
  bool released = false;  // lifted or cancelled this frame
  bool held = false;
};

enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete, KeypadEnter,
  UpArrow, DownArrow, RightArrow, LeftArrow, Home, End, PageUp, PageDown,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  BackQuote, Minus, Equals, Comma, Period, Slash,
  Count
};

namespace Input {
// Makes sure the input state exists for the current engine. A module that reads input in the input
// phase calls it before it is made itself, so that input is stepped first.
void Attach();

int touchCount();
// Touch `index` of this frame (in the order the fingers went down); an error and a default touch
// when out of range.
Touch GetTouch(int index);
bool touchSupported();
bool multiTouchEnabled();
// Whether a mouse has been used (moved or pressed) since start.
bool mousePresent();

// This frame's raw pointers into `out` (cleared first): every finger in the order it went down (a
// lifted one for its last frame), then the mouse (id -1) once it has been used. Unlike the touches,
// the mouse is not folded into finger 0 here.
void GetPointers(std::vector<PointerSample>* out);
// Whether a finger has touched since start.
bool pointerSeen();

// Buttons: 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();
Vector2 mouseScrollDelta();  // this frame; y > 0 is the wheel turned away from the player

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();
bool anyKeyDown();
// Text typed this frame (UTF-8); "\b" is a backspace and "\n" a return.
const std::string& inputString();

// While blocked (an overlay of the platform, such as an ad, covers the game), game code reads no
// touches, mouse buttons, scroll, keys or text; the UI event system still sees the pointers, so the
// overlay's own controls work.
bool gameInputBlocked();
void SetGameInputBlocked(bool blocked);

bool simulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool on);
bool simulateTouchFromMouse();
void SetSimulateTouchFromMouse(bool on);
}  // namespace Input

}  // namespace engine
