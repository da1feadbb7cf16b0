/*
 * Checks that UI types can be built from names alone, as loading a scene file does. The first test
 * looks up types and their fields in the reflection registry. The second builds a small panel
 * through that registry and writes fields straight into memory with SetField, so no setter runs.
 * The values must therefore be picked up when the objects awaken, which is why awakening is
 * suspended before the first object is made and resumed after the last field is written.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;

// Scene files name the UI types and set their fields by name.
TEST(UIReflection, TypesAndFieldsByName) {
  struct Case {
    const char* type;
    // Names that must be found, not a full list: further fields on a type do not fail the test.
    std::vector<const char*> fields;
  };
  // An empty list, as for RectMask2D, still checks that the type is registered, can be created and
  // leaves the reserved names free.
  const Case cases[] = {
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Canvas", {"sortingOrder", "overrideSorting", "referenceResolution", "matchWidthOrHeight"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
      {"Image", {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillAmount", "fillOrigin", "fillClockwise"}},
      {"Text", {"text", "fontSize", "color", "alignment"}},
      {"LabelText", {"text", "fontSize", "color", "alignment"}},
      {"Button", {"interactable", "transition", "colors", "targetGraphic", "onClick"}},
      {"Toggle", {"isOn", "graphic", "group", "interactable"}},
      {"ToggleGroup", {"allowSwitchOff"}},
      {"Scrollbar", {"handleRect", "direction", "value", "size", "numberOfSteps"}},
      {"ScrollRect", {"content", "viewport", "horizontal", "vertical", "movementType", "horizontalScrollbar", "verticalScrollbar"}},
      {"HorizontalLayoutGroup", {"padding", "spacing", "childAlignment", "childControlWidth", "childForceExpandWidth"}},
      {"VerticalLayoutGroup", {"padding", "spacing", "childAlignment"}},
      {"GridLayoutGroup", {"padding", "cellSize", "spacing", "startCorner", "startAxis", "constraint", "constraintCount"}},
      {"ContentSizeFitter", {"horizontalFit", "verticalFit"}},
      {"LayoutElement", {"ignoreLayout", "preferredWidth", "flexibleHeight"}},
      {"InputField", {"text", "characterLimit", "textComponent", "placeholder"}},
      {"RectMask2D", {}},
      {"Mask", {"showMaskGraphic"}},
      {"Texture", {"filterMode", "wrapMode"}},
      {"Sprite", {"texture", "rect", "pivot", "pixelsPerUnit", "border"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = Reflection::FindType(c.type);
    // Ends the whole test on an unknown type, because the lines after it, and the second loop over
    // the same cases, use the result without asking again.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(t->create) << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  // "type", "id" and "enabled" are the scene files' own members.
  for (const Case& c : cases)
    for (const char* reserved : {"type", "id", "enabled"}) EXPECT_EQ(Reflection::FindType(c.type)->FindField(reserved), nullptr) << c.type;
  EXPECT_TRUE(Reflection::FindType("Sprite")->IsAsset());
  // These are registered so that they can be looked up, but they have no create function.
  for (const char* base : {"Graphic", "TextLabel", "LayoutGroup", "HorizontalOrVerticalLayoutGroup"})
    EXPECT_FALSE(Reflection::FindType(base)->create) << base << " is a base, not a component to add";
  EXPECT_TRUE(Reflection::FindType("Image")->IsComponent());
}

namespace {
// Writes a field by name. T is deduced from the argument and must be exactly the field's type,
// since the cast from a raw address checks nothing: hence Ref<Graphic>(check) instead of an Image
// pointer, and std::string instead of a literal. The object is first cast to the pointer its type
// info works with. An unknown name fails the test and leaves this function before the write, but
// the caller carries on.
template <class T, class C>
void SetField(C* c, const char* name, T value) {
  const TypeInfo& t = c->GetType();
  const FieldInfo* f = t.FindField(name);
  ASSERT_NE(f, nullptr) << name;
  *static_cast<T*>(f->Address(t.cast(c))) = value;
}
}  // namespace

// What a scene load does: objects made with awakening held back, fields written by name, then Awake.
TEST(UIReflection, FieldsWrittenBeforeAwakeTakeEffect) {
  atelier::test::UITestScene w;
  // Has to precede the components, or they would awaken with default values before their fields
  // are written.
  w.engine().SuspendAwake();
  GameObject* root = GameObject::Create("Panel", w.canvasObject->transform());
  root->ReplaceTransform(*Reflection::FindType("RectTransform"));
  auto* check = static_cast<Image*>(GameObject::Create("Check", root->transform())->AddComponent(*Reflection::FindType("Image")));
  auto* toggle = static_cast<Toggle*>(root->AddComponent(*Reflection::FindType("Toggle")));
  SetField(toggle, "isOn", true);
  SetField(toggle, "graphic", Ref<Graphic>(check));
  GameObject* barObject = GameObject::Create("Bar", root->transform());
  GameObject* handleObject = GameObject::Create("Handle", barObject->transform());
  // Must come before the handle is assigned below: the dynamic_cast there gives null for a plain
  // Transform.
  handleObject->ReplaceTransform(*Reflection::FindType("RectTransform"));
  auto* bar = static_cast<Scrollbar*>(barObject->AddComponent(*Reflection::FindType("Scrollbar")));
  SetField(bar, "handleRect", Ref<RectTransform>(dynamic_cast<RectTransform*>(handleObject->transform())));
  SetField(bar, "value", 0.5f);
  SetField(bar, "size", 0.25f);
  auto* label = static_cast<Text*>(GameObject::Create("Label", root->transform())->AddComponent(*Reflection::FindType("Text")));
  auto* field = static_cast<InputField*>(root->AddComponent(*Reflection::FindType("InputField")));
  SetField(field, "text", std::string("Vestora"));
  // The label's own text is never written, so what it shows at the end can only have come through
  // the input field.
  SetField(field, "textComponent", Ref<TextLabel>(label));
  w.engine().ResumeAwake();
  // Awakens the root together with its children, in one go after the references between them are
  // set.
  w.engine().AwakeTree(root);

  EXPECT_FLOAT_EQ(check->tint().a, 1);  // on: the checkmark shows
  auto* handle = dynamic_cast<RectTransform*>(handleObject->transform());
  // The size takes 0.25 of the track and leaves 0.75 to travel. Half of that puts the handle from
  // 0.375 to 0.625.
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.5f * 0.75f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.5f * 0.75f + 0.25f);
  EXPECT_EQ(label->text(), "Vestora");
}
