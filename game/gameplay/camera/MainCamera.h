#pragma once
// MainCamera: the singleton on the main camera; plays camera shakes by named profiles through the
// noise module of the active virtual camera. The game manager calls Init() at level set-up when the
// scene uses the camera rig (m_UseMainCamera).
//
// A shake sets the noise's strength and frequency gains from its profile; every frame while it runs
// the gains fade (when the profile fades out) and, once the duration is over, the noise is reset
// (strength gain 0).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/MonoSingleton.h"
#include "game/gameplay/camera/ShakeProfileID.h"

namespace engine {
class Camera;
class CameraNoise;
class VirtualCamera;
}  // namespace engine
class ShakeProfile;

class MainCamera : public BaseTemplate::Behaviours::MonoSingleton<MainCamera> {
  ATELIER_OBJECT(MainCamera, engine::Component)
 public:
  static constexpr const char* kDefaultShakeID = "Default";

  // Takes its camera, registers the default and the additional profiles by ID (a duplicate ID is
  // skipped with a warning), takes the active virtual camera and resets its noise.
  void Init();
  // Resets the noise of the previous virtual camera and takes the active one and its noise module.
  void SetActiveVirtualCamera();
  // Shakes with a registered profile (an unknown ID logs a warning and does nothing).
  void Shake(const std::string& id);
  void Shake(const ShakeProfile& profile);
  // The profile "Default".
  void Shake();
  // Not shaking; strength gain 0.
  void ResetNoise();

  void Update() override;

  bool isShaking() const { return _isShaking; }
  float elapsed() const { return _elapsed; }
  engine::Camera* camera() const { return _camera.get(); }
  engine::VirtualCamera* virtualCamera() const { return _virtualCamera.get(); }
  engine::CameraNoise* noise() const { return _noise.get(); }
  // Registered profile by ID (null when none).
  ShakeProfile* FindProfile(const std::string& id) const;
  int profileCount() const { return static_cast<int>(_profiles.size()); }

  // ---- designer fields
  engine::Ref<ShakeProfile> m_DefaultShake;
  std::vector<ShakeProfileID> m_AdditionalShakes;

 private:
  void RegisterProfile(const std::string& id, ShakeProfile* profile);

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::VirtualCamera> _virtualCamera;
  engine::Ref<engine::CameraNoise> _noise;
  std::map<std::string, engine::Ref<ShakeProfile>> _profiles;
  bool _isShaking = false;
  float _elapsed = 0.0f;
  float _duration = 0.0f;
  float _startAmplitude = 0.0f;
  float _startFrequency = 0.0f;
  bool _fadeOut = false;
};
