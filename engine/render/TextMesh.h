#pragma once
// TextMesh: a line (or lines, split at '\n') of text drawn in world space in the object's local XY
// plane, readable from -z and centred on the object. Set in DejaVu Sans by the engine's font code,
// unlit and alpha-blended with the transparent queue like sprites. `characterSize` is the world
// height of one line; `fontSize` is the pixel size the glyphs are rasterised at (sharpness only).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextMesh : public Renderer {
  ATELIER_OBJECT(TextMesh, Renderer)
 public:
  TextMesh();
  ~TextMesh() override;

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float worldHeightOfALine);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int pixels);

  // One em in local units: characterSize over the font's line height (the glyphs are laid out at it).
  float emSize() const;
  // The block of lines in local units, centred on the origin ((0,0) for no text).
  Vector2 localSize() const;
  Bounds bounds() const override;

 private:
  std::string text_;
  Color color_ = Color::white();
  float characterSize_ = 1.0f;
  int fontSize_ = 64;
};

}  // namespace engine
