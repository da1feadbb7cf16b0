// The success and failure screens' sprites, in their own colours, written as RGBA PNGs:
//   nice_amazing.png, nice_gorgeous.png, nice_stunning.png, nice_fabulous.png
//                      the success screen's nice words (1024 × 256): pink lettering, a white and a
//                      plum outline and a soft shadow, slanted
//   fail_oops.png, fail_so_close.png, fail_not_quite.png
//                      the failure screen's words (1024 × 256), the same in coral
//   wheel.png          the fortune wheel (512²): the upper half of a disc around the centre in four
//                      sectors, measured from straight up, positive to the left: 36°..85° pink,
//                      -24°..36° gold, -68°..-24° mint, -85°..-68° plum, white separators and rim
//   wheel_arrow.png    its arrow (512²): a needle from the centre straight up, over a hub; the
//                      rect turns about its centre, as the wheel's
// The lettering is DejaVu Sans Bold (fonts-dejavu-core, as the game's text) through stb_truetype's
// glyph distance fields.
#include <stb/stb_truetype.h>  // glyph distance fields (libstb)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/Raster.h"

namespace contentgen {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// ---------------------------------------------------------------- lettering

struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

bool LoadFont(Font& font, std::string* error) {
  std::ifstream in(kFontFile, std::ios::binary);
  font.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (font.data.empty() || !stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0))) {
    if (error) *error = std::string("cannot read the font ") + kFontFile + " (Debian's fonts-dejavu-core)";
    return false;
  }
  return true;
}

// The distance (pixels, negative inside) to `text` set at `capHeight` pixels tall capitals, centred
// in width × height (rows from the top); `spread` pixels away at most.
std::vector<float> TextField(const Font& font, const char* text, float capHeight, int width, int height, float spread) {
  int x0, y0, x1, y1;
  stbtt_GetCodepointBox(&font.info, 'H', &x0, &y0, &x1, &y1);
  float scale = capHeight / static_cast<float>(y1 - y0);
  auto advance = [&](float s) {
    float pen = 0;
    for (const char* c = text; *c; ++c) {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&font.info, *c, &adv, &lsb);
      pen += static_cast<float>(adv) * s;
      if (c[1]) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, *c, c[1])) * s;
    }
    return pen;
  };
  const float room = static_cast<float>(width) - 3 * spread;
  if (advance(scale) > room) scale *= room / advance(scale);  // long words fit the width
  const float caps = static_cast<float>(y1 - y0) * scale;
  const float baseline = static_cast<float>(height) * 0.5f + caps * 0.5f;
  float pen = (static_cast<float>(width) - advance(scale)) * 0.5f;

  std::vector<float> field(static_cast<size_t>(width) * height, spread);
  const int padding = static_cast<int>(spread);
  const float perUnit = 128.0f / spread;  // the SDF's value step per pixel
  for (const char* c = text; *c; ++c) {
    int gw = 0, gh = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font.info, scale, *c, padding, 128, perUnit, &gw, &gh, &xoff, &yoff);
    // Glyphs sit on whole pixels: the pen is rounded, so every run writes the same bytes.
    const int left = static_cast<int>(std::lround(pen)) + xoff;
    const int top = static_cast<int>(std::lround(baseline)) + yoff;
    for (int j = 0; j < gh && sdf; ++j)
      for (int i = 0; i < gw; ++i) {
        const int x = left + i, y = top + j;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const float d = (128.0f - static_cast<float>(sdf[j * gw + i])) / perUnit;
        float& f = field[static_cast<size_t>(y) * width + x];
        f = std::min(f, d);
      }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&font.info, *c, &adv, &lsb);
    pen += static_cast<float>(adv) * scale;
    if (c[1]) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, *c, c[1])) * scale;
  }
  return field;
}

// The field at a fractional pixel (bilinear), `spread` outside the picture.
float Sample(const std::vector<float>& field, int width, int height, float x, float y, float spread) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  auto at = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return spread;
    return field[static_cast<size_t>(py) * width + px];
  };
  return Lerp(Lerp(at(ix, iy), at(ix + 1, iy), tx), Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
}

struct WordStyle {
  Rgba top, bottom;  // the letters' gradient
  Rgba rim;          // the outer outline, beyond the white one
  float slant;       // x shift per pixel above the middle
};

const WordStyle kNice{{1.0f, 0.62f, 0.82f, 1}, {0.84f, 0.2f, 0.5f, 1}, {0.45f, 0.1f, 0.34f, 1}, 0.2f};
const WordStyle kFail{{1.0f, 0.74f, 0.45f, 1}, {0.88f, 0.28f, 0.24f, 1}, {0.36f, 0.12f, 0.16f, 1}, 0.0f};

bool WriteWord(const std::string& path, const Font& font, const char* text, const WordStyle& style, std::string* error) {
  constexpr int kWidth = 1024, kHeight = 256;
  constexpr float kSpread = 32, kWhite = 10, kRim = 17, kShadowDrop = 9;
  const std::vector<float> field = TextField(font, text, 132, kWidth, kHeight, kSpread);
  std::vector<Rgba> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col) {
      const float y = static_cast<float>(row) + 0.5f;
      const float x = static_cast<float>(col) + 0.5f + style.slant * (y - kHeight * 0.5f);
      const float d = Sample(field, kWidth, kHeight, x, y, kSpread);
      const float shadow = Sample(field, kWidth, kHeight, x, y - kShadowDrop, kSpread);
      Rgba c{0, 0, 0, 0};
      Over(c, {0.2f, 0.05f, 0.15f, 0.35f * Clamp01((kRim + 6 - shadow) / 8)});
      Over(c, {style.rim.r, style.rim.g, style.rim.b, Cover(d - kRim)});
      Over(c, {1, 1, 1, Cover(d - kWhite)});
      // Lighter towards the top of the letters, with a gloss line across the upper half.
      Rgba fill = Mix(style.top, style.bottom, Clamp01((y - 62) / 132));
      fill = Mix(fill, {1, 1, 1, 1}, 0.25f * Clamp01(1 - std::fabs(y - 96) / 10));
      fill.a = Cover(d);
      Over(c, fill);
      pixels[static_cast<size_t>(row) * kWidth + col] = c;
    }
  return WritePngPixels(path, kWidth, kHeight, pixels, error);
}

// ---------------------------------------------------------------- wheel

constexpr float kWheelRadius = 236;
constexpr float kWheelInner = 64;

// Degrees from straight up, positive to the left.
float AngleFromUp(float x, float y) { return std::atan2(-x, y) * 180.0f / kPi; }

Rgba Wheel(float x, float y) {
  const float r = std::hypot(x, y);
  const float a = AngleFromUp(x, y);
  const Rgba pink{0.95f, 0.55f, 0.72f, 1}, gold{0.98f, 0.8f, 0.3f, 1}, mint{0.5f, 0.84f, 0.68f, 1},
      plum{0.6f, 0.36f, 0.74f, 1}, white{1, 1, 1, 1}, rim{0.45f, 0.1f, 0.34f, 1};
  if (y < -4 || std::fabs(a) > 92) return {1, 1, 1, 0};
  // Distance to the fan (the band between the hub and the rim, from -85° to 85°), in pixels.
  const float band = std::max(r - kWheelRadius, kWheelInner - r);
  const float edge = (std::fabs(a) - 85) * kPi / 180 * std::max(r, 1.0f);
  const float fan = std::max(band, edge);
  Rgba c{0, 0, 0, 0};
  Over(c, {rim.r, rim.g, rim.b, Cover(fan - 12)});
  Over(c, {white.r, white.g, white.b, Cover(fan - 6)});
  Rgba sector = a > 36 ? pink : a > -24 ? gold : a > -68 ? mint : plum;
  // A little lighter towards the rim.
  sector = Mix(sector, white, 0.18f * Clamp01((r - kWheelInner) / (kWheelRadius - kWheelInner)));
  sector.a = Cover(fan);
  Over(c, sector);
  for (float boundary : {36.0f, -24.0f, -68.0f}) {
    const float d = std::fabs(a - boundary) * kPi / 180 * r;
    Over(c, {1, 1, 1, Cover(d - 2.5f) * Cover(fan)});
  }
  return c;
}

Rgba WheelArrow(float x, float y) {
  const Rgba plum{0.45f, 0.1f, 0.34f, 1}, white{1, 1, 1, 1};
  // A needle tapering from 16 px wide at the hub to a point at 214 px.
  const float needle = std::max(std::fabs(x) - 16 * Clamp01((214 - y) / 214), std::max(y - 214, -y));
  const float hub = std::hypot(x, y) - 38;
  const float shape = std::min(needle, hub);
  Rgba c{0, 0, 0, 0};
  Over(c, {0.2f, 0.05f, 0.15f, 0.3f * Cover(std::min(needle, hub) - 8)});
  Over(c, {white.r, white.g, white.b, Cover(shape - 5)});
  Over(c, {plum.r, plum.g, plum.b, Cover(shape)});
  Over(c, {white.r, white.g, white.b, Cover(std::hypot(x, y) - 14)});
  return c;
}

}  // namespace

int WriteEndScreenSprites(const std::string& dir, std::string* error) {
  Font font;
  if (!LoadFont(font, error)) return -1;
  struct Word {
    const char* file;
    const char* text;
    const WordStyle* style;
  };
  const Word words[] = {{"nice_amazing.png", "AMAZING!", &kNice},       {"nice_gorgeous.png", "GORGEOUS!", &kNice},
                        {"nice_stunning.png", "STUNNING!", &kNice},     {"nice_fabulous.png", "FABULOUS!", &kNice},
                        {"fail_oops.png", "OOPS!", &kFail},             {"fail_so_close.png", "SO CLOSE!", &kFail},
                        {"fail_not_quite.png", "NOT QUITE!", &kFail}};
  int written = 0;
  for (const Word& w : words) {
    if (!WriteWord(dir + "/" + w.file, font, w.text, *w.style, error)) return -1;
    ++written;
  }
  const PngEntry pictures[] = {{"wheel.png", 512, Wheel}, {"wheel_arrow.png", 512, WheelArrow}};
  const int more = WritePngs(dir, pictures, error);
  return more < 0 ? -1 : written + more;
}

}  // namespace contentgen
