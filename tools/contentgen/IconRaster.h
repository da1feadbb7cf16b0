#pragma once
// The small software rasteriser of the item pictures (the shop's items, the item panel's patterns):
// a mesh seen orthographically from a turned view, a z-buffer, two-tone lighting with a highlight,
// three times supersampled, then a soft dark outline on a transparent background (256² RGBA PNG).
// The colour of each pixel comes from the caller, by material slot and uv.
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/MeshBuilder.h"

namespace contentgen::icons {

struct Rgb {
  float r, g, b;
};

// Hex colour to 0..1 (the material assets of content/materials use the same values).
constexpr Rgb Hex(unsigned v) {
  return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>(v & 0xFF) / 255.0f};
}

// How an item is looked at: turned about y, then tilted about x (degrees), from the front;
// oneSide keeps only the part on the character's right (one of a pair), front only the middle of
// the front (the pendant of a loop and the chain beside it).
struct View {
  float yaw, pitch;
  bool oneSide = false;
  bool front = false;
};

inline constexpr int kSize = 256;
inline constexpr int kSuper = 3;
inline constexpr int kWide = kSize * kSuper;

struct Pixel {
  float r = 0, g = 0, b = 0, depth = 1e9f;
  bool covered = false;
};

// The base colour at a point of the surface (before the lighting), and whether a slot is shiny.
using SurfaceColor = std::function<Rgb(size_t slot, Vec2 uv)>;
using SurfaceShiny = std::function<bool(size_t slot)>;

// A fresh supersampled buffer.
std::vector<Pixel> NewBuffer();
void Rasterise(const MeshData& mesh, View view, const SurfaceColor& color, const SurfaceShiny& shiny,
               std::vector<Pixel>& buffer);
// Down to the final size with the outline, as a PNG; false with `error` set when it cannot.
bool WriteIcon(const std::string& path, const std::vector<Pixel>& buffer, std::string* error);

}  // namespace contentgen::icons
