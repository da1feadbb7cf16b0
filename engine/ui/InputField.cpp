/*
 * Holds a UTF-8 text and edits it from typed input while focused. Input flows from
 * OnUpdateSelected() through Type() to Set(), which cuts the text to the limit, stores it,
 * refreshes the label and placeholder and notifies listeners. Selection starts an edit;
 * deselection, disabling or a typed line break ends it through DeactivateInputField().
 */
#include "engine/ui/InputField.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

namespace engine {

ATELIER_REFLECT(InputField) {
  b.Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit_)
      .Field("readOnly", &InputField::readOnly_)
      .Field("textComponent", &InputField::textComponent_)
      .Field("placeholder", &InputField::placeholder_);
}

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte is taken as the start of a code
// point.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `n` code points.
std::string Truncate(const std::string& s, int n) {
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      // Cuts at the lead byte of the first code point too many, so no character is split: an "a"
      // and a two-byte character with n = 1 are cut at byte 1.
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    bool lead = !IsContinuation(static_cast<unsigned char>(s.back()));
    s.pop_back();
    if (lead) return;
  }
}

}  // namespace

int InputField::CharacterCount(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if (!IsContinuation(c)) ++n;
  return n;
}

void InputField::Awake() {
  Selectable::Awake();
  // Text filled in through reflection has not passed through Set(), so the limit is applied here,
  // without an event.
  if (characterLimit_ > 0) text_ = Truncate(text_, characterLimit_);
  Refresh();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::SetText(const std::string& t) { Set(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Set(t, false); }

// `t` is a copy, which lets SetCharacterLimit() pass text_ itself. Unchanged text still refreshes
// the label but raises no event.
void InputField::Set(std::string t, bool notify) {
  if (characterLimit_ > 0) t = Truncate(t, characterLimit_);
  if (t == text_) {
    Refresh();
    return;
  }
  text_ = std::move(t);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int n) {
  characterLimit_ = n < 0 ? 0 : n;
  if (characterLimit_ > 0) Set(text_, true);
}

void InputField::SetTextComponent(TextLabel* t) {
  textComponent_.Reset(t);
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_.Reset(g);
  Refresh();
}

void InputField::Refresh() {
  if (TextLabel* label = textComponent_.get()) label->SetText(text_);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly_) return;
  // Set before selecting, so the field already counts as focused while selection handlers run.
  focused_ = true;
  if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again returns early and onEndEdit
  // is not raised twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  if (IsInteractable() && !readOnly_) focused_ = true;
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  const std::string& typed = Input::inputString();
  if (!typed.empty()) Type(typed);
}

void InputField::Type(const std::string& typed) {
  // Works on a copy and calls Set() once, so a batch of several characters raises at most one
  // onValueChanged.
  std::string t = text_;
  bool end = false;
  for (size_t i = 0; i < typed.size() && !end; ++i) {
    char ch = typed[i];
    if (ch == '\b') {
      PopCodePoint(t);
    } else if (ch == '\n' || ch == '\r') {
      end = true;
    } else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
      // other control characters are not text
    } else {
      // Whole code points only: a lead byte brings its continuation bytes.
      size_t j = i + 1;
      while (j < typed.size() && IsContinuation(static_cast<unsigned char>(typed[j]))) ++j;
      // At the limit a character is dropped whole, but the loop goes on, so a later backspace in
      // the batch still works.
      if (characterLimit_ == 0 || CharacterCount(t) < characterLimit_) t.append(typed, i, j - i);
      i = j - 1;
    }
  }
  Set(std::move(t), true);
  if (end) {
    // Runs after Set(), so onEndEdit carries the final text. The selection is compared afterwards
    // because a listener may have moved it.
    DeactivateInputField();
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  }
}

}  // namespace engine
