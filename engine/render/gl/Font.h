#pragma once
// Font: the game font (DejaVu Sans) read with stb_truetype, and the text layout shared by the UI's
// text measurer and the text drawing, so a label is drawn exactly as layouts measured it. Nothing
// here touches the GPU: headless runs without GL measure with the same metrics.
//
// Units: a layout is in canvas units for a font size in canvas units (the em height); the drawing
// scales it to pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

struct stbtt_fontinfo;

namespace engine {

enum class FontStyle;

class Font {
 public:
  // Null with `error` set when the file is missing or is not a TrueType font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Vertical metrics in ems (descent is negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // Glyph of a code point (0, the missing-glyph box, when the font has none).
  int GlyphIndex(int codepoint) const;
  float Advance(int glyph) const;  // ems
  float Kern(int left, int right) const;  // ems

  // Coverage bitmap (one byte a pixel, top row first) of a glyph at `pixelsPerEm`, with the offset
  // of its top-left corner from the pen position in pixels (y down). False for an empty glyph.
  bool Rasterize(int glyph, float pixelsPerEm, std::vector<std::uint8_t>* bitmap, int* width, int* height,
                 int* xOffset, int* yOffset) const;

 private:
  Font() = default;
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float unitsToEm_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// The faces of the four font styles. Italic faces are not in the base font package: a missing face
// falls back to the upright one of the same weight, drawn slanted.
class FontSet {
 public:
  // DejaVu Sans from /usr/share/fonts/truetype/dejavu, read once per process. Null (reported once
  // in the log) when the regular face cannot be read.
  static const FontSet* Default();
  static std::unique_ptr<FontSet> LoadFrom(const std::string& directory, std::string* error);

  const Font& face(FontStyle style) const;
  // 0..3: regular, bold, italic, bold italic (the face that is really used).
  int faceIndex(FontStyle style) const;
  // Drawn with a synthetic slant (no oblique face on disk).
  bool slanted(FontStyle style) const;

 private:
  std::unique_ptr<Font> faces_[4];
  int use_[4] = {0, 1, 2, 3};
  bool slant_[4] = {false, false, false, false};
};

// A laid-out text: glyphs with their pen positions along their line, and the lines.
struct TextLayoutResult {
  struct Glyph {
    int glyph;
    float x;  // pen position from the line's left edge, canvas units
  };
  struct Line {
    int begin, end;  // glyph range
    float width;
  };
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float width = 0;       // widest line
  float height = 0;      // lines × line height
  float lineHeight = 0;  // canvas units, line spacing included
  float ascent = 0;      // canvas units
  void Clear() {
    glyphs.clear();
    lines.clear();
    width = height = lineHeight = ascent = 0;
  }
};

namespace TextLayout {
// Breaks lines at '\n' and, when maxWidth > 0, at spaces before a line would pass maxWidth (a word
// longer than a line is cut where it overflows). Spaces at a wrapped line's end take no width.
void Layout(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth,
            TextLayoutResult* out);
// Width of the widest line and height of all lines.
Vector2 Measure(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth);
// Decodes one code point at `i` and moves past it; invalid bytes read as U+FFFD.
int NextCodepoint(const std::string& utf8, size_t* i);
}  // namespace TextLayout

// Installs the font's metrics as the current engine's UI text measurer; false (estimates stay)
// without the font.
bool InstallTextMeasurer();

}  // namespace engine
