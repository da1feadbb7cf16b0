// The garments' patterns of the item panel. Each print offered for a garment has its fabric
// texture, sprites/patterns/<garment>_<print>.png (512² opaque grey: white cloth with a darker
// print, which the toon material multiplies by the garment's colour), laid out over the garment's
// whole uv square with the print repeated tilesU × tilesV times (the engine's pictures do not
// repeat by themselves), and its picture, sprites/items/<label>.png: the garment's own mesh drawn
// by the pictures' rasteriser with that texture's print along its uv, in a sample colour. A plain
// offer keeps the garment's own material (no texture, "-" in the table). The table is also written
// as sprites/items/patterns.txt ("label mesh print texture tilesU tilesV #colour" per line).
//
// Sections: [prints] [table] [files]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/IconRaster.h"
#include "tools/contentgen/Raster.h"  // Required for: WritePngFile

namespace contentgen {

namespace {

// ---------------------------------------------------------------- [prints]

float Frac(float x) { return x - std::floor(x); }

// How much print covers a point of the tile (u, v in [0, 1), repeating), 0..1 before antialiasing.
using Print = float (*)(float u, float v);

float Plain(float, float) { return 0; }

float Stripes(float u, float) { return std::fabs(Frac(u * 4) - 0.5f) < 0.2f ? 1.0f : 0.0f; }

float Dots(float u, float v) {
  const float row = std::floor(v * 4);
  const float x = Frac(u * 4 + 0.5f * std::fmod(row, 2.0f)) - 0.5f, y = Frac(v * 4) - 0.5f;
  return std::hypot(x, y) < 0.22f ? 1.0f : 0.0f;
}

// Gingham: bands both ways, darker where they cross.
float Checks(float u, float v) {
  const float a = Frac(u * 4) < 0.5f ? 1.0f : 0.0f, b = Frac(v * 4) < 0.5f ? 1.0f : 0.0f;
  return 0.5f * (a + b);
}

// Small five-petal flowers on a staggered grid, with a lighter heart.
float Flowers(float u, float v) {
  const float row = std::floor(v * 3);
  const float x = Frac(u * 3 + 0.5f * std::fmod(row, 2.0f)) - 0.5f, y = Frac(v * 3) - 0.5f;
  const float r = std::hypot(x, y), a = std::atan2(y, x);
  if (r < 0.07f) return 0.4f;
  return r < 0.16f + 0.11f * std::fabs(std::cos(2.5f * a)) ? 1.0f : 0.0f;
}

float Zigzag(float u, float v) { return Frac(v * 6 + 2 * std::fabs(Frac(u * 4) - 0.5f)) < 0.35f ? 1.0f : 0.0f; }

struct Pattern {
  const char* name;
  Print print;
};

const Pattern kPatterns[] = {{"plain", Plain},     {"stripes", Stripes}, {"dots", Dots},
                             {"checks", Checks},   {"flowers", Flowers}, {"zigzag", Zigzag}};

constexpr float kInk = 0.42f;  // how much darker the print is than the cloth
constexpr int kTexture = 512;
constexpr int kAntialias = 3;  // samples per texel along each axis

// The cloth's brightness at a point (u, v) of the garment's uv square, the print repeated
// tilesU × tilesV times, averaged over a texel of the texture centred on the point.
float Tone(Print print, float u, float v, float tilesU, float tilesV) {
  const float step = 1.0f / (kTexture * kAntialias);
  float ink = 0;
  for (int j = 0; j < kAntialias; ++j)
    for (int i = 0; i < kAntialias; ++i)
      ink += print(Frac((u + (i + 0.5f) * step - 0.5f / kTexture) * tilesU), Frac((v + (j + 0.5f) * step - 0.5f / kTexture) * tilesV));
  return 1.0f - kInk * ink / (kAntialias * kAntialias);
}

// ---------------------------------------------------------------- [table]

// A pattern offered for a garment: its item label, the garment's mesh, the print, how often the
// texture repeats it over the garment's uv square along u and v, and the sample colour of its
// picture.
struct Offer {
  const char* label;
  const char* mesh;
  const char* pattern;
  float tilesU, tilesV;
  unsigned colour;
};

// "shirt_stripes" for the stripes of shirt.glb; "-" for a plain offer.
std::string TextureName(const Offer& offer) {
  const std::string mesh = offer.mesh;
  return std::string(offer.pattern) == "plain" ? "-" : mesh.substr(0, mesh.find('.')) + "_" + offer.pattern;
}

constexpr unsigned kTopSample = 0xF2B8C6, kSkirtSample = 0x8CA6D9, kTrousersSample = 0x6B7BB0, kDressSample = 0xE58C8A;

const Offer kOffers[] = {
    {"TopPlain", "shirt.glb", "plain", 6, 6, kTopSample},       {"TopStripes", "shirt.glb", "stripes", 6, 6, kTopSample},
    {"TopDots", "shirt.glb", "dots", 6, 6, kTopSample},         {"TopChecks", "shirt.glb", "checks", 6, 6, kTopSample},
    {"TopFlowers", "shirt.glb", "flowers", 6, 6, kTopSample},   {"SkirtPlain", "skirt.glb", "plain", 6, 4, kSkirtSample},
    {"SkirtStripes", "skirt.glb", "stripes", 6, 4, kSkirtSample}, {"SkirtDots", "skirt.glb", "dots", 6, 4, kSkirtSample},
    {"SkirtChecks", "skirt.glb", "checks", 6, 4, kSkirtSample}, {"SkirtZigzag", "skirt.glb", "zigzag", 6, 4, kSkirtSample},
    {"TrousersPlain", "trousers.glb", "plain", 4, 6, kTrousersSample},
    {"TrousersStripes", "trousers.glb", "stripes", 4, 6, kTrousersSample},
    {"TrousersChecks", "trousers.glb", "checks", 4, 6, kTrousersSample},
    {"TrousersZigzag", "trousers.glb", "zigzag", 4, 6, kTrousersSample},
    {"DressPlain", "dress.glb", "plain", 6, 6, kDressSample},   {"DressDots", "dress.glb", "dots", 6, 6, kDressSample},
    {"DressFlowers", "dress.glb", "flowers", 6, 6, kDressSample}, {"DressStripes", "dress.glb", "stripes", 6, 6, kDressSample},
};

const Pattern* Find(const std::string& name) {
  for (const Pattern& p : kPatterns)
    if (name == p.name) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- [files]

bool WriteTexture(const std::string& path, Print print, float tilesU, float tilesV, std::string* error) {
  std::vector<unsigned char> pixels(static_cast<size_t>(kTexture) * kTexture * 3);
  for (int row = 0; row < kTexture; ++row)
    for (int col = 0; col < kTexture; ++col) {
      // Row 0 of the file is the top of the picture: v runs upwards.
      const float tone = Tone(print, (col + 0.5f) / kTexture, 1.0f - (row + 0.5f) / kTexture, tilesU, tilesV);
      const auto byte = static_cast<unsigned char>(std::lround(Clamp01(tone) * 255));
      unsigned char* p = &pixels[(static_cast<size_t>(row) * kTexture + col) * 3];
      p[0] = p[1] = p[2] = byte;
    }
  return WritePngFile(path, kTexture, kTexture, 3, pixels, error);
}

}  // namespace

int WritePatterns(const std::string& spritesDir, const Files& garments, std::string* error) {
  std::ofstream table(spritesDir + "/items/patterns.txt", std::ios::binary);
  if (!table) {
    if (error) *error = "cannot write " + spritesDir + "/items/patterns.txt";
    return -1;
  }
  // Each offer's texture and picture are files of their own: made on a few threads, the table
  // written in order afterwards.
  constexpr size_t kCount = sizeof kOffers / sizeof kOffers[0];
  struct Made {
    int files = 0;
    std::string line, error;
  };
  std::vector<Made> made(kCount);
  auto makeOne = [&](const Offer& offer, Made& out) {
    const MeshData* mesh = nullptr;
    for (const auto& [file, data] : garments)
      if (file == offer.mesh) mesh = &data;
    const Pattern* pattern = Find(offer.pattern);
    if (!mesh || !pattern) {
      out.error = std::string("no garment ") + offer.mesh + " or pattern " + offer.pattern + " for " + offer.label;
      return;
    }
    const std::string texture = TextureName(offer);
    if (texture != "-") {
      if (!WriteTexture(spritesDir + "/patterns/" + texture + ".png", pattern->print, offer.tilesU, offer.tilesV, &out.error))
        return;
      ++out.files;
    }
    const icons::Rgb sample = icons::Hex(offer.colour);
    std::vector<icons::Pixel> buffer = icons::NewBuffer();
    icons::Rasterise(
        *mesh, {0, 4},
        [&](size_t, Vec2 uv) {
          const float tone = Tone(pattern->print, Frac(uv.x), Frac(uv.y), offer.tilesU, offer.tilesV);
          return icons::Rgb{sample.r * tone, sample.g * tone, sample.b * tone};
        },
        [](size_t) { return false; }, buffer);
    if (!icons::WriteIcon(spritesDir + "/items/" + offer.label + ".png", buffer, &out.error)) return;
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", offer.colour & 0xFFFFFF);
    std::ostringstream line;
    line << offer.label << ' ' << offer.mesh << ' ' << offer.pattern << ' ' << texture << ' ' << offer.tilesU << ' '
         << offer.tilesV << ' ' << colour << '\n';
    out.line = line.str();
    ++out.files;
  };
  ParallelFor(kCount, [&](size_t i) { makeOne(kOffers[i], made[i]); });
  int written = 0;
  for (const Made& m : made) {
    if (!m.error.empty()) {
      if (error) *error = m.error;
      return -1;
    }
    table << m.line;
    written += m.files;
  }
  return written;
}

}  // namespace contentgen
