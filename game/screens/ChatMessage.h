#pragma once
// ChatMessage: one comment line of the chat, "name: text". It slides in from its start position
// to line 0 and moves up one line each time a newer comment arrives, until it has lived its
// lines; then the chat takes it back into its pool. The chat owns every comment object and is the
// only caller.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"

namespace engine {
class ContentSizeFitter;
class RectTransform;
class TextLabel;
}  // namespace engine

class ChatMessage : public engine::Component {
  ATELIER_OBJECT(ChatMessage, engine::Component)
 public:
  // The mood of a comment (and of the chat).
  enum class MessageType : int { Positive = 0, Neutral = 1, Negative = 2 };

  // Finds its rect.
  void Awake() override;

  // Shows the comment on line 0: activated at the start position with its texts, it slides along
  // x to the end position (y stays) from the end of this frame on.
  void Appear(const std::string& name, const std::string& message);
  // One line up: slides to line `_currentLine` + 1 and returns true while that line is below
  // `maxLine`; otherwise deactivates the comment and returns false.
  bool SwitchLine(int maxLine);

  int currentLine() const { return _currentLine; }
  // The anchored position of line `line`.
  engine::Vector2 LinePosition(int line) const;

  // ---- designer fields
  engine::Vector2 _startPosition;  // where a new comment enters
  engine::Vector2 _endPosition;    // line 0
  float _lineOffset = 60;          // canvas units between lines, upwards
  float _animationDuration = 0.25f;
  engine::Ref<engine::TextLabel> _name;
  engine::Ref<engine::TextLabel> _text;

 private:
  engine::Routine AppearSequence();
  // Slides from `from` to `to` over _animationDuration, one step per frame; with `keepY` only x
  // moves until the end, when the position becomes `to` exactly.
  engine::Routine Slide(engine::Vector2 from, engine::Vector2 to, bool keepY);
  void Place(engine::Vector2 position);
  void StartMove(engine::Routine routine);

  engine::Ref<engine::RectTransform> _transform;
  engine::Ref<engine::ContentSizeFitter> _fitter;
  int _currentLine = 0;
  engine::RoutineHandle _move;
};
