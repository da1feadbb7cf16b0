#pragma once
// Texture: an RGBA8 picture in memory (a data asset). Pixel (0, 0) is the bottom-left corner, rows
// go up. Codecs fill it, painting writes into it, sprites show parts of it; the GPU side uploads it
// again whenever version() has moved. An RGB24 texture keeps its alpha at 1 (pixels stay RGBA8 in
// memory) and encodes without alpha.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
ATELIER_ENUM(FilterMode)
enum class TextureWrapMode { Repeat, Clamp };
ATELIER_ENUM(TextureWrapMode)

enum class TextureFormat { RGBA32, RGB24 };
ATELIER_ENUM(TextureFormat)

struct Rect;

class Texture : public Object {
  ATELIER_OBJECT(Texture, Object)
 public:
  Texture() = default;
  // A picture of the given size filled with `fill`.
  Texture(int width, int height, Color fill = Color::clear());
  Texture(int width, int height, TextureFormat format, Color fill = Color::clear());

  TextureFormat format() const { return format_; }
  // RGB24 sets every alpha to 1.
  void SetFormat(TextureFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  // New size; every pixel becomes `fill`. Negative sizes count as 0.
  void Resize(int width, int height, Color fill = Color::clear());

  // Writes outside the picture are ignored (a brush at the edge); reads outside clamp to the edge.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Bilinear sample at texture coordinates u, v in 0..1 (wrapped or clamped by wrapMode).
  Color GetPixelBilinear(float u, float v) const;
  void Fill(Color c);

  // RGBA8, width × height × 4 bytes, bottom row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the picture; false (nothing changed) when the data is not width × height × 4 bytes.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Copies the block at (x, y), width × height, of `rgba` (a picture of this texture's size, RGBA8,
  // bottom row first) into the same place here: a painted mask moves only what a frame touched.
  // The block is clipped to the picture; false (nothing changed) when `rgba` is not this size.
  bool CopyBlock(const std::vector<std::uint8_t>& rgba, int x, int y, int width, int height);

  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; ++version_; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; ++version_; }

  // ---- image files (engine/render/ImageCodec.cpp)
  // PNG bytes (RGB or RGBA after the format); empty on failure.
  std::vector<std::uint8_t> EncodeToPNG() const;
  // JPEG bytes, quality 1..100; empty on failure.
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
  // Replaces the picture with a decoded PNG or JPEG (told apart by their signatures). On failure
  // the texture is unchanged and `error` says why; nothing is logged.
  bool LoadImage(const std::uint8_t* data, size_t size, std::string* error = nullptr);
  bool LoadImage(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    return LoadImage(bytes.data(), bytes.size(), error);
  }

  // Copies `source` (pixels of the active render target, RenderTexture::active(); the screen when
  // none) to (destX, destY) of this texture. Parts outside either picture are skipped. False when
  // the backend cannot read.
  bool ReadPixels(const Rect& source, int destX, int destY);

  // Bumped on every change.
  unsigned version() const { return version_; }
  // For code that wrote pixels through other means: counts as a change.
  void Apply() { ++version_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  TextureFormat format_ = TextureFormat::RGBA32;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
  unsigned version_ = 0;
};

}  // namespace engine
