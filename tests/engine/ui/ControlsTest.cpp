/*
 * Drives text fields, toggles and buttons with simulated input and checks the resulting state,
 * callbacks and tints. Input is queued first and takes effect when the scene runs a frame, so
 * checks follow a frame, a tap or a timed run. Positions are canvas units measured from the
 * centre, which Px turns into screen pixels. Field bundles an input field with its label and
 * placeholder and logs its callbacks, while Type sends text and advances one frame.
 */
#include <gtest/gtest.h>

#include "engine/input/InputEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LabelText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// Must be declared after the scene, so that it is destroyed first and can still reach the field to
// take its listeners off.
struct Field {
  InputField* field;
  LabelText* label;
  Text* placeholder;
  std::vector<std::string> changes, ends;

  Field(UITestScene& w, Vector2 pos) {
    Image* box = w.Panel("Nickname", nullptr, pos, {600, 120});
    field = box->gameObject()->AddComponent<InputField>();
    label = w.Rect("Text", box->transform(), {}, {580, 100})->gameObject()->AddComponent<LabelText>();
    placeholder = w.Rect("Placeholder", box->transform(), {}, {580, 100})->gameObject()->AddComponent<Text>();
    placeholder->SetText("Your name");
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    // The address of this object is the listener's key, and the destructor removes the callbacks
    // by the same key. The lambdas write into its vectors, so a callback left behind would touch
    // freed memory.
    field->onValueChanged.Add(this, [this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Add(this, [this](const std::string& s) { ends.push_back(s); });
  }
  // The field outlives us (its edit ends when the world shuts down).
  ~Field() {
    field->onValueChanged.Remove(this);
    field->onEndEdit.Remove(this);
  }
};

// One call makes one frame's worth of text, so a several-letter string reports a single change.
void Type(UITestScene& w, const std::string& text) {
  InputEvents::TypeText(text);
  w.Frame();
}

}  // namespace

TEST(InputField, TakesTypedTextWhileSelected) {
  UITestScene w;
  Field f(w, {0, 300});
  Type(w, "ignored");  // not selected yet
  EXPECT_EQ(f.field->text(), "");
  EXPECT_TRUE(f.placeholder->enabled());

  w.Tap(UITestScene::Px({0, 300}));
  EXPECT_TRUE(f.field->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), f.field->gameObject());
  // Two frames of typing give two notifications, each carrying the whole text so far: "Zen", then
  // "Zenalu".
  Type(w, "Zen");
  Type(w, "alu");
  EXPECT_EQ(f.field->text(), "Zenalu");
  EXPECT_EQ(f.label->text(), "Zenalu");
  EXPECT_FALSE(f.placeholder->enabled());
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Zen", "Zenalu"}));

  // Backspaces arrive as characters in the typed text; two of them cut "Zenalu" to "Zena".
  Type(w, "\b\b");
  EXPECT_EQ(f.field->text(), "Zena");
  // Characters are handled in order: "!" is added before the newline ends the edit, and the
  // newline itself is not stored.
  Type(w, "!\n");
  EXPECT_EQ(f.field->text(), "Zena!");
  EXPECT_EQ(f.ends, (std::vector<std::string>{"Zena!"}));
  EXPECT_FALSE(f.field->isFocused());
  Type(w, "x");
  EXPECT_EQ(f.field->text(), "Zena!");

  // A press elsewhere ends the edit too.
  w.Tap(UITestScene::Px({0, 300}));
  // Focusing again keeps the old text and appends to it, giving "Zena!?".
  Type(w, "?");
  w.Tap(UITestScene::Px({0, -600}));
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(f.ends.back(), "Zena!?");
}

TEST(InputField, CharacterLimitCountsCharacters) {
  UITestScene w;
  Field f(w, {});
  f.field->SetCharacterLimit(5);
  f.field->ActivateInputField();
  Type(w, "Chlo\xC3\xA9");  // "Chloé": 5 characters, 6 bytes
  // The limit is already reached, so these letters are dropped and no change is reported.
  Type(w, "xyz");
  EXPECT_EQ(f.field->text(), "Chlo\xC3\xA9");
  // One backspace removes both bytes of the last character, never leaving half of it.
  Type(w, "\b");
  EXPECT_EQ(f.field->text(), "Chlo");
  f.field->SetTextWithoutNotify("Vestora");
  EXPECT_EQ(f.field->text(), "Vesto");
  EXPECT_EQ(f.label->text(), "Vesto");
  // The two are the typed name and the backspace; the rejected letters and the silent set add
  // none.
  EXPECT_EQ(f.changes.size(), 2u);
  EXPECT_EQ(InputField::CharacterCount("\xC3\xA9t\xC3\xA9"), 3);
}

TEST(Toggle, ClicksFlipItAndGroupsKeepOneOn) {
  UITestScene w;
  auto makeToggle = [&](const std::string& name, Vector2 pos) {
    Image* bg = w.Panel(name, nullptr, pos, {100, 100});
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->SetGraphic(w.Panel("Check", bg->transform(), {}, {50, 50}));
    return t;
  };
  Toggle* a = makeToggle("A", {-200, 0});
  std::vector<bool> seen;
  // The vector's address is just the key for this listener.
  a->onValueChanged.Add(&seen, [&](bool on) { seen.push_back(on); });
  EXPECT_FLOAT_EQ(a->graphic()->tint().a, 0);  // checkmark hidden while off
  w.Tap(UITestScene::Px({-200, 0}));
  EXPECT_TRUE(a->isOn());
  EXPECT_FLOAT_EQ(a->graphic()->tint().a, 1);
  w.Tap(UITestScene::Px({-200, 0}));
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // Sets the state without calling the listener, so the log keeps its two entries. It also leaves
  // A on for the group part below.
  a->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen.size(), 2u);

  // Radio buttons.
  auto* group = w.Object("Group")->AddComponent<ToggleGroup>();
  Toggle* b = makeToggle("B", {0, 0});
  a->SetGroup(group);
  b->SetGroup(group);
  w.Frame();
  EXPECT_TRUE(a->isOn());
  // Turning B on makes the group turn A off, and A's listener hears of it like any other change.
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(seen.back(), false);
  w.Tap(UITestScene::Px({0, 0}));  // the one on stays on
  EXPECT_TRUE(b->isOn());
  group->SetAllowSwitchOff(true);
  w.Tap(UITestScene::Px({0, 0}));
  EXPECT_FALSE(b->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());

  // A group without switching off turns its first toggle on when it starts with none on.
  auto* fresh = w.Object("Fresh")->AddComponent<ToggleGroup>();
  Toggle* c = makeToggle("C", {200, 0});
  c->SetGroup(fresh);
  // The group picks its default during a frame, not inside SetGroup.
  w.Frame();
  EXPECT_TRUE(c->isOn());
}

TEST(Button, TintsItsGraphicByState) {
  UITestScene w;
  Image* img = w.Panel("Button", nullptr, {}, {200, 200});
  auto* b = img->gameObject()->AddComponent<Button>();
  w.Frame();
  EXPECT_TRUE(img->tint() == b->colors().normalColor);
  InputEvents::PointerDown(UITestScene::Px({0, 0}));
  // The colours are compared exactly, so the run must be long enough for the tint to arrive at its
  // target.
  w.Seconds(0.2f);
  EXPECT_TRUE(img->tint() == b->colors().pressedColor);
  // Released before disabling, so the last check starts from a button that is no longer held.
  InputEvents::PointerUp();
  w.Frame();
  b->SetInteractable(false);
  w.Seconds(0.2f);
  EXPECT_TRUE(img->tint() == b->colors().disabledColor);
  EXPECT_FLOAT_EQ(img->finalColor().a, b->colors().disabledColor.a);
}
