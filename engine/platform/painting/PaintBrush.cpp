/*
 * Lists the brush's fields and its two enums' values under string names for the reflection system.
 * The entries are written by hand, so a field or enum value added to the header is not registered
 * until it is added here.
 */
#include "engine/platform/painting/PaintBrush.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_ENUM(PaintChannel) {
  e.Value("R", PaintChannel::R).Value("G", PaintChannel::G).Value("B", PaintChannel::B).Value("A", PaintChannel::A);
}

ATELIER_REFLECT_ENUM(PaintBlend) {
  e.Value("Add", PaintBlend::Add)
      .Value("Replace", PaintBlend::Replace)
      .Value("Subtract", PaintBlend::Subtract)
      .Value("Erase", PaintBlend::Erase);
}

ATELIER_REFLECT_RECORD(PaintBrush) {
  b.Field("radius", &PaintBrush::radius)
      .Field("hardness", &PaintBrush::hardness)
      .Field("opacity", &PaintBrush::opacity)
      .Field("value", &PaintBrush::value)
      .Field("channel", &PaintBrush::channel)
      .Field("blend", &PaintBrush::blend);
}

}  // namespace engine
