#include "engine/anim/AudioClip.h"

#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT(AudioClip) { b.Field("length", &AudioClip::length_); }

}  // namespace engine
