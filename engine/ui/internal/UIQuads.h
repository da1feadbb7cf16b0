#pragma once
// UIQuads: the UI draw list as the frame's overlay (engine/render/FrameDescription.h), in screen
// pixels: images as quads of their sprite (simple, sliced in nine, filled as a fan, aspect kept)
// and text labels glyph by glyph, each with its final colour and clip. The UI module hands the
// overlay in as its frame source.
#include <vector>

#include "engine/render/Font.h"

namespace engine {
class Image;
class TextLabel;
struct QuadList;
struct UIDrawItem;
}  // namespace engine

namespace engine::internal {

class UIQuads {
 public:
  // Appends what the items show, in their order (masks' hidden faces and clear items show nothing).
  void Append(const std::vector<UIDrawItem>& items, QuadList& overlay);

 private:
  void AddImage(const Image& image, const UIDrawItem& item, QuadList& overlay);
  void AddText(const TextLabel& label, const UIDrawItem& item, QuadList& overlay);

  TextLayoutResult layout_;  // reused label after label
};

}  // namespace engine::internal
