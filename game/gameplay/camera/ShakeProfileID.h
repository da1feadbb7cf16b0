#pragma once
// A shake profile registered under a name with MainCamera.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"

class ShakeProfile;

struct ShakeProfileID {
  std::string ID = "ShakeProfil_0";
  engine::Ref<ShakeProfile> Profile;

  ATELIER_RECORD(ShakeProfileID)
};
