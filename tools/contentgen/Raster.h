#pragma once
// The sprites' small rasteriser: colours with coverage, "over" compositing, signed-distance shapes
// (negative inside, in pixels) and the PNG writer (libpng). Shared by the world, interface and
// emoji sprites; the item pictures and pattern textures use the writer.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/contentgen/Geometry.h"

namespace contentgen {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 0;
};

// Coverage of a signed distance (pixels, negative inside) with a one-pixel edge.
inline float Cover(float d) { return Clamp01(0.5f - d); }
// "over" compositing of a colour with coverage onto dst.
void Over(Rgba& dst, Rgba src);
inline Rgba Mix(Rgba a, Rgba b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)}; }

// Distance to segment ab in 2D.
float Seg(float x, float y, float ax, float ay, float bx, float by);
// A rounded rectangle's distance, centred, half sizes hx, hy, corner radius r.
float RoundRect(float x, float y, float hx, float hy, float r);
// A five-pointed star's distance of outer radius r, a point upwards.
float Star(float x, float y, float r);

// Writes 8-bit pixels, rows from the top, `channels` per pixel (3: RGB, 4: RGBA), as a PNG file;
// false with `error` set when it cannot.
bool WritePngFile(const std::string& path, int width, int height, int channels, const std::vector<unsigned char>& pixels,
                  std::string* error);

using Shader = std::function<Rgba(float x, float y)>;  // pixel centre, origin at the image centre, y up
// Writes RGBA pixels (rows from the top) as a PNG of width × height; false with `error` set.
bool WritePngPixels(const std::string& path, int width, int height, std::span<const Rgba> pixels, std::string* error);
// Writes a square RGBA PNG of `size` pixels shaded pixel by pixel; false with `error` set.
bool WritePng(const std::string& path, int size, const Shader& shade, std::string* error);

// One picture of a family: its file name, its size and its shader.
struct PngEntry {
  const char* file;
  int size;
  Rgba (*shade)(float, float);
};
// Writes every entry into `dir`; the number written, or -1 with `error` set at the first failure.
int WritePngs(const std::string& dir, std::span<const PngEntry> entries, std::string* error);

}  // namespace contentgen
