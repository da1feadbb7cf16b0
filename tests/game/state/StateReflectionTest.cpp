// Scene files and data assets name the flow's types and designer fields: they must be registered
// under those names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GameState.h"

// Renaming a listed type or field in the code without keeping its registered name makes this test
// fail.
TEST(FlowReflection, TypesAndDesignerFieldsAreRegisteredByName) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const std::vector<Case> cases = {
      {"CustomGameManager", {"_isBonusLevel", "m_AndroidAppKey", "m_IOSAppKey", "m_UseMainCamera", "_forceMeshSelection",
                             "_forceNoTayloring"}},
      {"GameManager", {"_isBonusLevel"}},
      {"GlobalStateManager", {"StartState"}},
      {"DemoLevelingManager", {"m_IsRandomSeededOnLevels", "m_LevelingVariables", "m_ForceLevel",
                               "m_ForcedLevelNumber", "_numberOfLevelsToSkipOnLoop", "_initialLevelpipeline"}},
      {"DemoLevelingVariables", {"TargetFrameRate", "LevelPipeline", "WelcomeMessages", "PlayerColors",
                                 "PlayerSizeMultiplier"}},
      {"GameLevelingManager", {"m_IsRandomSeededOnLevels", "m_LevelingVariables", "m_ForceLevel", "m_ForcedLevelNumber"}},
      {"GameLevelingVariables", {"TargetFrameRate", "LevelPipeline", "AdjustPerfectDistanceIn", "AdjustPerfectDistanceOut",
                                 "AdjustGoodBlendOffset", "ResizePerfectWindow", "SmoothMaxTargetValue"}},
      {"LevelPipelineScriptable", {"ReloadSameScene", "TutorialScenes", "LoopingScenes", "BonusScenes",
                                   "BonusSceneOccurenceStep"}},
      {"MilestoneModel", {"defaultEnvironment", "worlds"}},
      {"WorldModel", {"environment", "levelAmount"}},
      {"EnvironmentView", {"milestoneModel"}},
  };
  // Only the presence of a name is checked, not the type of the field. A missing type ends the
  // test at once, since its fields could not be looked up, while a missing field is reported and
  // the loop goes on.
  for (const Case& c : cases) {
    const engine::TypeInfo* type = engine::Reflection::FindType(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << c.type << "." << field;
  }
  EXPECT_FALSE(engine::Reflection::FindType("LevelingVariablesBase")->create) << "only concrete assets are made";
}

// The end of a level runs through delayed calls identified by method name, as the manager's tests
// see when they ask whether "FinishEndLevel" is pending. Both steps therefore have to be
// registered under exactly these names.
TEST(FlowReflection, TheEndOfLevelStepsAreNamedOperations) {
  const engine::TypeInfo& type = CustomGameManager::StaticType();
  EXPECT_EQ(type.methods.count("DoEndLevel"), 1u);
  EXPECT_EQ(type.methods.count("FinishEndLevel"), 1u);
}

TEST(FlowReflection, GameStatesAreNamed) {
  const engine::TypeDesc& desc = engine::TypeOf<BaseTemplate::Utils::GameState>();
  // Starts at a value that no state here has, so the 2 read below must have been written by the
  // lookup. The names are checked in both directions, from name to number and from number to name.
  int value = -1;
  EXPECT_TRUE(desc.EnumValue("SUCCESS", &value));
  EXPECT_EQ(value, 2);
  EXPECT_STREQ(desc.EnumName(3), "FAILURE");
  EXPECT_STREQ(desc.EnumName(0), "MAIN_MENU");
}
