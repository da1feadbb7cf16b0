// The game font, its glyph boxes and the text layout (engine/render/Font.h).
#include "engine/render/Font.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>  // glyph metrics and rasterising (libstb)

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_ENUM(FontStyle) {
  e.Value("Normal", FontStyle::Normal).Value("Bold", FontStyle::Bold).Value("Italic", FontStyle::Italic).Value("BoldAndItalic", FontStyle::BoldAndItalic);
}

// Rounds to the nearest quarter pixel and clamps to 1..4096, which is 0.25 to 1024 pixels per em.
// A size of 13.3 gives 53.2, rounded to 53, so its bitmap is made at 13.25. Zero and negative
// sizes become 1, so a key never holds an empty size.
GlyphKey GlyphKey::At(int face, int glyph, float pixelsPerEm) {
  return {face, glyph, static_cast<int>(std::clamp(std::lround(pixelsPerEm * 4.0f), 1L, 4096L))};
}

// ---------------------------------------------------------------- Font

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font '" + path + "'";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<Font> f(new Font());
  // The bytes must live as long as the Font: stbtt_fontinfo keeps a pointer into them instead of a
  // copy, and every later metric or bitmap call reads through it.
  f->data_ = Files::ReadRest(in);
  f->info_ = std::make_unique<stbtt_fontinfo>();
  int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (f->data_.empty() || offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
    if (error) *error = "'" + path + "' is not a TrueType font";
    return nullptr;
  }
  // The scale at which one em is one pixel, so font units times it are ems. With 2048 units per
  // em, an advance of 1024 becomes 0.5 em, which is 8 at font size 16.
  f->unitsToEm_ = stbtt_ScaleForMappingEmToPixels(f->info_.get(), 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(f->info_.get(), &ascent, &descent, &gap);
  f->ascent_ = static_cast<float>(ascent) * f->unitsToEm_;
  f->descent_ = static_cast<float>(descent) * f->unitsToEm_;
  f->lineGap_ = static_cast<float>(gap) * f->unitsToEm_;
  return f;
}

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

int Font::GlyphIndex(int codepoint) const { return stbtt_FindGlyphIndex(info_.get(), codepoint); }

float Font::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
  return static_cast<float>(advance) * unitsToEm_;
}

float Font::Kern(int left, int right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * unitsToEm_;
}

namespace {
// Turns stb's two corners into an offset and a size. Corners (1, -9) and (7, 0) give offset (1,
// -9) and size 6 by 9; y points down, so a negative yOffset is above the baseline. Box and
// Rasterize both come through here, so they agree on the rectangle.
GlyphBox BitmapBox(const stbtt_fontinfo* info, int glyph, float scale) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// The key holds the size in its upper 32 bits and the glyph in its lower 32. Both go through
// uint32_t first, so a negative value cannot spread its sign bits into the other half. The method
// fills boxes_ although it is const, so calls on one font must not overlap between threads.
const GlyphBox& Font::Box(int glyph, int quarterPixels) const {
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(quarterPixels)) << 32) |
                            static_cast<std::uint32_t>(glyph);
  auto it = boxes_.find(key);
  if (it == boxes_.end()) {
    // The scale Rasterize uses at that size, to the last bit: the box is the bitmap's.
    const float scale = unitsToEm_ * (static_cast<float>(quarterPixels) / 4.0f);
    // References into an unordered_map survive later insertions, so a returned box stays valid
    // while the font lives.
    it = boxes_.emplace(key, BitmapBox(info_.get(), glyph, scale)).first;
  }
  return it->second;
}

bool Font::Rasterize(int glyph, float pixelsPerEm, std::vector<std::uint8_t>* bitmap, int* width, int* height,
                     int* xOffset, int* yOffset) const {
  float scale = unitsToEm_ * pixelsPerEm;
  const GlyphBox box = BitmapBox(info_.get(), glyph, scale);
  const int x0 = box.xOffset, y0 = box.yOffset, w = box.width, h = box.height;
  // Returns before writing any output, so the caller's bitmap and sizes keep their old values when
  // the glyph is empty.
  if (box.empty()) return false;
  bitmap->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // The stride equals the width: rows are packed without padding.
  stbtt_MakeGlyphBitmap(info_.get(), bitmap->data(), w, h, w, scale, scale, glyph);
  *width = w;
  *height = h;
  *xOffset = x0;
  *yOffset = y0;
  return true;
}

// ---------------------------------------------------------------- FontSet

namespace {
constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu";
// Regular, bold, oblique, bold oblique.
constexpr const char* kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                       "DejaVuSans-BoldOblique.ttf"};

// The slot of a style in kFaceFiles, faces_, use_ and slant_. All four must keep this order.
int StyleIndex(FontStyle style) {
  switch (style) {
    case FontStyle::Normal: return 0;
    case FontStyle::Bold: return 1;
    case FontStyle::Italic: return 2;
    case FontStyle::BoldAndItalic: return 3;
  }
  // Reached only by a value outside the enumerators; it counts as regular.
  return 0;
}
}  // namespace

std::unique_ptr<FontSet> FontSet::LoadFrom(const std::string& directory, std::string* error) {
  auto set = std::make_unique<FontSet>();
  // Only the regular face gets the error string. The other three may be absent, so their failures
  // stay silent and are handled by the fallbacks below.
  for (int i = 0; i < 4; ++i) set->faces_[i] = Font::Load(directory + "/" + kFaceFiles[i], i == 0 ? error : nullptr);
  if (!set->faces_[0]) return nullptr;
  // Bold falls back to regular; an italic to the upright face of its weight, slanted.
  if (!set->faces_[1]) set->use_[1] = 0;
  // Bold has to be settled before bold italic, which copies use_[1]. With only the regular and
  // oblique files present, use_ ends as {0, 0, 2, 0} and only slot 3 is slanted.
  if (!set->faces_[2]) set->use_[2] = 0, set->slant_[2] = true;
  if (!set->faces_[3]) set->use_[3] = set->use_[1], set->slant_[3] = true;
  return set;
}

const FontSet* FontSet::Default() {
  // A function-local static is initialised once, even with several threads calling. A failure is
  // kept too: the null stays, and the files are not tried again.
  static const std::unique_ptr<FontSet> fonts = [] {
    std::string error;
    std::unique_ptr<FontSet> set = LoadFrom(kFontDirectory, &error);
    if (!set) Log::Error("text: " + error + " (install fonts-dejavu-core); text is not drawn");
    return set;
  }();
  return fonts.get();
}

int FontSet::faceIndex(FontStyle style) const { return use_[StyleIndex(style)]; }
const Font& FontSet::face(FontStyle style) const { return *faces_[faceIndex(style)]; }
// Slots that fell back hold a null face, so an index must come from faceIndex, which has already
// been through use_.
const Font& FontSet::faceAt(int index) const {
  assert(index >= 0 && index < 4 && faces_[index] && "FontSet::faceAt takes an index from faceIndex()");
  return *faces_[index];
}
bool FontSet::slanted(FontStyle style) const { return slant_[StyleIndex(style)]; }

// ---------------------------------------------------------------- layout

namespace TextLayout {

// Needs *i below s.size(). The bytes E2 82 AC have two extra bytes: the lead leaves 2, then (2 <<
// 6) | 2 is 130, and (130 << 6) | 0x2C is 8364, which is U+20AC.
int NextCodepoint(const std::string& s, size_t* i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(*i);
  // The lead byte's high bits tell how many bytes follow. A stray continuation byte, or one from
  // 0xF8 up, matches no pattern and gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A bad lead or a sequence cut off by the end of the string consumes one byte only, so a
  // caller's loop still advances.
  if (extra < 0 || *i + static_cast<size_t>(extra) >= s.size()) {
    ++*i;
    return 0xFFFD;
  }
  int cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = byte(*i + static_cast<size_t>(k));
    // Stops on the offending byte without consuming it, because it may start a character itself:
    // in E2 41 42 the E2 reads as U+FFFD and the next call returns 'A'.
    if ((d & 0xC0) != 0x80) {
      *i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  *i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Layout(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth,
            TextLayoutResult* out) {
  out->Clear();
  out->lineHeight = font.lineHeight() * fontSize * lineSpacing;
  out->ascent = font.ascent() * fontSize;
  // Empty text has no lines and zero height, but lineHeight and ascent are already set for the
  // caller.
  if (utf8.empty()) return;
  const int spaceGlyph = font.GlyphIndex(' ');

  int lineBegin = 0;
  int lastSpace = -1;  // index of the last space on this line (a break opportunity)
  int previous = -1;   // glyph before, for kerning
  float pen = 0;
  // Closes the line at `end` and starts the next at `next`. It resets the break and kerning state
  // but not the pen, which each caller has to move itself.
  auto endLine = [&](int end, int next) {
    // Trailing spaces take no width.
    int last = end;
    while (last > lineBegin && out->glyphs[static_cast<size_t>(last - 1)].glyph == spaceGlyph) --last;
    float width = 0;
    if (last > lineBegin) {
      const TextLayoutResult::Glyph& g = out->glyphs[static_cast<size_t>(last - 1)];
      width = g.x + font.Advance(g.glyph) * fontSize;
    }
    // The range keeps the trailing spaces; only the width leaves them out.
    out->lines.push_back({lineBegin, end, width});
    lineBegin = next;
    lastSpace = -1;
    previous = -1;
  };

  size_t i = 0;
  while (i < utf8.size()) {
    int cp = NextCodepoint(utf8, &i);
    // A newline adds no glyph. Two in a row give an empty line of width 0, and one at the end of
    // the text leaves an empty last line.
    if (cp == '\n') {
      int n = static_cast<int>(out->glyphs.size());
      endLine(n, n);
      pen = 0;
      continue;
    }
    // Skipped without touching the kerning state, so "\r\n" breaks once.
    if (cp == '\r') continue;
    int glyph = cp == '\t' ? spaceGlyph : font.GlyphIndex(cp);
    float kern = previous >= 0 ? font.Kern(previous, glyph) * fontSize : 0.0f;
    float advance = font.Advance(glyph) * fontSize;
    int n = static_cast<int>(out->glyphs.size());
    // A space never causes a wrap, it only hangs over the edge. Requiring n > lineBegin puts at
    // least one glyph on each wrapped line, even when maxWidth is narrower than the glyph.
    if (maxWidth > 0 && glyph != spaceGlyph && n > lineBegin && pen + kern + advance > maxWidth) {
      if (lastSpace >= lineBegin) {
        // Move the word after the last space to a new line.
        int wordBegin = lastSpace + 1;
        // Say "aa bb" with advances of 10, no kerning and maxWidth 45: the last b would end at 50,
        // so shift is 30. The first line closes with width 20, the first b moves to x 0, the pen
        // to 10, and the last b lands there. When the space was the last glyph, the new one starts
        // the line and the pen is the shift.
        float shift = wordBegin < n ? out->glyphs[static_cast<size_t>(wordBegin)].x : pen;
        endLine(wordBegin, wordBegin);
        for (int k = wordBegin; k < n; ++k) out->glyphs[static_cast<size_t>(k)].x -= shift;
        pen -= shift;
        // endLine cleared `previous`, but a moved word still has a glyph before the new one, so
        // its kerning is worked out again.
        previous = n > wordBegin ? out->glyphs[static_cast<size_t>(n - 1)].glyph : -1;
        kern = previous >= 0 ? font.Kern(previous, glyph) * fontSize : 0.0f;
      } else {
        endLine(n, n);
        pen = 0;
        kern = 0;
      }
    }
    pen += kern;
    // n is the index this glyph is about to get, so it must be stored before the push.
    if (glyph == spaceGlyph) lastSpace = n;
    out->glyphs.push_back({glyph, pen});
    pen += advance;
    previous = glyph;
  }
  endLine(static_cast<int>(out->glyphs.size()), static_cast<int>(out->glyphs.size()));
  for (const TextLayoutResult::Line& l : out->lines) out->width = std::max(out->width, l.width);
  out->height = static_cast<float>(out->lines.size()) * out->lineHeight;
}

Vector2 Measure(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth) {
  // One per thread, so measuring on two threads does not share the arrays.
  thread_local TextLayoutResult scratch;  // layouts measure often; keep the arrays
  Layout(font, utf8, fontSize, lineSpacing, maxWidth, &scratch);
  return {scratch.width, scratch.height};
}

}  // namespace TextLayout

}  // namespace engine
