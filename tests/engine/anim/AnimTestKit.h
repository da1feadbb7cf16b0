#pragma once
// Helpers of the animation tests: controllers and clips written as asset files into the test's
// content folder and loaded through the asset database, as the game loads them.
#include <cstdio>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace animtest {

// A curve entry straight from (t0, v0) to (t1, v1).
inline std::string Line(const std::string& path, const std::string& property, float t0, float v0, float t1, float v1) {
  float slope = (v1 - v0) / (t1 - t0);
  char keys[256];
  std::snprintf(keys, sizeof keys,
                "{\"time\": %g, \"value\": %g, \"inTangent\": %g, \"outTangent\": %g}, "
                "{\"time\": %g, \"value\": %g, \"inTangent\": %g, \"outTangent\": %g}",
                t0, v0, slope, slope, t1, v1, slope, slope);
  return "{\"path\": \"" + path + "\", \"property\": \"" + property + "\", \"curve\": {\"keys\": [" + keys + "]}}";
}

// The same value over [0, length].
inline std::string Hold(const std::string& path, const std::string& property, float value, float length = 1) {
  return Line(path, property, 0, value, length, value);
}

class AnimWorld {
 public:
  AnimWorld() : content_(world_) {}

  atelier::test::TestWorld& world() { return world_; }
  engine::LogCapture& log() { return world_.log(); }

  void Write(const std::string& path, const std::string& json) { content_.Write(path, json); }

  // Writes clips/<name>.asset.json.
  void Clip(const std::string& name, float length, bool loop, const std::string& curves) {
    Write("clips/" + name + ".asset.json", "{\"type\": \"AnimationClip\", \"length\": " + std::to_string(length) +
                                               ", \"loop\": " + (loop ? "true" : "false") + ", \"curves\": [" + curves + "]}");
  }
  static std::string ClipRef(const std::string& name) { return "{\"asset\": \"clips/" + name + ".asset.json\"}"; }

  // Writes and loads anim/<name>.asset.json; `body` is the members after "type".
  engine::AnimatorController* Controller(const std::string& body, const std::string& name = "Avatar") {
    std::string path = "anim/" + name + ".asset.json";
    Write(path, "{\"type\": \"AnimatorController\", " + body + "}");
    return engine::AssetDatabase::Load<engine::AnimatorController>(path);
  }

  // An object with an animator running `controller`.
  engine::Animator* Animated(engine::AnimatorController* controller, const std::string& name = "Avatar") {
    engine::GameObject* go = world_.Object(name);
    auto* a = go->AddComponent<engine::Animator>();
    a->SetController(controller);
    return a;
  }

  void Frames(int n) { world_.Frames(n); }
  void Frame() { world_.Frame(); }

 private:
  atelier::test::TestWorld world_;
  scenetest::ContentFolder content_;
};

}  // namespace animtest
