// The pointer-over-interface test and the colour match of the item panel.
#include <gtest/gtest.h>

#include "engine/input/InputEvents.h"
#include "game/gameplay/CustomTools.h"
#include "tests/engine/ui/UITestScene.h"

namespace atelier::test {
namespace {

using engine::Color;

TEST(CustomTools, IsOverUIKeepsTheControlsUnderThePointerTopmostFirst) {
  UITestScene w;
  w.Panel("Back", nullptr, {}, {600, 600});
  w.Panel("ArrowLeft", nullptr, {0, 0}, {200, 200});
  auto pointAt = [&](engine::Vector2 canvas) {
    engine::InputEvents::MouseMove(UITestScene::Px(canvas));
    w.Frame();
  };

  pointAt({0, 0});
  EXPECT_TRUE(CustomTools::IsOverUI());
  EXPECT_TRUE(CustomTools::IsOverUI("ArrowLeft"));
  EXPECT_FALSE(CustomTools::IsOverUI("Back"));  // under the arrow

  pointAt({250, 0});
  // The name test reads the list of the last cast until the next one.
  EXPECT_TRUE(CustomTools::IsOverUI("ArrowLeft"));
  EXPECT_TRUE(CustomTools::IsOverUI());
  EXPECT_TRUE(CustomTools::IsOverUI("Back"));

  pointAt({0, 800});
  EXPECT_FALSE(CustomTools::IsOverUI());
  EXPECT_FALSE(CustomTools::IsOverUI("Back"));
  EXPECT_FALSE(CustomTools::IsOverUI(""));
}

TEST(CustomTools, ColoursMatchWhenTheirHundredthsAreEqual) {
  struct Case {
    Color a, b;
    bool equal;
  };
  const Case cases[] = {
      {{0.5f, 0.25f, 1, 1}, {0.5f, 0.25f, 1, 1}, true},
      {{0.501f, 0.2f, 0.3f, 1}, {0.509f, 0.2f, 0.3f, 1}, true},  // both 50
      {{0.50f, 0.2f, 0.3f, 1}, {0.49f, 0.2f, 0.3f, 1}, false},
      {{0.5f, 0.2f, 0.3f, 1}, {0.5f, 0.2f, 0.3f, 0.5f}, false},  // alpha counts
      {{0, 0, 0, 0}, {0.009f, 0.009f, 0.009f, 0.009f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CustomTools::IsEquals(c.a, c.b), c.equal) << c.a.r << " " << c.b.r << " " << c.a.a << " " << c.b.a;
    EXPECT_EQ(CustomTools::IsEquals(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace atelier::test
