#include "engine/platform/painting/PaintableTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/painting/internal/PaintingModule.h"
#include "engine/render/Texture.h"

namespace engine {

ATELIER_REFLECT(PaintableTexture) {
  b.Field("resolution", &PaintableTexture::resolution_).Field("startColor", &PaintableTexture::startColor_);
}

namespace {

constexpr int kMaxResolution = 4096;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

}  // namespace

PaintableTexture::PaintableTexture() = default;
PaintableTexture::~PaintableTexture() {
  if (registered_)
    if (Engine* e = Engine::TryCurrent())
      if (auto* m = e->FindModule<painting_internal::PaintingModule>()) m->Unregister(this);
}

void PaintableTexture::Awake() {
  if (pixels_.empty()) Allocate();
  painting_internal::Module().Register(this);
  registered_ = true;
}

void PaintableTexture::OnDestroy() {
  painting_internal::Module().Unregister(this);
  registered_ = false;
}

void PaintableTexture::SetResolution(int texels) {
  resolution_ = std::clamp(texels, 1, kMaxResolution);
  coverage_.clear();
  Allocate();
}

void PaintableTexture::Allocate() {
  resolution_ = std::clamp(resolution_, 1, kMaxResolution);
  pixels_.assign(static_cast<size_t>(resolution_) * resolution_ * 4, 0);
  Clear();
}

void PaintableTexture::Clear() {
  if (pixels_.empty()) {
    Allocate();
    return;
  }
  const std::uint8_t fill[4] = {ToByte(startColor_.r), ToByte(startColor_.g), ToByte(startColor_.b),
                                ToByte(startColor_.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(fill, fill + 4, pixels_.begin() + static_cast<long>(i));
  RebuildHistogram();
  wholeDirty_ = true;
  ++version_;
}

bool PaintableTexture::SetPixels(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() != pixels_.size()) return false;
  pixels_ = rgba;
  RebuildHistogram();
  wholeDirty_ = true;
  ++version_;
  return true;
}

void PaintableTexture::SetCoverage(std::vector<std::uint8_t> coverage) {
  if (!coverage.empty() && coverage.size() != static_cast<size_t>(resolution_) * resolution_) {
    Log::Error("PaintableTexture '" + (gameObject() ? gameObject()->name() : name()) + "': coverage of " +
               std::to_string(coverage.size()) + " texels does not match the " + std::to_string(resolution_) + "² mask");
    return;
  }
  coverage_ = std::move(coverage);
  RebuildHistogram();
}

void PaintableTexture::RebuildHistogram() {
  for (auto& h : histogram_) h.fill(0);
  counted_ = 0;
  const size_t n = pixels_.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    if (!coverage_.empty() && !coverage_[i]) continue;
    ++counted_;
    for (int c = 0; c < 4; ++c) ++histogram_[c][pixels_[i * 4 + c]];
  }
}

long PaintableTexture::CountAtLeast(PaintChannel channel, int threshold) const {
  threshold = std::clamp(threshold, 0, 256);
  const auto& h = histogram_[static_cast<int>(channel)];
  long n = 0;
  for (int v = threshold; v < 256; ++v) n += h[v];
  return n;
}

std::uint8_t PaintableTexture::Get(int x, int y, PaintChannel channel) const {
  if (x < 0 || y < 0 || x >= resolution_ || y >= resolution_ || pixels_.empty()) return 0;
  return pixels_[(static_cast<size_t>(y) * resolution_ + x) * 4 + static_cast<int>(channel)];
}

namespace {

// Stamp strength in fixed point: 1 << 16 is full strength.
constexpr int kOne = 1 << 16;

// One row of a stamp for one blend mode (a template so the mode is not tested per texel), in
// integers; dy2 and invR2 come scaled to the falloff table's steps. A changed texel moves its old
// value out of the stamp's histogram and its new one in; four interleaved histograms keep the
// updates of a row of equal values from waiting on each other. Returns whether any texel changed.
template <PaintBlend Blend>
bool BlendRow(std::uint8_t* texel, int n, float dx0, float dy2, float invR2, const int* falloff, int target,
              int (*hist)[256]) {
  int diff = 0;
  // Branch-free: a texel the stamp leaves as it was moves its count out and straight back in.
  auto blend = [&](int i, int* h) {
    const float dx = dx0 + static_cast<float>(i);
    const int a = falloff[static_cast<int>(dx * dx * invR2 + dy2)];
    std::uint8_t* t = texel + static_cast<size_t>(i) * 4;
    const int v = *t;
    int out;
    if constexpr (Blend == PaintBlend::Add) out = std::min(255, v + ((a * target + kOne / 2) >> 16));
    else if constexpr (Blend == PaintBlend::Replace) out = v + (((target - v) * a + kOne / 2) >> 16);
    else if constexpr (Blend == PaintBlend::Subtract) out = std::max(0, v - ((a * target + kOne / 2) >> 16));
    else out = v - ((v * a + kOne / 2) >> 16);
    *t = static_cast<std::uint8_t>(out);
    diff |= v ^ out;
    --h[v];
    ++h[out];
  };
  // The value a texel never leaves under this blend: most of a stroke's stamp lands on texels its
  // previous stamps already took there, and four of those in a row cost four compares.
  std::uint8_t rest;
  if constexpr (Blend == PaintBlend::Add) rest = 255;
  else if constexpr (Blend == PaintBlend::Replace) rest = static_cast<std::uint8_t>(target);
  else rest = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint8_t* t = texel + static_cast<size_t>(i) * 4;
    if (t[0] == rest && t[4] == rest && t[8] == rest && t[12] == rest) continue;
    blend(i, hist[0]);
    blend(i + 1, hist[1]);
    blend(i + 2, hist[2]);
    blend(i + 3, hist[3]);
  }
  for (; i < n; ++i) blend(i, hist[i & 3]);
  return diff != 0;
}

}  // namespace

bool PaintableTexture::Stamp(Vector2 uv, const PaintBrush& brush, float pressure) {
  if (!enabled() || pixels_.empty()) return false;
  const float strength = std::clamp(brush.opacity * pressure, 0.0f, 1.0f);
  if (strength <= 0 || brush.radius <= 0 || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;

  const int size = resolution_;
  const float r = brush.radius * static_cast<float>(size);  // texels
  const float cx = uv.x * static_cast<float>(size), cy = uv.y * static_cast<float>(size);
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))), y1 = std::min(size - 1, static_cast<int>(std::ceil(cy + r)));
  if (y0 > y1 || cx + r < 0 || cx - r > static_cast<float>(size)) return false;

  // Strength by squared normalised distance: full inside the hard core, then a smooth fall to 0 at
  // the rim, and 0 beyond it (so the row loop needs no test). Kept between stamps: a stroke's stamps
  // share one brush.
  const float hard = std::clamp(brush.hardness, 0.0f, 1.0f);
  if (falloffHardness_ != hard || falloffStrength_ != strength) {
    falloffHardness_ = hard;
    falloffStrength_ = strength;
    falloff_.fill(0);
    for (int i = 0; i < kFalloffSteps; ++i) {
      float d = std::sqrt(static_cast<float>(i) / kFalloffSteps);
      float f = 1.0f;
      if (d > hard) {
        float t = hard >= 1.0f ? 1.0f : (d - hard) / (1.0f - hard);
        f = 1.0f - t * t * (3.0f - 2.0f * t);
      }
      falloff_[i] = static_cast<int>(std::lround(f * strength * kOne));
    }
  }

  const int ch = static_cast<int>(brush.channel);
  const int target = static_cast<int>(std::lround(std::clamp(brush.value, 0.0f, 1.0f) * 255.0f));
  long* hist = histogram_[ch].data();
  const float invR2 = 1.0f / (r * r);
  // Changes per value over the stamp, merged into the mask's histogram at the end.
  int local[4][256] = {};
  const bool allCounted = coverage_.empty();
  if (!allCounted) scratch_.resize(static_cast<size_t>(size));

  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const float dy2 = dy * dy * invR2;
    if (dy2 >= 1.0f) continue;
    // Only the part of the row inside the circle.
    const float half = r * std::sqrt(1.0f - dy2);
    const int xa = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5f)));
    const int xb = std::min(size - 1, static_cast<int>(std::floor(cx + half - 0.5f)));
    if (xa > xb) continue;
    const int n = xb - xa + 1;
    const size_t row = static_cast<size_t>(y) * size;
    std::uint8_t* texel = pixels_.data() + (row + xa) * 4 + ch;
    const float dx0 = static_cast<float>(xa) + 0.5f - cx;
    // With a coverage, the row's old values are kept to count only covered texels.
    const float steps = static_cast<float>(kFalloffSteps);  // the table's index is d² × steps
    if (!allCounted)
      for (int i = 0; i < n; ++i) scratch_[i] = texel[static_cast<size_t>(i) * 4];
    // (With a coverage the local counts are not used: the covered texels are counted below.)
    int (*h)[256] = local;
    bool rowChanged = false;
    switch (brush.blend) {
      case PaintBlend::Add: rowChanged = BlendRow<PaintBlend::Add>(texel, n, dx0, dy2 * steps, invR2 * steps, falloff_.data(), target, h); break;
      case PaintBlend::Replace: rowChanged = BlendRow<PaintBlend::Replace>(texel, n, dx0, dy2 * steps, invR2 * steps, falloff_.data(), target, h); break;
      case PaintBlend::Subtract: rowChanged = BlendRow<PaintBlend::Subtract>(texel, n, dx0, dy2 * steps, invR2 * steps, falloff_.data(), target, h); break;
      case PaintBlend::Erase: rowChanged = BlendRow<PaintBlend::Erase>(texel, n, dx0, dy2 * steps, invR2 * steps, falloff_.data(), target, h); break;
    }
    if (rowChanged) {
      if (dirtyX1_ <= dirtyX0_) {
        dirtyX0_ = xa, dirtyX1_ = xb + 1, dirtyY0_ = y, dirtyY1_ = y + 1;
      } else {
        dirtyX0_ = std::min(dirtyX0_, xa), dirtyX1_ = std::max(dirtyX1_, xb + 1);
        dirtyY0_ = std::min(dirtyY0_, y), dirtyY1_ = std::max(dirtyY1_, y + 1);
      }
    }
    changed |= rowChanged;
    if (!allCounted && rowChanged)
      for (int i = 0; i < n; ++i) {
        const int was = scratch_[i], now = texel[static_cast<size_t>(i) * 4];
        if (was != now && coverage_[row + xa + i]) {
          --hist[was];
          ++hist[now];
        }
      }
  }
  if (allCounted && changed)
    for (int v = 0; v < 256; ++v) hist[v] += local[0][v] + local[1][v] + local[2][v] + local[3][v];
  if (changed) ++version_;
  return changed;
}

Texture* PaintableTexture::texture() {
  Flush();
  return texture_.get();
}

void PaintableTexture::Flush() {
  if (pixels_.empty()) Allocate();
  if (!texture_) {
    texture_ = std::make_unique<Texture>(resolution_, resolution_);
    texture_->SetName((gameObject() ? gameObject()->name() : std::string("Paint")) + " mask");
    flushedVersion_ = 0;
  }
  if (flushedVersion_ == version_) return;
  // The block copy is only sound while the texture still holds exactly the last copy.
  const bool block = flushedVersion_ != 0 && !wholeDirty_ && texture_->version() == textureVersion_ &&
                     texture_->width() == resolution_ && texture_->height() == resolution_ &&
                     texture_->pixels().size() == pixels_.size();
  if (block)
    texture_->CopyBlock(pixels_, dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_);
  else
    texture_->SetPixels(resolution_, resolution_, pixels_);
  textureVersion_ = texture_->version();
  flushedVersion_ = version_;
  wholeDirty_ = false;
  dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
}

}  // namespace engine
