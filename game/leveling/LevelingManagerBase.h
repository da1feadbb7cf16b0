#pragma once
// The leveling manager of a level scene, generic over its own type M (it is the singleton of M) and
// its tuning asset V. The game manager finds it at set-up and calls Init first: the level is read
// once, the random generator is seeded with it (a level always draws the same values) and the frame
// rate is set. SaveLevel changes the level of the running scene at once and stores it.
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/math/AnimationCurve.h"
#include "game/leveling/ILevelingManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/persistent/SettingsKeys.h"
#include "game/framework/MonoSingleton.h"

namespace BaseTemplate::Leveling {

template <class M, class V>
class LevelingManagerBase : public Behaviours::MonoSingleton<M>, public ILevelingManager {
  ATELIER_OBJECT(LevelingManagerBase, engine::Component)
 public:
  static constexpr const char* c_LevelIdentifier = SettingsKeys::kLevelId.key;

  void Init() override {
    m_Level = GetLevel();
    if (m_IsRandomSeededOnLevels) engine::Random::InitState(m_Level);
    if (V* vars = m_LevelingVariables.get()) engine::Time::SetTargetFrameRate(vars->TargetFrameRate);
  }
  float GetCurveValue(const engine::AnimationCurve& curve) override {
    return curve.Evaluate(static_cast<float>(m_Level));
  }
  void SaveLevel(int level) override {
    m_Level = level;
    SettingsKeys::kLevelId.Set(level);
    engine::PlayerPrefs::Save();
  }
  // The forced level when forcing; else the level read at Init (or saved since); else the stored one.
  int GetLevel() override {
    if (m_ForceLevel) return m_ForcedLevelNumber;
    if (m_Level >= 0) return m_Level;
    return StoredLevelIndex();
  }
  LevelPipelineScriptable* GetLevelPipeline() override {
    V* vars = m_LevelingVariables.get();
    return vars ? vars->LevelPipeline.get() : nullptr;
  }

  V* LevelingVars() const { return m_LevelingVariables.get(); }

  // Designer fields.
  bool m_IsRandomSeededOnLevels = true;
  engine::Ref<V> m_LevelingVariables;
  bool m_ForceLevel = false;
  int m_ForcedLevelNumber = 0;
  // Kept for the scene files; nothing reads them.
  engine::Ref<LevelPipelineScriptable> m_LevelPipeline;
  int _numberOfLevelsToSkipOnLoop = 0;
  engine::Ref<LevelPipelineScriptable> _initialLevelpipeline;

 protected:
  int LookupLevel() const override { return m_Level; }

  int m_Level = -1;  // -1 = not read yet
};

template <class M, class V>
const engine::TypeInfo& LevelingManagerBase<M, V>::StaticType() {
  static const engine::TypeInfo* info = engine::detail::BuildTypeInfo<LevelingManagerBase>(
      "LevelingManagerBase", &engine::Component::StaticType(), &LevelingManagerBase::ReflectType_);
  return *info;
}

template <class M, class V>
void LevelingManagerBase<M, V>::ReflectType_(engine::TypeBuilder<LevelingManagerBase>& b) {
  b.Field("m_IsRandomSeededOnLevels", &LevelingManagerBase::m_IsRandomSeededOnLevels)
      .Field("m_LevelingVariables", &LevelingManagerBase::m_LevelingVariables)
      .Field("m_ForceLevel", &LevelingManagerBase::m_ForceLevel)
      .Field("m_ForcedLevelNumber", &LevelingManagerBase::m_ForcedLevelNumber)
      .Field("m_LevelPipeline", &LevelingManagerBase::m_LevelPipeline)
      .Field("_numberOfLevelsToSkipOnLoop", &LevelingManagerBase::_numberOfLevelsToSkipOnLoop)
      .Field("_initialLevelpipeline", &LevelingManagerBase::_initialLevelpipeline);
}

}  // namespace BaseTemplate::Leveling
