/*
 * Init fills the profile table and takes the active virtual camera's noise module. Shake then
 * copies a profile's values and sets the gains, and Update fades them and finally resets the
 * noise. Changing the virtual camera also ends a running shake, because it passes through
 * ResetNoise.
 */
#include "game/gameplay/camera/MainCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/camera/CameraNoise.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "game/gameplay/camera/ShakeProfile.h"

ATELIER_REFLECT(MainCamera) {
  b.Field("m_DefaultShake", &MainCamera::m_DefaultShake).Field("m_AdditionalShakes", &MainCamera::m_AdditionalShakes);
}

void MainCamera::Init() {
  _camera = GetComponent<engine::Camera>();
  _profiles.clear();
  // The default goes in first, so an additional entry that reuses its ID is the one rejected.
  RegisterProfile(kDefaultShakeID, m_DefaultShake.get());
  for (const ShakeProfileID& entry : m_AdditionalShakes) RegisterProfile(entry.ID, entry.Profile.get());
  SetActiveVirtualCamera();
  // SetActiveVirtualCamera has reset the previous noise; this call resets the one just taken.
  ResetNoise();
}

void MainCamera::RegisterProfile(const std::string& id, ShakeProfile* profile) {
  if (_profiles.count(id)) {
    engine::Log::Warning("The Shake Profile \"" + id +
                         "\" can't be added because the profile list already contains this ID");
    return;
  }
  _profiles[id] = profile;
}

ShakeProfile* MainCamera::FindProfile(const std::string& id) const {
  auto it = _profiles.find(id);
  // Null also comes back for an ID registered with an empty profile, and Shake treats both cases
  // alike.
  return it == _profiles.end() ? nullptr : it->second.get();
}

void MainCamera::SetActiveVirtualCamera() {
  // Must come before _noise is replaced, or the old camera's noise would keep its last gain.
  ResetNoise();
  _virtualCamera = engine::VirtualCamera::active();
  _noise = _virtualCamera ? _virtualCamera->noise() : nullptr;
}

void MainCamera::ResetNoise() {
  _isShaking = false;
  if (engine::CameraNoise* noise = _noise.get()) noise->amplitudeGain = 0.0f;
}

void MainCamera::Shake(const std::string& id) {
  ShakeProfile* profile = FindProfile(id);
  if (!profile) {
    engine::Log::Warning("MainCamera: no shake profile \"" + id + "\"");
    return;
  }
  Shake(*profile);
}

void MainCamera::Shake() { Shake(kDefaultShakeID); }

void MainCamera::Shake(const ShakeProfile& profile) {
  // Init may run before the rig's virtual camera is enabled: take it now.
  if (!_noise) SetActiveVirtualCamera();
  // The values are copied and the clock restarts, so a new shake replaces a running one instead of
  // adding to it.
  _duration = profile.ShakeDuration;
  _startAmplitude = profile.ShakeAmplitude;
  _startFrequency = profile.ShakeFrequency;
  _fadeOut = profile.IsFadingOut;
  _elapsed = 0.0f;
  _isShaking = true;
  if (engine::CameraNoise* noise = _noise.get()) {
    noise->amplitudeGain = _startAmplitude;
    noise->frequencyGain = _startFrequency;
  }
}

void MainCamera::Update() {
  if (!_isShaking) return;
  // Tested before the fade, so a duration of 0 ends here and never reaches the division.
  if (_elapsed >= _duration) {
    ResetNoise();
    return;
  }
  if (_fadeOut) {
    // At 0.125 s of a 0.5 s shake keep is 0.75, so both gains stand at 75% of their start values.
    float keep = 1.0f - engine::Mathf::Clamp01(_elapsed / _duration);
    if (engine::CameraNoise* noise = _noise.get()) {
      noise->amplitudeGain = _startAmplitude * keep;
      noise->frequencyGain = _startFrequency * keep;
    }
  }
  _elapsed += engine::Time::deltaTime();
}
