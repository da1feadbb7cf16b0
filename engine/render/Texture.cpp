/*
 * Keeps an image in main memory as rows of four bytes per pixel, whatever the format: RGB24
 * differs only in that the writing methods force alpha to 255. Pixels come in as colours, as whole
 * or partial byte arrays, or from the active render target through the backend, and go out as
 * single or filtered colours. Writes raise version_, which tells a holder of an older number that
 * the content may have changed; calls that are refused or touch no pixel leave it alone.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

ATELIER_REFLECT_ENUM(FilterMode) { e.Value("Point", FilterMode::Point).Value("Bilinear", FilterMode::Bilinear); }
ATELIER_REFLECT_ENUM(TextureWrapMode) { e.Value("Repeat", TextureWrapMode::Repeat).Value("Clamp", TextureWrapMode::Clamp); }

ATELIER_REFLECT_ENUM(TextureFormat) { e.Value("RGBA32", TextureFormat::RGBA32).Value("RGB24", TextureFormat::RGB24); }

ATELIER_REFLECT(Texture) {
  b.Field("filterMode", &Texture::filterMode_).Field("wrapMode", &Texture::wrapMode_).Field("format", &Texture::format_);
}

namespace {
// Rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because a value outside
// 0..1 would not fit the byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float FromByte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }
}  // namespace

Texture::Texture(int width, int height, Color fill) { Resize(width, height, fill); }

// format_ has to be set before Resize, whose Fill reads it to choose the alpha.
Texture::Texture(int width, int height, TextureFormat format, Color fill) : format_(format) { Resize(width, height, fill); }

// Going to RGB24 overwrites the stored alpha, so a later return to RGBA32 finds every pixel
// opaque.
void Texture::SetFormat(TextureFormat format) {
  format_ = format;
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  ++version_;
}

// Old content is dropped, not scaled. A negative side counts as 0 and leaves an empty texture.
void Texture::Resize(int width, int height, Color fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  Fill(fill);
}

void Texture::Fill(Color c) {
  const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), format_ == TextureFormat::RGB24 ? std::uint8_t{255} : ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + static_cast<long>(i));
  ++version_;
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = format_ == TextureFormat::RGB24 ? 255 : ToByte(c.a);
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Outside coordinates read the nearest edge pixel, which GetPixelBilinear relies on for Clamp.
  // The empty texture must be ruled out first, as the upper limit would be -1.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {FromByte(pixels_[i]), FromByte(pixels_[i + 1]), FromByte(pixels_[i + 2]), FromByte(pixels_[i + 3])};
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  if (wrapMode_ == TextureWrapMode::Repeat) {
    // Keeps the fraction only: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    u -= std::floor(u);
    v -= std::floor(v);
  }
  // Pixel centres lie at half steps, hence the 0.5. With a width of 4, u 0.5 gives fx 1.5: columns
  // 1 and 2 in equal parts.
  float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) {
    if (wrapMode_ == TextureWrapMode::Repeat) {
      // x0 can be -1 at the left edge, and % keeps the sign: for a width of 4, -1 + 4 gives 3, the
      // last column.
      x = ((x % width_) + width_) % width_;
      y = ((y % height_) + height_) % height_;
    }
    return GetPixel(x, y);
  };
  Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(bottom, top, ty);
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Checked before any member changes, so a refused call leaves the old image whole.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  ++version_;
  return true;
}

// `rgba` is a full image of this texture's size, not just the block: the same offset is used to
// read and to write.
bool Texture::CopyBlock(const std::vector<std::uint8_t>& rgba, int x, int y, int width, int height) {
  if (rgba.size() != pixels_.size()) return false;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // The block is cut to the texture: x -2 with width 5 copies columns 0 to 2.
  const int x1 = std::min(width_, x + std::max(0, width)), y1 = std::min(height_, y + std::max(0, height));
  if (x1 <= x0 || y1 <= y0) return true;
  for (int row = y0; row < y1; ++row) {
    const size_t first = (static_cast<size_t>(row) * width_ + x0) * 4, bytes = static_cast<size_t>(x1 - x0) * 4;
    std::copy_n(rgba.begin() + static_cast<long>(first), bytes, pixels_.begin() + static_cast<long>(first));
    if (format_ == TextureFormat::RGB24)
      for (size_t i = first + 3; i < first + bytes; i += 4) pixels_[i] = 255;
  }
  ++version_;
  return true;
}

bool Texture::ReadPixels(const Rect& source, int destX, int destY) {
  int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
  int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  // Only what lands inside this texture is read.
  int x0 = std::max(0, destX), y0 = std::max(0, destY);
  int x1 = std::min(width_, destX + w), y1 = std::min(height_, destY + h);
  if (x1 <= x0 || y1 <= y0) return true;
  int cw = x1 - x0, ch = y1 - y0;
  std::vector<std::uint8_t> block(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
  // What was cut off at the left or bottom shifts the source as well: destX -3 starts reading 3
  // pixels further in. The read goes to a separate block, so a failure leaves pixels_ untouched.
  if (!Rendering::backend().ReadPixels(RenderTexture::active(), sx + (x0 - destX), sy + (y0 - destY), cw, ch, block.data()))
    return false;
  // The block's rows are cw pixels apart and the texture's width_ apart, so each row is copied on
  // its own.
  for (int row = 0; row < ch; ++row)
    std::copy_n(block.begin() + static_cast<long>(row) * cw * 4, cw * 4,
                pixels_.begin() + (static_cast<long>(y0 + row) * width_ + x0) * 4);
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  ++version_;
  return true;
}

}  // namespace engine
