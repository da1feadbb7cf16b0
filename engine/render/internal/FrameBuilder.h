#pragma once
// FrameBuilder: makes the frame descriptions (engine/render/FrameDescription.h) from the render
// module's cameras and renderers and from the frame sources. It decides what every camera draws:
// the renderers its culling mask shows, their slots' material state, the order by sort keys (mesh
// items win ties against world quads), world texts set glyph by glyph, outline hulls sized in
// pixels, paint overlays. Scratch lists and the world texts' glyph quads are kept between frames,
// so a steady frame allocates nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/FrameSource.h"

namespace engine {
class Camera;
class Renderer;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace engine::internal {

class FrameBuilder {
 public:
  // A frame of `cameras` (enabled, in drawing order) at the current screen size. Without items,
  // the cameras' own fields only, and no source is asked.
  void BuildFrame(FrameDescription& frame, const std::vector<Camera*>& cameras, bool items);
  // One camera drawn on its own (no overlay).
  void BuildCamera(CameraFrame& out, Camera& camera, bool items);

 private:
  // A sprite or a world text, ordered among the camera's mesh items.
  struct WorldItem {
    SpriteRenderer* sprite = nullptr;  // else text
    TextMesh* text = nullptr;
    SortKey key;
  };
  // A world text's glyph quads in its local space, made again only when what they depend on changes.
  struct TextQuads {
    Ref<TextMesh> owner;
    std::string text;
    float em = 0;
    int fontSize = 0;
    struct Glyph {
      Vector3 corners[4];
      GlyphKey key;
    };
    std::vector<Glyph> glyphs;
  };

  void MarkRenderers();
  void Describe(CameraFrame& out, Camera& camera, bool items);
  void AddMeshItems(CameraFrame& out);
  void GatherWorldItems(const CameraFrame& out);
  void AddWorldItem(const WorldItem& item, CameraFrame& out);
  void AddOutlines(CameraFrame& out);
  const TextQuads* QuadsFor(TextMesh& text);

  RendererMarks marks_;
  std::vector<WorldItem> worldItems_;
  std::unordered_map<int, TextQuads> textQuads_;  // by TextMesh instance id
  TextLayoutResult layout_;
};

}  // namespace engine::internal
