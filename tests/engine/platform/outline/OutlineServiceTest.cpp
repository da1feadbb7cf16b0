/*
 * Checks which outlines the service lists, and in what order, as outlines, their renderers, their
 * objects and the global switch change. The fixture builds named objects that carry a renderer and
 * an outline in its own test world, and the tests mostly compare the names of the listed renderers
 * with an expected list. No frame is run, so every query has to reflect the state left by the
 * calls just before it. The last test only looks the type up by name through reflection.
 */
#include "engine/platform/outline/OutlineService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/platform/outline/Outline.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

class OutlineServiceTest : public ::testing::Test {
 protected:
  // The outline counts as enabled once it is added, so the order of these calls is the order in
  // which the names are expected back.
  Outline* Outlined(const std::string& name) {
    GameObject* go = world.Object(name);
    go->AddComponent<MeshRenderer>();
    return go->AddComponent<Outline>();
  }
  static std::vector<std::string> Drawn() {
    std::vector<std::string> names;
    for (const OutlineDraw& d : OutlineService::OutlinedRenderers()) names.push_back(d.renderer->gameObject()->name());
    return names;
  }
  TestWorld world;
};

TEST_F(OutlineServiceTest, ListsEnabledOutlinesOfVisibleRenderersWithTheirLook) {
  Outline* a = Outlined("A");
  a->color = Color(1, 0, 0, 1);
  a->width = 3.0f;
  Outlined("B");
  EXPECT_TRUE(OutlineService::enabled());
  std::vector<OutlineDraw> draws = OutlineService::OutlinedRenderers();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].renderer, a->gameObject()->GetComponent<Renderer>());
  EXPECT_TRUE(draws[0].color == Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(draws[0].width, 3.0f);
}

TEST_F(OutlineServiceTest, GlobalSwitchHidesEveryOutline) {
  Outlined("A");
  OutlineService::SetEnabled(false);
  EXPECT_FALSE(OutlineService::enabled());
  EXPECT_TRUE(Drawn().empty());
  OutlineService::SetEnabled(true);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"A"});
}

TEST_F(OutlineServiceTest, SkipsDisabledOutlinesInactiveObjectsAndHiddenRenderers) {
  Outline* disabled = Outlined("DisabledOutline");
  Outline* inactive = Outlined("InactiveObject");
  Outline* hidden = Outlined("DisabledRenderer");
  Outlined("Shown");
  GameObject* bare = world.Object("NoRenderer");
  bare->AddComponent<Outline>();

  disabled->SetEnabled(false);
  inactive->gameObject()->SetActive(false);
  hidden->gameObject()->GetComponent<Renderer>()->SetEnabled(false);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"Shown"});

  // Switched back, they come back in the order they were enabled.
  inactive->gameObject()->SetActive(true);
  disabled->SetEnabled(true);
  // Only the renderer was off here, so its outline kept its place and returns at the front, while
  // the other two were listed anew behind Shown.
  hidden->gameObject()->GetComponent<Renderer>()->SetEnabled(true);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"DisabledRenderer", "Shown", "InactiveObject", "DisabledOutline"}));
}

TEST_F(OutlineServiceTest, DestroyedOutlineIsNoLongerListed) {
  Outline* a = Outlined("A");
  Outlined("B");
  Object::DestroyImmediate(a);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"B"});
}

TEST_F(OutlineServiceTest, SwitchIsPerEngine) {
  OutlineService::SetEnabled(false);
  {
    // A second world inside the first starts with its own switch on. Once it is gone, the service
    // answers for the outer world again, which is still off.
    TestWorld other;
    EXPECT_TRUE(OutlineService::enabled());
  }
  EXPECT_FALSE(OutlineService::enabled());
}

TEST(OutlineReflectionTest, DesignerFieldsAreReflected) {
  const TypeInfo* type = Reflection::FindType("Outline");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("color"), nullptr);
  EXPECT_NE(type->FindField("width"), nullptr);
}

}  // namespace
