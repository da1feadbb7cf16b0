#include <gtest/gtest.h>

#include "engine/core/Reflection.h"

using namespace engine;

// Scene files name the UI types and set their fields by name.
TEST(UIReflection, TypesAndFieldsByName) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Canvas", {"sortingOrder", "overrideSorting", "referenceResolution", "matchWidthOrHeight"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
      {"Image", {"color", "raycastTarget", "sprite", "type", "fillMethod", "fillAmount", "fillOrigin", "fillClockwise"}},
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
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(t->create) << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  EXPECT_TRUE(Reflection::FindType("Sprite")->IsAsset());
  EXPECT_TRUE(Reflection::FindType("Image")->IsComponent());
}
