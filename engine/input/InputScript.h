#pragma once
// InputScript: a recorded sequence of finger steps, played back as input (autoplay tests, demos).
// The file is a JSON array of steps
//   {"t": 0.5, "phase": "down", "x": 0.5, "y": 0.25, "finger": 0}
//   {"t": 2.0, "tap": "ShopButton"}
//   {"t": 2.5, "text": "Mira\n"}
// t: seconds of game time from the start of playback, never decreasing; phase: "down", "move" or
// "up"; x, y: viewport position 0..1, origin bottom-left; finger: 0 or 1 (default 0). A finger goes
// down before it moves or lifts, and lifts before it goes down again. A tap step names a UI object
// (its name, or its path from the canvas: "Canvas/Menu/ShopButton") instead of a position: when it
// plays, the finger goes down on the centre of that object's screen rectangle and lifts a frame
// later. The name is looked up when the step plays (InputEvents::SetTapTargetResolver). A text step
// types its UTF-8 text in that frame, as a keyboard would ("\b" deletes, "\n" ends an edit): it goes
// to the text input that has the focus (tap the input first).
#include <string>
#include <vector>

namespace engine {

struct InputScriptStep {
  enum class Phase { Down, Move, Up, Tap, Text };
  double t = 0;
  Phase phase = Phase::Down;
  float x = 0, y = 0;
  int finger = 0;
  std::string target;  // the UI object a Tap step names, the text a Text step types
};

class InputScript {
 public:
  // Parses script text; `source` names it in errors. On failure returns false with every problem
  // found in `error` (one per line), each naming the source and the step index (0-based).
  bool Parse(const std::string& text, const std::string& source, std::string* error = nullptr);
  // Reads and parses a file; errors are logged and returned in `error`.
  bool LoadFile(const std::string& path, std::string* error = nullptr);

  const std::vector<InputScriptStep>& steps() const { return steps_; }
  const std::string& source() const { return source_; }
  double duration() const { return steps_.empty() ? 0.0 : steps_.back().t; }

 private:
  std::vector<InputScriptStep> steps_;
  std::string source_;
};

}  // namespace engine
