#pragma once
// ParticleSystem: CPU particles for effects (steam, confetti, emoji bursts). Emits over time and in
// bursts while playing, from a simple shape (sphere, cone, box or a point), then moves every
// particle by its velocity and gravity and ages it until its lifetime is over; size and colour may
// follow curves over the lifetime. The particles (position, size, colour, rotation) are what a
// renderer draws as camera-facing sprites; positions are in world space or in the system's local
// space, after `simulationSpace`.
//
// Simulated once per frame in the Animators phase (after the animators have placed the emitter).
// Play, Stop and Clear act on the systems of the active child objects too, unless told otherwise.
// A system plays by itself when its object becomes active with playOnAwake; deactivating stops and
// clears it. A non-looping system stops emitting after `duration` and stops playing once its last
// particle has died. Each system draws from its own random generator, so effects never disturb the
// game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
ATELIER_ENUM(ParticleSystemSimulationSpace)

// Point: from the origin along +z. Sphere: inside the radius, outwards. Cone: from a disc of the
// radius in the xy plane, spreading up to `angle` degrees around +z. Box: inside `boxSize`, along +z.
enum class ParticleSystemShapeType { Point, Sphere, Cone, Box };
ATELIER_ENUM(ParticleSystemShapeType)

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
ATELIER_ENUM(ParticleSystemStopBehavior)

// A value drawn uniformly between min and max for each particle ({"min": 1, "max": 1} is constant).
struct ParticleRange {
  float min = 0;
  float max = 0;

  ParticleRange() = default;
  ParticleRange(float constant) : min(constant), max(constant) {}
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}

  ATELIER_RECORD(ParticleRange)
};

struct ParticleMain {
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  float startDelay = 0;
  ParticleRange startLifetime{5};
  ParticleRange startSpeed{5};
  ParticleRange startSize{1};
  ParticleRange startRotation{0};  // degrees
  Color startColor = Color::white();
  float gravityModifier = 0;  // times the world gravity (0, -9.81, 0)
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool playOnAwake = true;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  int randomSeed = 0;  // 0: a seed of its own each time it plays

  ATELIER_RECORD(ParticleMain)
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 30;
  int cycles = 1;
  float interval = 0.01f;  // seconds between cycles

  ATELIER_RECORD(ParticleBurst)
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;

  ATELIER_RECORD(ParticleEmission)
};

struct ParticleShape {
  bool enabled = true;  // off: a point emitter
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;
  Vector3 boxSize{1, 1, 1};

  ATELIER_RECORD(ParticleShape)
};

// Multiplies the start size by the curve at the particle's normalised age (0 at birth, 1 at death).
struct ParticleSizeOverLifetime {
  bool enabled = false;
  AnimationCurve size;

  ATELIER_RECORD(ParticleSizeOverLifetime)
};

// Tints the start colour by the gradient at the particle's normalised age.
struct ParticleColorOverLifetime {
  bool enabled = false;
  Gradient color;

  ATELIER_RECORD(ParticleColorOverLifetime)
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  float size = 1;  // after size over lifetime
  float rotation = 0;
  Color startColor = Color::white();
  Color color = Color::white();  // after colour over lifetime
};

class ParticleSystem : public Component {
  ATELIER_OBJECT(ParticleSystem, Component)
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // The settings, as modules (change them at any time; they apply from the next emission).
  ParticleMain& main() { return main_; }
  const ParticleMain& main() const { return main_; }
  ParticleEmission& emission() { return emission_; }
  ParticleShape& shape() { return shape_; }
  ParticleSizeOverLifetime& sizeOverLifetime() { return sizeOverLifetime_; }
  ParticleColorOverLifetime& colorOverLifetime() { return colorOverLifetime_; }

  // Starts a cycle from the beginning (a system already playing goes on).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every particle (playing goes on).
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world space, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;

  // Simulates deltaTime seconds: the engine calls it every frame.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForSystems(bool withChildren, F&& fn);
  void EmitOne();
  float Draw(const ParticleRange& r);
  float Random01();

  ParticleMain main_;
  ParticleEmission emission_;
  ParticleShape shape_;
  ParticleSizeOverLifetime sizeOverLifetime_;
  ParticleColorOverLifetime colorOverLifetime_;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  double time_ = 0;        // since Play, minus the start delay, within the cycle
  double delayLeft_ = 0;
  double rateCarry_ = 0;   // fraction of a particle owed by the rate
  std::vector<int> burstCyclesDone_;
  RandomState random_;
  bool seeded_ = false;
  bool registered_ = false;
};

}  // namespace engine
