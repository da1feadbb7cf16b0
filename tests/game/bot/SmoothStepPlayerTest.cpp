// The bot's ironing step: the box it irons over follows the overlay as it is deformed now, and a
// garment that stays crumpled is ironed in ever denser passes until the sixth ends the run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/painting/PaintAlongTool.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bot/SmoothStepPlayer.h"
#include "game/bot/StepPlayer.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "tests/game/bot/BotStage.h"

namespace atelier::test {

using engine::Vector3;

TEST(SmoothStepPlayer, TheOverlayBoxFollowsTheOverlayAsItIsDeformedNow) {
  TestWorld world;
  // Three vertices of an overlay at (1, 0, 0); "Stretch" moves vertex 1 by +2 in x and vertex 2
  // by -3 in y at weight 100.
  engine::Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  mesh.AddBlendShape("Stretch", {{0, 0, 0}, {2, 0, 0}, {0, -3, 0}});
  engine::GameObject* overlayObject = world.Object("Overlay");
  overlayObject->transform()->SetPosition({1, 0, 0});
  auto* overlay = overlayObject->AddComponent<engine::SkinnedMeshRenderer>();
  overlay->SetSharedMesh(&mesh);
  engine::GameObject* marker = world.Object("Marker");
  marker->transform()->SetPosition({5, 5, 0});
  auto* cloth = marker->AddComponent<CharacterClothSmooth>();

  // No overlay: a 0.2 box at the marker.
  engine::Bounds box = SmoothStepPlayer::OverlayBox(*cloth);
  EXPECT_EQ(box.min(), Vector3(4.9f, 4.9f, 0));
  EXPECT_EQ(box.max(), Vector3(5.1f, 5.1f, 0));

  cloth->_renderer = overlay;
  // Weight w: vertex 1 at x = 1 + 1 + 2w/100, vertex 2 at y = 1 - 3w/100 (world).
  struct Case {
    float weight;
    Vector3 min, max;
  } cases[] = {
      {0, {1, 0, 0}, {2, 1, 0}},
      {50, {1, -0.5f, 0}, {3, 0, 0}},
      {100, {1, -2, 0}, {4, 0, 0}},
      {0, {1, 0, 0}, {2, 1, 0}},  // and back
  };
  for (const Case& c : cases) {
    overlay->SetBlendShapeWeight(0, c.weight);
    box = SmoothStepPlayer::OverlayBox(*cloth);
    EXPECT_EQ(box.min(), c.min) << "weight " << c.weight;
    EXPECT_EQ(box.max(), c.max) << "weight " << c.weight;
  }
}

TEST(SmoothStepPlayer, AGarmentThatStaysCrumpledIsIronedDenserEachPassUntilTheSixthEndsTheRun) {
  ToolsLevel level;
  ToolsScene& t = level.tools;
  BotStage& stage = level.stage;
  StepPlayer idle(stage.session);
  ASSERT_TRUE(stage.Begin(idle, GameplayAction::Resize, 20.0f)) << t.s.world.log().Dump();
  t.s.character->HandleNextGameplay();  // on to the ironing without sizing
  SmoothStepPlayer smooth(stage.session);
  ASSERT_TRUE(stage.Begin(smooth, GameplayAction::Smooth, 20.0f)) << t.s.world.log().Dump();
  ASSERT_TRUE(stage.Play(smooth, [&] { return !smooth.ironPath().empty(); }, 20.0f));
  t.painter->SetEnabled(false);  // the iron takes no crumple away

  std::vector<size_t> pathPoints;  // per pass
  stage.Play(
      smooth,
      [&] {
        const auto pass = static_cast<size_t>(smooth.pass());  // reaches 6 as the run ends
        if (pass == pathPoints.size() && pass < SmoothStepPlayer::kMaxSmoothPasses)
          pathPoints.push_back(smooth.ironPath().size());
        return false;
      },
      60.0f);
  EXPECT_EQ(stage.session.report.stuck, "Smooth: garment 1 still crumpled after 6 passes");
  EXPECT_EQ(smooth.pass(), SmoothStepPlayer::kMaxSmoothPasses);
  ASSERT_EQ(pathPoints.size(), static_cast<size_t>(SmoothStepPlayer::kMaxSmoothPasses));
  for (size_t i = 1; i < pathPoints.size(); ++i) EXPECT_GT(pathPoints[i], pathPoints[i - 1]) << "pass " << i + 1;
  EXPECT_TRUE(t.smooth[0].cloth->active());
  EXPECT_FALSE(stage.session.finger.down());
}

}  // namespace atelier::test
