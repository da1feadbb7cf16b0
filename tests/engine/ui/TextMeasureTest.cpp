// Text measuring for layouts: the estimate until the game font's measurer is installed, then the
// font's own metrics, face by face.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace engine;

TEST(TextMeasureTest, InstalledFontMeasurerSizesLabelsWithTheFont) {
  const FontSet* fonts = FontSet::Default();
  if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  TestWorld world;
  GameObject* go = world.Object("Label");
  EnsureRectTransform(go);
  auto* label = go->AddComponent<Text>();
  label->SetText("Dress up");
  label->SetFontSize(60);
  label->SetFontStyle(FontStyle::Bold);
  Vector2 estimate = UISystem::MeasureText(*label, -1);
  ASSERT_TRUE(UISystem::InstallFontMeasurer());
  Vector2 measured = UISystem::MeasureText(*label, -1);
  EXPECT_NE(measured, estimate);
  EXPECT_EQ(measured, TextLayout::Measure(fonts->face(FontStyle::Bold), "Dress up", 60, 1, -1));
  // Bold is wider than regular.
  EXPECT_GT(measured.x, TextLayout::Measure(fonts->face(FontStyle::Normal), "Dress up", 60, 1, -1).x);
}

}  // namespace
}  // namespace atelier::test
