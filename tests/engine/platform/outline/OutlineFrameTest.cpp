// Outlines in a frame: the outline module marks the renderers to outline, and each camera that sees
// one gets a hull of it, pushed out by the outline's width in pixels at the renderer's depth.
// Read from a null backend that keeps full descriptions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/render/FrameDescription.h"
#include "tests/engine/render/FrameRecorder.h"

namespace atelier::test {
namespace {

using namespace engine;

TEST(OutlineFrame, HullsAreAsWideAsTheOutlineInPixelsAtTheRenderersDepth) {
  // World units per pixel: 2 × depth / (cot(fov / 2) × height) in perspective (60°, 960 pixels,
  // depth = z + 10), 2 / ((1 / size) × height) orthographic (size 5).
  const float cot30 = 1.7320508f;
  const struct {
    float width;
    float z;
    bool orthographic;
    float inflate;
  } cases[] = {
      {4, 0, false, 4 * 2 * 10 / (cot30 * 960)},
      {4, 10, false, 4 * 2 * 20 / (cot30 * 960)},  // twice as far: twice as thick in the world
      {2, 0, true, 2 * 2 / (0.2f * 960)},
      {2, 10, true, 2 * 2 / (0.2f * 960)},          // orthographic: the same at any depth
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " px at z " + std::to_string(c.z) + (c.orthographic ? " ortho" : ""));
    FrameRecorder w;
    w.MakeCamera()->SetOrthographic(c.orthographic);
    MeshRenderer* r = w.MakeMeshObject("Garment", w.MakeMaterial(), {0, 0, c.z});
    auto* outline = r->gameObject()->AddComponent<Outline>();
    outline->width = c.width;
    outline->color = {1, 0.5f, 0, 1};
    w.Frame();
    ASSERT_EQ(w.first().outlines.size(), 1u);
    const OutlineItem& o = w.first().outlines[0];
    EXPECT_EQ(o.renderer, r);
    EXPECT_EQ(o.color, Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(o.inflate, c.inflate, c.inflate * 1e-4f);
    EXPECT_EQ(o.model.MultiplyPoint3x4({}), Vector3(0, 0, c.z));
  }
}

TEST(OutlineFrame, OnlyShownOutlinesOfSeenRenderersBecomeHulls) {
  const struct {
    const char* what;
    std::function<void(Outline&)> change;
    size_t hulls;
  } cases[] = {
      {"as made", [](Outline&) {}, 1},
      {"switch off", [](Outline&) { OutlineService::SetEnabled(false); }, 0},
      {"outline disabled", [](Outline& o) { o.SetEnabled(false); }, 0},
      {"renderer disabled", [](Outline& o) { o.GetComponent<MeshRenderer>()->SetEnabled(false); }, 0},
      {"layer not seen", [](Outline& o) { o.gameObject()->SetLayer(8); }, 0},
      {"no width", [](Outline& o) { o.width = 0; }, 0},
      {"clear colour", [](Outline& o) { o.color = Color::clear(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRecorder w;
    w.MakeCamera("Camera", ~(1 << 8));
    auto* outline = w.MakeMeshObject("Garment", w.MakeMaterial())->gameObject()->AddComponent<Outline>();
    c.change(*outline);
    w.Frame();
    EXPECT_EQ(w.first().outlines.size(), c.hulls);
  }
}

}  // namespace
}  // namespace atelier::test
