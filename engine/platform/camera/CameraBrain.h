#pragma once
// CameraBrain: sits on the main camera and, in LateUpdate (after gameplay and tweens moved the
// virtual cameras), gives the camera the active virtual camera's pose: position, rotation and
// field of view. When the active virtual camera changes it blends from the pose shown last over
// `blendDuration` seconds with `blendEase`; the first camera it sees (and any after re-enabling)
// is a cut. Disabled, or with no active virtual camera, it leaves the camera alone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/platform/camera/CameraPose.h"
#include "engine/tween/Ease.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
  ATELIER_OBJECT(CameraBrain, Component)
 public:
  // Designer fields.
  float blendDuration = 0.5f;  // seconds; 0 cuts
  Ease blendEase = Ease::InOutSine;

  // The virtual camera followed now (null before the first frame or without one).
  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  // 0..1 through the current blend (1 when not blending).
  float blendProgress() const;
  // Drops the running blend and cuts to the active camera on the next frame.
  void Cut() { live_ = nullptr; blending_ = false; }

  void OnEnable() override { Cut(); }
  void LateUpdate() override;

 private:
  void Apply(const CameraPose& pose);
  Ref<VirtualCamera> live_;
  CameraPose from_;    // pose shown when the blend started
  CameraPose shown_;   // pose shown last frame
  bool blending_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace engine
