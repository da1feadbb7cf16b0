// Paint overlays in a frame: the painting module marks the renderers beside a paint mask, and
// their mesh items are drawn through the mask (blended, in its red channel) whatever their queue.
// Read from a null backend that keeps full descriptions.
#include <gtest/gtest.h>

#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/FrameDescription.h"
#include "tests/engine/render/FrameRecorder.h"

namespace atelier::test {
namespace {

using namespace engine;

TEST(PaintOverlay, RenderersBesideAMaskAreDrawnThroughIt) {
  FrameRecorder w;
  w.MakeCamera();
  MeshRenderer* crumples = w.MakeMeshObject("Crumples", w.MakeMaterial("Unlit"), {0, 0, 1});
  auto* mask = crumples->gameObject()->AddComponent<PaintableTexture>();
  mask->SetResolution(16);
  w.MakeMeshObject("Body", w.MakeMaterial("Unlit"), {0, 0, 2});
  w.Frame();

  ASSERT_EQ(FrameRecorder::MeshNames(w.first()), (std::vector<std::string>{"Crumples", "Body"}));
  const MeshItem& painted = w.first().meshes[0];
  EXPECT_EQ(painted.paintMask, mask->texture());
  EXPECT_EQ(painted.paintChannel, static_cast<int>(PaintChannel::R));
  EXPECT_EQ(painted.surface.blend, BlendMode::Alpha);  // an opaque queue, blended for the mask
  EXPECT_EQ(painted.key.queue, RenderQueue::kGeometry);  // and still sorted with the opaque ones
  const MeshItem& plain = w.first().meshes[1];
  EXPECT_EQ(plain.paintMask, nullptr);
  EXPECT_EQ(plain.paintChannel, -1);
  EXPECT_EQ(plain.surface.blend, BlendMode::Opaque);

  // Without its mask the renderer draws as any other.
  Object::DestroyImmediate(mask);
  w.Frame();
  EXPECT_EQ(w.first().meshes[0].paintMask, nullptr);
  EXPECT_EQ(w.first().meshes[0].surface.blend, BlendMode::Opaque);
}

}  // namespace
}  // namespace atelier::test
