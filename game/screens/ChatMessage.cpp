/*
 * Places one pooled comment and animates it with a single routine at a time. Appear resets the
 * line count and starts the entry slide, and each SwitchLine replaces the running move with a
 * slide to the next line or ends the comment. The chat decides when to call them and puts the
 * object back in its pool when SwitchLine returns false.
 */
#include "game/screens/ChatMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/screens/SpawnClock.h"  // AdvanceProgress

using engine::Vector2;

ATELIER_REFLECT(ChatMessage) {
  b.Field("_startPosition", &ChatMessage::_startPosition)
      .Field("_endPosition", &ChatMessage::_endPosition)
      .Field("_lineOffset", &ChatMessage::_lineOffset)
      .Field("_animationDuration", &ChatMessage::_animationDuration)
      .Field("_name", &ChatMessage::_name)
      .Field("_text", &ChatMessage::_text);
}

void ChatMessage::Awake() {
  _transform = engine::EnsureRectTransform(gameObject());
  _fitter = GetComponent<engine::ContentSizeFitter>();
}

Vector2 ChatMessage::LinePosition(int line) const {
  return Vector2(_endPosition.x, _endPosition.y + _lineOffset * static_cast<float>(line));
}

void ChatMessage::Place(Vector2 position) {
  if (engine::RectTransform* rect = _transform.get()) rect->SetAnchoredPosition(position);
}

void ChatMessage::StartMove(engine::Routine routine) {
  // Two running moves would both write the position each frame and pull the comment back and
  // forth.
  StopRoutine(_move);
  _move = StartRoutine(std::move(routine));
}

void ChatMessage::Appear(const std::string& name, const std::string& message) {
  _currentLine = 0;
  gameObject()->SetActive(true);
  if (engine::TextLabel* label = _name.get()) label->SetText(name + ":");
  if (engine::TextLabel* label = _text.get()) label->SetText(message);
  // Without a duration the comment stands on line 0 at once.
  Place(_animationDuration > 0 ? _startPosition : _endPosition);
  // The fitter waits for the new texts: it sizes the comment at the end of the frame.
  if (engine::ContentSizeFitter* fitter = _fitter.get()) fitter->SetEnabled(false);
  StartMove(AppearSequence());
}

engine::Routine ChatMessage::AppearSequence() {
  co_await engine::EndOfFrame();
  if (engine::ContentSizeFitter* fitter = _fitter.get()) fitter->SetEnabled(true);
  if (_animationDuration > 0) co_await Slide(_startPosition, _endPosition, true);
}

bool ChatMessage::SwitchLine(int maxLine) {
  ++_currentLine;
  if (_currentLine >= maxLine) {
    StopRoutine(_move);
    gameObject()->SetActive(false);
    return false;
  }
  // Starts from where the comment is now, not from its previous line, so a newer comment arriving
  // in mid-slide causes no jump.
  const Vector2 from = _transform ? _transform->anchoredPosition() : _endPosition;
  // The fitter may still wait for the end of the frame: it is back on before the comment moves.
  if (engine::ContentSizeFitter* fitter = _fitter.get()) fitter->SetEnabled(true);
  StartMove(Slide(from, LinePosition(_currentLine), false));
  return true;
}

engine::Routine ChatMessage::Slide(Vector2 from, Vector2 to, bool keepY) {
  float t = 0;
  while (true) {
    t = AdvanceProgress(t, engine::Time::deltaTime(), _animationDuration);
    if (t >= 1) break;
    Place(keepY ? Vector2(from.x + (to.x - from.x) * t, from.y) : Vector2::Lerp(from, to, t));
    co_await engine::NextFrame();
  }
  // The loop stops without placing the last step, so this sets the exact end, including the y that
  // `keepY` held back.
  Place(to);
}
