/*
 * Turns a mask's running counts into the share still below the threshold and sends it as text when
 * the whole percentage changes. Start forces the first text, and LateUpdate then compares a fresh
 * count with the last number sent.
 */
#include "engine/platform/painting/PaintChannelCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/platform/painting/PaintableTexture.h"

namespace engine {

ATELIER_REFLECT(PaintChannelCounter) {
  b.Field("paintableTexture", &PaintChannelCounter::texture_)
      .Field("channel", &PaintChannelCounter::channel)
      .Field("threshold", &PaintChannelCounter::threshold);
}

PaintChannelCounter::PaintChannelCounter() = default;
PaintChannelCounter::~PaintChannelCounter() = default;

PaintableTexture* PaintChannelCounter::paintableTexture() const {
  if (PaintableTexture* t = texture_.get()) return t;
  return GetComponent<PaintableTexture>();
}

float PaintChannelCounter::remainingRatio() const {
  PaintableTexture* t = paintableTexture();
  if (!t || t->countedTexels() <= 0) return 1.0f;
  // A threshold of 0.5 gives 127.5, so bytes from 128 up count as painted. The small subtraction
  // keeps a product that lands a hair above a whole byte from rounding up to the next one.
  const int level = std::clamp(static_cast<int>(std::ceil(threshold * 255.0f - 1e-4f)), 0, 255);
  const long painted = t->CountAtLeast(channel, level);
  return static_cast<float>(t->countedTexels() - painted) / static_cast<float>(t->countedTexels());
}

int PaintChannelCounter::remainingPercent() const {
  PaintableTexture* t = paintableTexture();
  if (!t || t->countedTexels() <= 0) return 100;
  const int level = std::clamp(static_cast<int>(std::ceil(threshold * 255.0f - 1e-4f)), 0, 255);
  const long total = t->countedTexels();
  // With one of 10000 texels left the result is (100 + 9999) / 10000 = 1; with none left it is
  // 9999 / 10000 = 0.
  const long left = total - t->CountAtLeast(channel, level);
  // Integer ceiling: no float rounding can turn a last texel into "0".
  return static_cast<int>((left * 100 + total - 1) / total);
}

void PaintChannelCounter::Refresh(bool force) {
  const int now = remainingPercent();
  if (!force && now == last_) return;
  // Stored before the event, so a handler that calls Refresh() finds nothing new to send.
  last_ = now;
  OnCountText.Invoke(std::to_string(now));
}

void PaintChannelCounter::Start() { Refresh(true); }
void PaintChannelCounter::LateUpdate() { Refresh(); }

}  // namespace engine
