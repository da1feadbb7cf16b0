#pragma once
// Font: the game font (DejaVu Sans) read with stb_truetype, the glyph boxes its bitmaps take, and the
// text layout shared by the UI's text measurer and the text quads of a frame, so a label is drawn
// exactly as layouts measured it. Nothing here touches the GPU: headless runs without GL measure
// and lay out with the same metrics; only a backend's glyph cache rasterises (Rasterize).
//
// Units: a layout is in canvas units for a font size in canvas units (the em height); glyph boxes
// are pixels at a size in pixels per em.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"

struct stbtt_fontinfo;

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
ATELIER_ENUM(FontStyle)

// A glyph's bitmap at one size, as a glyph cache keeps it. Sizes go in quarter pixels, so near sizes
// share their bitmaps.
struct GlyphKey {
  int face = -1;  // FontSet::faceIndex
  int glyph = 0;
  int quarterPixels = 0;
  static GlyphKey At(int face, int glyph, float pixelsPerEm);
  float pixelsPerEm() const { return static_cast<float>(quarterPixels) / 4.0f; }
  bool operator==(const GlyphKey&) const = default;
};

// Where a glyph's bitmap lands: its top-left corner from the pen position in pixels (y down), and
// its size. Empty for a glyph with nothing to draw (a space).
struct GlyphBox {
  int xOffset = 0, yOffset = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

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

  // The box of a glyph's bitmap at a size in quarter pixels (GlyphKey), looked up once per glyph
  // and size.
  const GlyphBox& Box(int glyph, int quarterPixels) const;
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
  mutable std::unordered_map<std::uint64_t, GlyphBox> boxes_;  // by size and glyph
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
  // The face of an index faceIndex gave.
  const Font& faceAt(int faceIndex) const;
  // Drawn with a synthetic slant (no oblique face on disk).
  bool slanted(FontStyle style) const;
  // The slant of a synthetic italic: x shift per pixel above the baseline.
  static constexpr float kSlant = 0.2f;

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

}  // namespace engine
