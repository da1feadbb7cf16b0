#pragma once
// InputEvents: the programmatic source of input, used by the window front-end and by tests. Calls
// are queued and take effect in the next input phase of the frame loop. A finger or button changes
// at most once per frame: a press and a release queued for the same frame are seen in two frames
// (Began, then Ended), so no tap is lost.
//
// Positions are screen pixels, origin bottom-left, y up.
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace engine {

class InputScript;

namespace InputEvents {
// Touch contacts (fingers 0, 1 …).
void PointerDown(Vector2 screen, int finger = 0);
void PointerMove(Vector2 screen, int finger = 0);
void PointerUp(int finger = 0);
void PointerUp(Vector2 screen, int finger);  // moves there, then lifts
void PointerCancel(int finger = 0);

// The mouse (the window's pointer).
void MouseMove(Vector2 screen);
void MouseDown(int button);
void MouseUp(int button);
void Scroll(Vector2 delta);

void KeyDown(KeyCode key);
void KeyUp(KeyCode key);
// Typed text (UTF-8). The window sends "\b" for backspace and "\n" for return.
void TypeText(const std::string& utf8);

// Lifts every finger and button and forgets queued events (focus lost, scene reset).
void ReleaseAll();
// Events waiting for a later frame.
int pendingCount();

// Plays a script from the next frame on; its step times count from now (game time). Replaces a
// script already playing.
void PlayScript(const InputScript& script);
// Loads and plays a script file; false (with the errors in the log) when it cannot be loaded.
bool PlayScriptFile(const std::string& path);
void StopScript();
bool scriptPlaying();
// Why the playing script stopped before its end (a tap step whose object is missing or not
// unique), with the source and step; empty otherwise. The failure also asks the engine to quit.
const std::string& scriptError();

// Where a tap step's UI object is: a module above input (the UI) installs the lookup, as input may
// not know about UI objects. Without one every tap step fails.
struct TapTarget {
  bool found = false;
  Vector2 screen;       // pixels: the centre of the object's screen rectangle
  std::string problem;  // when not found: why, naming the object
};
using TapTargetResolver = std::function<TapTarget(const std::string& nameOrPath)>;
void SetTapTargetResolver(TapTargetResolver resolver);
}  // namespace InputEvents

}  // namespace engine
