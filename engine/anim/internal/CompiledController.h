#pragma once
// The run-time form of an AnimatorController: states and parameters by index, transitions with
// resolved targets. Shared by every animator running the controller; immutable once built.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine::anim_internal {

struct CCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct CTransition {
  int to = -1;
  std::vector<CCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool fixedDuration = true;
  float duration = 0;
  float offset = 0;
  bool canTransitionToSelf = true;
};

struct CState {
  std::string name;
  const AnimationClip* clip = nullptr;
  float speed = 1;
  AnimatorStateLoop loop = AnimatorStateLoop::FromClip;
  std::vector<CTransition> transitions;

  bool loops() const { return loop == AnimatorStateLoop::FromClip ? (clip && clip->loop()) : loop == AnimatorStateLoop::Loop; }
  // Seconds of clip per normalised unit (an empty or zero-length clip counts as one second).
  float clipLength() const {
    float l = clip ? clip->length() : 0.0f;
    return l > 0 ? l : 1.0f;
  }
};

struct CLayer {
  std::string name;
  float weight = 1;
  int defaultState = -1;
  std::vector<CState> states;
  std::vector<CTransition> anyState;
  std::unordered_map<std::string, int> stateByName;

  int Find(const std::string& stateName) const {
    auto it = stateByName.find(stateName);
    return it == stateByName.end() ? -1 : it->second;
  }
};

struct CompiledController {
  std::vector<AnimatorControllerParameter> parameters;
  std::unordered_map<std::string, int> parameterByName;
  std::vector<CLayer> layers;
  std::vector<const AnimationClip*> clips;  // every clip of every state, once

  int FindParameter(const std::string& parameterName) const {
    auto it = parameterByName.find(parameterName);
    return it == parameterByName.end() ? -1 : it->second;
  }
};

}  // namespace engine::anim_internal
