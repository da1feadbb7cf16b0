#pragma once
// The leveling manager as the rest of the game sees it: owner of the level number (stored under
// "LEVEL_ID"), of the level pipeline and of the per-level tuning lookups. The step lookups are
// templates over the step kinds, so they live here as plain members built on LookupLevel().
//
// Step lookup over a list of steps (by rising LowerStepLevel): the step whose range holds the level
// is used (the first step, with an error, when the level is below every step); inside the step the
// value is picked at random or by the level's position (looping, or keeping the last value).
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "game/leveling/LevelingContent.h"

namespace engine {
struct AnimationCurve;
}
class LevelPipelineScriptable;

namespace BaseTemplate::Leveling {

// The value a failed lookup returns (colours: all components 0).
template <class T>
T LevelingDefault() {
  if constexpr (std::is_same_v<T, engine::Color>) return engine::Color(0, 0, 0, 0);
  else return T{};
}

// The highest level index a stored "LEVEL_ID" may hold: no player gets there, and the level
// number shown (index + 1) and the rewards computed from it still fit an int.
inline constexpr int kLastLevelIndex = 999999999;
// The stored level index; one beyond kLastLevelIndex is a damaged value: logged with its key, and
// level index 0 is used.
int StoredLevelIndex();

class ILevelingManager {
 public:
  virtual ~ILevelingManager() = default;

  virtual void Init() = 0;
  // The curve evaluated at the level.
  virtual float GetCurveValue(const engine::AnimationCurve& curve) = 0;

  // One step: the value inside it for the level.
  template <class T>
  T GetStepValue(const LevelingContent<T>& levelingContent) {
    return FindArrayValue(levelingContent.ContentArray, levelingContent.AccessMode, levelingContent.OrderingMode,
                          levelingContent.LowerStepLevel);
  }
  // A list of steps: the step of the level, then the value inside it.
  template <class C>
  typename C::ValueType GetStepValue(const std::vector<C>& levelingContents);

  virtual void SaveLevel(int level) = 0;
  virtual int GetLevel() = 0;
  virtual LevelPipelineScriptable* GetLevelPipeline() = 0;

  template <class T>
  T FindArrayValue(const std::vector<T>& _Array, AccessMode _AccessMode, OrderingMode _OrderedMode,
                   int _LevelsToSubstract);

 protected:
  // The level the lookups use: read at Init, changed by SaveLevel.
  virtual int LookupLevel() const = 0;
};

template <class C>
typename C::ValueType ILevelingManager::GetStepValue(const std::vector<C>& steps) {
  using T = typename C::ValueType;
  if (steps.empty()) {
    engine::Log::Error("The leveling content array is null or empty.");
    return LevelingDefault<T>();
  }
  const int level = LookupLevel();
  for (size_t i = 0; i < steps.size(); ++i) {
    bool last = i + 1 == steps.size();
    if (level >= steps[i].LowerStepLevel && (last || level < steps[i + 1].LowerStepLevel))
      return GetStepValue<T>(steps[i]);
  }
  engine::Log::Error("The leveling step for level " + std::to_string(level) +
                     " could not be found. The scene has been loaded with values from the first step.");
  return GetStepValue<T>(steps.front());
}

template <class T>
T ILevelingManager::FindArrayValue(const std::vector<T>& values, AccessMode access, OrderingMode ordering, int lower) {
  const int level = LookupLevel();
  if (values.empty()) {
    engine::Log::Error("The leveling variables array for level " + std::to_string(level) + " is null or empty.");
    return LevelingDefault<T>();
  }
  if (values.size() == 1) return values.front();
  const int count = static_cast<int>(values.size());
  switch (access) {
    case AccessMode::ORDERED: {
      const int p = level - lower;
      if (ordering == OrderingMode::KEEP_LAST_VALUE) {
        if (p < 0) return values.front();
        return values[static_cast<size_t>(p < count ? p : count - 1)];
      }
      const int position = p % count;
      if (position < 0) {
        engine::Log::Error("The leveling value could not be found.");
        return values.front();
      }
      return values[static_cast<size_t>(position)];
    }
    case AccessMode::RANDOM:
      return values[static_cast<size_t>(engine::Random::Range(0, count))];
  }
  engine::Log::Error("The leveling value could not be found.");
  return values.front();
}

}  // namespace BaseTemplate::Leveling
