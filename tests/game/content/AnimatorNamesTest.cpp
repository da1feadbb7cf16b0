// The animator names of the game code against the controllers of the game's own content (the
// build's content folder): every trigger, integer and state the code fires or plays is declared, with
// that kind, by each controller it is sent to. A renamed parameter on either side fails here instead
// of leaving an animation silently unplayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "game/gameplay/AnimatorNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;

namespace {

// Loads controllers by short name through AssetDatabase and searches them for the AnimatorNames
// constants. SetUp selects the content folder before a test asks for a controller, because the
// paths that Controller builds are relative to it. One test matches parameters by name and kind,
// the other looks for a state by name; both only read the loaded controllers and play nothing.
class AnimatorNamesContent : public ::testing::Test {
 protected:
  void SetUp() override { engine::ContentDir::SetCurrent(GameContentDir()); }
  static const AnimatorController* Controller(const std::string& name) {
    return engine::AssetDatabase::Load<AnimatorController>("anim/" + name + ".asset.json");
  }
  TestWorld w;
};

TEST_F(AnimatorNamesContent, EveryParameterIsDeclaredWithItsKindByItsControllers) {
  using Type = AnimatorControllerParameterType;
  struct Case {
    const char* name;
    Type type;
    std::vector<const char*> controllers;
  };
  // A name sent to several controllers must be declared by each of them, so these 15 rows make 23
  // checks. When the code starts to send a name to another controller, add that controller to its
  // row.
  const Case cases[] = {
      {AnimatorNames::kHappy, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kAngry, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kSmile, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kReact, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kYes, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kEnd, Type::Trigger, {"Avatar", "ClothRig"}},
      {AnimatorNames::kRandom, Type::Int, {"Avatar", "ClothRig"}},
      {AnimatorNames::kOpen, Type::Trigger, {"Curtain"}},
      {AnimatorNames::kClose, Type::Trigger, {"Curtain"}},
      {AnimatorNames::kValidate, Type::Trigger, {"AnchorTarget"}},
      {AnimatorNames::kPerfect, Type::Trigger, {"Status"}},
      {AnimatorNames::kGood, Type::Trigger, {"Status"}},
      {AnimatorNames::kTooFar, Type::Trigger, {"Status"}},
      {AnimatorNames::kSelected, Type::Bool, {"ShopTab", "GiftCell"}},
      {AnimatorNames::kAppear, Type::Trigger, {"CurrencyVideoButton"}},
  };
  for (const Case& c : cases) {
    for (const char* controllerName : c.controllers) {
      const AnimatorController* controller = Controller(controllerName);
      ASSERT_NE(controller, nullptr) << controllerName;
      // Starts at null for every pair of name and controller, so a match in one controller can't
      // count for the next.
      const engine::AnimatorControllerParameter* found = nullptr;
      for (const auto& p : controller->parameters())
        if (p.name == c.name) found = &p;
      // Stops the test here because the next line reads through `found`; a wrong kind is only
      // noted, and the remaining pairs are still checked.
      ASSERT_NE(found, nullptr) << controllerName << " declares no parameter \"" << c.name << "\"";
      EXPECT_EQ(found->type, c.type) << controllerName << " \"" << c.name << "\"";
    }
  }
}

TEST_F(AnimatorNamesContent, TheIdleStateIsOnTheBaseLayerOfTheAvatarAndItsRig) {
  for (const char* controllerName : {"Avatar", "ClothRig"}) {
    const AnimatorController* controller = Controller(controllerName);
    ASSERT_NE(controller, nullptr) << controllerName;
    // Must come before the lookup below, which takes layer 0 without a check of its own.
    ASSERT_FALSE(controller->layers().empty()) << controllerName;
    bool found = false;
    // Only layer 0 is searched, so a state of that name on a higher layer doesn't count.
    for (const auto& state : controller->layers()[0].states) found = found || state.name == AnimatorNames::kIdle;
    EXPECT_TRUE(found) << controllerName << " has no state \"" << AnimatorNames::kIdle << "\" on its base layer";
  }
}

}  // namespace
