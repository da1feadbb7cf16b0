#pragma once
// PaintableTexture: one paint mask of a paintable (a component beside PaintableMesh). The mask is
// RGBA8 at a designer-set square resolution, every channel a separate paint layer (the brush names
// the channel it writes). Renderers draw painted overlays through texture(): the mask is copied
// into that engine Texture once per frame when it changed (before rendering), so its version()
// moves and the GPU side uploads it again. After stamps only the block they touched is copied;
// after a clear, an undo or a texture changed by someone else, the whole mask.
//
// The mask keeps a histogram of every channel over its counted texels, updated texel by texel as
// stamps land, so channel counters read the painted share without rescanning the mask. Counted
// texels are all of them, or, after SetCoverage, only those the paintable's uv layout covers
// (texels outside every triangle can never be painted and must not keep a counter above 0).
//
// Disabled (SetEnabled(false)) the mask takes no stamps; it keeps what it holds.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/platform/painting/PaintBrush.h"

namespace engine {

class Texture;

class PaintableTexture : public Component {
  ATELIER_OBJECT(PaintableTexture, Component)
 public:
  PaintableTexture();
  ~PaintableTexture() override;

  // Side of the square mask in texels (designer field, default 256; clamped to 1..4096). Changing
  // it clears the mask to the start colour.
  int resolution() const { return resolution_; }
  void SetResolution(int texels);
  // What a fresh or cleared mask holds (default transparent black: nothing painted).
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  void Clear();

  // Lays one stamp centred at `uv` (0..1). Pressure scales the brush's opacity. Returns false
  // (nothing changed) while disabled.
  bool Stamp(Vector2 uv, const PaintBrush& brush, float pressure = 1.0f);

  // One texel's channel, 0..255; (0, 0) is the bottom-left texel. Outside reads give 0.
  std::uint8_t Get(int x, int y, PaintChannel channel) const;
  // The whole mask, RGBA8, bottom row first (what undo states store).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the mask (same size required); false otherwise.
  bool SetPixels(const std::vector<std::uint8_t>& rgba);

  // Counted texels whose channel is at least `threshold` (0..255), and how many are counted.
  long CountAtLeast(PaintChannel channel, int threshold) const;
  long countedTexels() const { return counted_; }
  // Texels to count (one byte per texel, non-zero = counted, bottom row first); empty = all.
  // Ignored with an error when the size is not resolution².
  void SetCoverage(std::vector<std::uint8_t> coverage);
  bool hasCoverage() const { return !coverage_.empty(); }

  // The mask as an engine texture for renderers, brought up to date first.
  Texture* texture();
  // Bumped on every change of the mask (stamps, clears, undo).
  unsigned version() const { return version_; }
  // Copies the mask into texture() when it changed since the last copy.
  void Flush();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Allocate();
  void RebuildHistogram();

  int resolution_ = 256;
  Color startColor_ = Color::clear();
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> coverage_;
  std::array<std::array<long, 256>, 4> histogram_{};
  long counted_ = 0;
  unsigned version_ = 1;
  unsigned flushedVersion_ = 0;
  std::unique_ptr<Texture> texture_;
  unsigned textureVersion_ = 0;  // texture_'s version after the last copy
  // Texels changed since the last copy: x0..x1, y0..y1 (ends exclusive), or the whole mask.
  int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
  bool wholeDirty_ = true;
  // Falloff (fixed point) by squared distance over squared radius, for the last brush: no sqrt
  // per texel. Twice the steps: entries past the rim are 0.
  static constexpr int kFalloffSteps = 1024;
  std::array<int, 2 * kFalloffSteps + 1> falloff_{};
  std::vector<std::uint8_t> scratch_;  // a row's old values during a stamp
  float falloffHardness_ = -1, falloffStrength_ = -1;
  bool registered_ = false;
};

}  // namespace engine
