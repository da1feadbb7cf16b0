#pragma once
// PaintBrush: how one stamp changes a paint mask. Plain designer data, copied into the painters
// (the screen-hit base, the paint-along-a-tool painter) and handed to PaintableTexture::Stamp.
//
// - radius is in uv units (0.1 = a tenth of the texture's width), so a brush keeps its size on the
//   garment whatever the mask's resolution; on a non-square mask the stamp stays round in uv.
// - hardness: the fraction of the radius painted at full strength; from there the strength falls
//   smoothly to 0 at the rim (0 = soft all the way, 1 = a hard disc).
// - value is what the channel moves towards (replace) or by how much (add / subtract), 0..1;
//   opacity scales the whole stamp (and the pressure scales it again).
#include "engine/core/TypeMacros.h"

namespace engine {

enum class PaintChannel { R = 0, G = 1, B = 2, A = 3 };
ATELIER_ENUM(PaintChannel)

enum class PaintBlend { Add, Replace, Subtract, Erase };
ATELIER_ENUM(PaintBlend)

struct PaintBrush {
  // Defaults are the iron's: a tenth of the garment's uv span, so a few passes of a stroke clear a
  // whole garment.
  float radius = 0.1f;
  float hardness = 0.6f;
  float opacity = 1.0f;
  float value = 1.0f;
  PaintChannel channel = PaintChannel::R;
  PaintBlend blend = PaintBlend::Add;

  ATELIER_RECORD(PaintBrush)
};

}  // namespace engine
