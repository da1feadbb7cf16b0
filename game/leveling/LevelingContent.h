#pragma once
// One step of a per-level tuning value: from LowerStepLevel upward, the step's values apply,
// picked in order or at random. A tuning value is a list of steps by rising LowerStepLevel. The
// concrete kinds (LevelingInts, LevelingFloats …) are what data assets hold.
#include <string>
#include <vector>

#include "engine/core/TypeMacros.h"  // Required for: engine::RecordBuilder (declared)
#include "game/leveling/AccessMode.h"
#include "game/leveling/OrderingMode.h"

namespace BaseTemplate::Leveling {

template <class T>
struct LevelingContent {
  using ValueType = T;

  std::string ContentName;
  int LowerStepLevel = 0;
  Leveling::AccessMode AccessMode = Leveling::AccessMode::RANDOM;
  Leveling::OrderingMode OrderingMode = Leveling::OrderingMode::LOOP;
  std::vector<T> ContentArray;

  // The fields, for the concrete kinds' record descriptions.
  template <class R>
  static void ReflectContent(engine::RecordBuilder<R>& b) {
    b.Field("ContentName", &LevelingContent::ContentName)
        .Field("LowerStepLevel", &LevelingContent::LowerStepLevel)
        .Field("AccessMode", &LevelingContent::AccessMode)
        .Field("OrderingMode", &LevelingContent::OrderingMode)
        .Field("ContentArray", &LevelingContent::ContentArray);
  }
};

}  // namespace BaseTemplate::Leveling
