/*
 * Exposes the ID and profile pair to reflection as a plain record.
 */
#include "game/gameplay/camera/ShakeProfileID.h"

#include "engine/core/Reflection.h"
#include "game/gameplay/camera/ShakeProfile.h"

ATELIER_REFLECT_RECORD(ShakeProfileID) {
  b.Field("ID", &ShakeProfileID::ID).Field("Profile", &ShakeProfileID::Profile);
}
