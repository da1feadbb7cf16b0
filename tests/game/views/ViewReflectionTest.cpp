// Scene files name the views, their designer fields and the operations their buttons call: they
// must be registered under those names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/state/MilestoneStateParameters.h"
#include "game/views/TitleDisplayMode.h"

// Looks every name up as a string, the way a scene file refers to it, so a C++ rename that also
// changes the registered name fails here and not when a scene is read. An empty list means that
// just the type itself is looked up.
TEST(ViewReflection, ViewsAndTheirDesignerFieldsAreRegisteredByName) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> methods;
  };
  // Shared by the two menu variants: both have to offer the same fields, among them the group and
  // fade times that the other views also register.
  const std::vector<const char*> menu = {"m_CanvasGroup", "m_FadeInTime", "m_FadeOutTime", "m_TitleImage",
                                         "m_Title",       "m_Level",      "m_TapToPlay",   "m_PlayCollider",
                                         "m_TitleDisplay", "m_LevelPrefix"};
  const std::vector<Case> cases = {
      {"UIManager", {}, {}},
      {"MainMenuView", menu, {"OnPlayLevel"}},
      {"MainMenuViewLabel", menu, {"OnPlayLevel"}},
      {"GameView", {"m_CanvasGroup", "m_FadeInTime", "m_FadeOutTime"}, {}},
      {"SuccessView", {"m_CanvasGroup", "m_FadeInTime", "m_FadeOutTime", "_timed", "_duration"}, {"OnContinueButton"}},
      {"FailureView", {"m_CanvasGroup", "m_FadeInTime", "m_FadeOutTime", "_timed", "_duration"}, {"OnContinueButton"}},
      {"MilestoneProgressView",
       {"milestoneModel", "milestoneItemTemplate", "itemsContainer", "currentWorldIcon", "nextWorldIcon",
        "currentLevelToSet", "didPopulate"},
       {"Cheat_SetCurrentLevel"}},
      {"MilestoneItemView", {"milestoneImage", "lerpChangeDuration"}, {}},
      {"MilestoneModel", {"defaultEnvironment", "worlds", "milestoneStateParameters"}, {}},
      {"WorldModel", {"worldIcon", "environment", "levelAmount"}, {}},
  };
  for (const Case& c : cases) {
    const engine::TypeInfo* type = engine::Reflection::FindType(c.type);
    // Ends the whole test at the first unknown type, since the checks below go through the
    // pointer.
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_TRUE(type->IsComponent() || type->IsAsset()) << c.type;
    for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << c.type << "." << field;
    for (const char* method : c.methods) EXPECT_EQ(type->methods.count(method), 1u) << c.type << "." << method;
  }
  // The two menus use one field name for different label types, so a lookup by name alone would
  // not notice a mix-up.
  EXPECT_EQ(engine::Reflection::FindType("MainMenuView")->FindField("m_Level")->type->name, "Text");
  EXPECT_EQ(engine::Reflection::FindType("MainMenuViewLabel")->FindField("m_Level")->type->name, "LabelText");
  EXPECT_EQ(engine::Reflection::FindType("MainMenuView")->FindField("m_CanvasGroup")->type->name, "CanvasGroup");
}

// Fields are checked by position as well as by name, so reordering the registration fails too. The
// size assertions come first because indexing a shorter list would be out of range.
TEST(ViewReflection, TheMilestoneRecordsAndEnumsAreNamed) {
  const engine::TypeDesc& state = engine::TypeOf<MilestoneStateParameters>();
  ASSERT_EQ(state.fields.size(), 2u);
  EXPECT_EQ(state.fields[0].name, "state");
  EXPECT_EQ(state.fields[1].name, "itemParameters");
  // The nested record is reached through the type of the field that holds it, which also proves
  // that the two descriptions are linked.
  const engine::TypeDesc& item = *state.fields[1].type;
  ASSERT_EQ(item.fields.size(), 2u);
  EXPECT_EQ(item.fields[0].name, "color");
  EXPECT_EQ(item.fields[1].name, "scale");
  // Compared as C strings, by their characters and not by address. Numbering starts at zero, so 2
  // is the third state and 1 the second display mode.
  EXPECT_STREQ(state.fields[0].type->EnumName(2), "Upcoming");
  EXPECT_STREQ(engine::TypeOf<BaseTemplate::UI::TitleDisplayMode>().EnumName(1), "IMAGE");
}
