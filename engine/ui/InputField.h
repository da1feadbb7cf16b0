#pragma once
// InputField: a one-line text input. A press on it selects it and starts editing; typed text from
// Input::inputString() goes in while it is selected ("\b" deletes the last character, "\n" ends the
// edit), up to characterLimit characters (0: no limit). Leaving it (a press elsewhere, Deactivate)
// ends the edit too. The text shows in textComponent; the placeholder shows while the text is empty.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class TextLabel;

class InputField : public Selectable, public IUpdateSelectedHandler {
  ATELIER_OBJECT(InputField, Selectable)
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; notifies onValueChanged when it changes.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  TextLabel* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(TextLabel* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void Awake() override;
  void OnDisable() override;

  // Code points of a UTF-8 string (what the limit counts).
  static int CharacterCount(const std::string& utf8);

 private:
  void Set(std::string t, bool notify);
  void Refresh();
  void Type(const std::string& typed);

  std::string text_;
  int characterLimit_ = 0;
  bool readOnly_ = false;
  Ref<TextLabel> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace engine
