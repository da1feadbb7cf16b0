#pragma once
// TextLabel: base of the two text label components (Text and LabelText; screens use either). A plain
// label: one string drawn in the rect with a font size in canvas units, a colour and an alignment;
// lines wrap at the rect's width unless wrapping is off. The renderer draws it with the game font
// (DejaVu Sans); layouts size it with UISystem::MeasureText.
#include <string>

#include "engine/render/Font.h"  // FontStyle
#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

namespace engine {

class TextLabel : public Graphic {
  ATELIER_OBJECT(TextLabel, Graphic)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float v) { fontSize_ = v; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  // Line height as a multiple of the font's own.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v) { lineSpacing_ = v; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }

  float PreferredSize(int axis) const override;

 protected:
  TextLabel() = default;  // a base: scenes add a Text or a LabelText

  std::string text_;
  float fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool wrap_ = true;
};

}  // namespace engine
