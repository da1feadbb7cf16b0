/*
 * Holds the settings of a world-space text and measures the block it fills. Sizes are worked out
 * on each call from the text, characterSize_ and the default font set, so nothing has to be
 * refreshed after a setter; fontSize_ takes no part in them.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Font.h"

namespace engine {

ATELIER_REFLECT(TextMesh) {
  b.Field("text", &TextMesh::text_)
      .Field("color", &TextMesh::color_)
      .Field("characterSize", &TextMesh::characterSize_)
      .Field("fontSize", &TextMesh::fontSize_);
}

TextMesh::TextMesh() = default;
TextMesh::~TextMesh() = default;

void TextMesh::SetText(std::string t) { text_ = std::move(t); }

void TextMesh::SetCharacterSize(float worldHeightOfALine) { characterSize_ = std::max(0.0f, worldHeightOfALine); }

void TextMesh::SetFontSize(int pixels) {
  if (pixels <= 0) {
    Log::Error("TextMesh on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "': font size " +
               std::to_string(pixels) + " is not a pixel size; kept " + std::to_string(fontSize_));
    return;
  }
  fontSize_ = pixels;
}

float TextMesh::emSize() const {
  const FontSet* fonts = FontSet::Default();
  const float lineHeight = fonts ? fonts->face(FontStyle::Normal).lineHeight() : 1.0f;
  // With a line height of 1.25 em, a characterSize_ of 1 gives an em of 0.8. Without fonts the two
  // are equal.
  return lineHeight > 0.0f ? characterSize_ / lineHeight : characterSize_;
}

Vector2 TextMesh::localSize() const {
  if (text_.empty()) return {};
  const FontSet* fonts = FontSet::Default();
  if (!fonts) {
    // Without the font: about half an em a character, one line per '\n'.
    const float lines = 1.0f + static_cast<float>(std::count(text_.begin(), text_.end(), '\n'));
    // The width is that of an average line, not the longest: "ab\ncd" has 5 characters, '\n'
    // included, on 2 lines, so at characterSize_ 1 it measures 1.25 by 2.
    return {0.5f * characterSize_ * static_cast<float>(text_.size()) / lines, characterSize_ * lines};
  }
  return TextLayout::Measure(fonts->face(FontStyle::Normal), text_, emSize(), 1.0f, -1.0f);
}

Bounds TextMesh::bounds() const {
  const Vector2 size = localSize();
  return Bounds(Vector3::zero(), Vector3(size.x, size.y, 0.0f)).Transformed(localToWorldMatrix());
}

}  // namespace engine
