/*
 * Binds the four shake settings to their field names for reflection; playing them is left to
 * MainCamera.
 */
#include "game/gameplay/camera/ShakeProfile.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(ShakeProfile) {
  b.Field("ShakeDuration", &ShakeProfile::ShakeDuration)
      .Field("ShakeAmplitude", &ShakeProfile::ShakeAmplitude)
      .Field("ShakeFrequency", &ShakeProfile::ShakeFrequency)
      .Field("IsFadingOut", &ShakeProfile::IsFadingOut);
}
