/*
 * Composites straight-alpha colours, measures shapes as signed distances and turns shaded pixels
 * into PNG files. The writers form a chain: a family of entries is shaded one picture at a time,
 * the float pixels are rounded to bytes, and libpng writes them. A failure at the bottom passes
 * its error text up through each level unchanged.
 */
#include "tools/contentgen/Raster.h"

#include <png.h>  // libpng: the writer

#include <algorithm>
#include <cmath>
#include <vector>

namespace contentgen {

void Over(Rgba& dst, Rgba src) {
  float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) {
    // Zero total coverage has no colour to recover, and the divisions below would be by zero.
    dst = {1, 1, 1, 0};
    return;
  }
  // Colours are stored unmultiplied, so the weighted sum is divided by the new coverage: half over
  // half gives 0.75, with the source counting for two thirds.
  dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
  dst.a = a;
}

float Seg(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
  // Clamping keeps the nearest point between the ends, which gives round caps; a and b must
  // differ, as their squared distance is the divisor.
  float t = Clamp01((px * ex + py * ey) / (ex * ex + ey * ey));
  return std::hypot(px - ex * t, py - ey * t);
}

float RoundRect(float x, float y, float hx, float hy, float r) {
  // Measured from the box shrunk by r: with half sizes 10 and r 3, the point (12, 0) gives qx 5
  // and distance 2, the centre -10.
  float qx = std::fabs(x) - hx + r, qy = std::fabs(y) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Star(float x, float y, float r) {
  const float a = std::atan2(x, y);
  const float sector = 2 * kPi / 5;
  const float m = std::fmod(a + kPi + sector * 0.5f, sector) - sector * 0.5f;  // angle within a point
  const float d = std::hypot(x, y);
  const float inner = r * 0.45f;
  // Between a point (at m = 0) and the notch (at m = sector / 2) the radius falls linearly.
  const float edge = Lerp(r, inner, std::fabs(m) / (sector * 0.5f));
  return (d - edge) * 0.8f;
}

bool WritePngFile(const std::string& path, int width, int height, int channels, const std::vector<unsigned char>& pixels,
                  std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // The stride is width times channels, so rows must be tightly packed, top row first.
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * channels, nullptr)) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePngPixels(const std::string& path, int width, int height, std::span<const Rgba> pixels, std::string* error) {
  std::vector<unsigned char> bytes(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgba& c = pixels[i];
    unsigned char* p = &bytes[i * 4];
    p[0] = static_cast<unsigned char>(std::lround(Clamp01(c.r) * 255));
    p[1] = static_cast<unsigned char>(std::lround(Clamp01(c.g) * 255));
    p[2] = static_cast<unsigned char>(std::lround(Clamp01(c.b) * 255));
    p[3] = static_cast<unsigned char>(std::lround(Clamp01(c.a) * 255));
  }
  return WritePngFile(path, width, height, 4, bytes, error);
}

bool WritePng(const std::string& path, int size, const Shader& shade, std::string* error) {
  std::vector<Rgba> pixels(static_cast<size_t>(size) * size);
  // Samples pixel centres: for size 4 the first pixel is shaded at (-1.5, 1.5).
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col)
      pixels[static_cast<size_t>(row) * size + col] = shade(col + 0.5f - size * 0.5f, size * 0.5f - (row + 0.5f));
  return WritePngPixels(path, size, size, pixels, error);
}

int WritePngs(const std::string& dir, std::span<const PngEntry> entries, std::string* error) {
  int written = 0;
  for (const PngEntry& e : entries) {
    // Stops at the first failure; pictures already written stay on disk.
    if (!WritePng(dir + "/" + e.file, e.size, e.shade, error)) return -1;
    ++written;
  }
  return written;
}

}  // namespace contentgen
