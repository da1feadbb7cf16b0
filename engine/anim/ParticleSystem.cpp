/*
 * Simulates particles on the CPU: Advance first ages and moves the living ones, then runs the
 * emission clock, which emits by rate and by bursts through Emit and EmitOne. The two halves are
 * independent, so particles live on after emission has stopped. playing_ says the system has been
 * started, emitting_ that its clock still runs. Random draws come from one generator that is
 * seeded at the first draw after Play, so the order of the draws decides what a fixed seed
 * produces. OnEnable and OnDisable add the system to and remove it from the module's list.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/internal/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

ATELIER_REFLECT_ENUM(ParticleSystemSimulationSpace) {
  e.Value("Local", ParticleSystemSimulationSpace::Local).Value("World", ParticleSystemSimulationSpace::World);
}
ATELIER_REFLECT_ENUM(ParticleSystemShapeType) {
  e.Value("Point", ParticleSystemShapeType::Point)
      .Value("Sphere", ParticleSystemShapeType::Sphere)
      .Value("Cone", ParticleSystemShapeType::Cone)
      .Value("Box", ParticleSystemShapeType::Box);
}
ATELIER_REFLECT_ENUM(ParticleSystemStopBehavior) {
  e.Value("StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear)
      .Value("StopEmitting", ParticleSystemStopBehavior::StopEmitting);
}

ATELIER_REFLECT_RECORD(ParticleRange) { b.Field("min", &ParticleRange::min).Field("max", &ParticleRange::max); }

ATELIER_REFLECT_RECORD(ParticleMain) {
  b.Field("duration", &ParticleMain::duration)
      .Field("looping", &ParticleMain::looping)
      .Field("startDelay", &ParticleMain::startDelay)
      .Field("startLifetime", &ParticleMain::startLifetime)
      .Field("startSpeed", &ParticleMain::startSpeed)
      .Field("startSize", &ParticleMain::startSize)
      .Field("startRotation", &ParticleMain::startRotation)
      .Field("startColor", &ParticleMain::startColor)
      .Field("gravityModifier", &ParticleMain::gravityModifier)
      .Field("simulationSpace", &ParticleMain::simulationSpace)
      .Field("playOnAwake", &ParticleMain::playOnAwake)
      .Field("maxParticles", &ParticleMain::maxParticles)
      .Field("useUnscaledTime", &ParticleMain::useUnscaledTime)
      .Field("randomSeed", &ParticleMain::randomSeed);
}

ATELIER_REFLECT_RECORD(ParticleBurst) {
  b.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .Field("cycles", &ParticleBurst::cycles)
      .Field("interval", &ParticleBurst::interval);
}

ATELIER_REFLECT_RECORD(ParticleEmission) {
  b.Field("enabled", &ParticleEmission::enabled)
      .Field("rateOverTime", &ParticleEmission::rateOverTime)
      .Field("bursts", &ParticleEmission::bursts);
}

ATELIER_REFLECT_RECORD(ParticleShape) {
  b.Field("enabled", &ParticleShape::enabled)
      .Field("shapeType", &ParticleShape::shapeType)
      .Field("radius", &ParticleShape::radius)
      .Field("angle", &ParticleShape::angle)
      .Field("boxSize", &ParticleShape::boxSize);
}

ATELIER_REFLECT_RECORD(ParticleSizeOverLifetime) {
  b.Field("enabled", &ParticleSizeOverLifetime::enabled).Field("size", &ParticleSizeOverLifetime::size);
}

ATELIER_REFLECT_RECORD(ParticleColorOverLifetime) {
  b.Field("enabled", &ParticleColorOverLifetime::enabled).Field("color", &ParticleColorOverLifetime::color);
}

ATELIER_REFLECT(ParticleSystem) {
  b.Field("main", &ParticleSystem::main_)
      .Field("emission", &ParticleSystem::emission_)
      .Field("shape", &ParticleSystem::shape_)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime_)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime_);
}

namespace {
constexpr float kGravity = 9.81f;
// Float frame times add up with rounding: a cycle counts as over this close to its end.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->particles.Remove(this);
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& fn) {
  fn(this);
  // fn has already run on this system, so a system without an object still handles itself.
  if (!withChildren || !gameObject()) return;
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (ps != this) fn(ps);
}

void ParticleSystem::Play(bool withChildren) {
  // A system already playing is left alone rather than restarted. One stopped with StopEmitting
  // starts over, and its remaining particles stay alive.
  ForSystems(withChildren, [](ParticleSystem* ps) {
    // An inactive system would never be simulated: it plays when its object becomes active (playOnAwake).
    if (ps->playing_ || !ps->isActiveAndEnabled()) return;
    ps->playing_ = true;
    ps->emitting_ = true;
    ps->time_ = 0;
    ps->delayLeft_ = std::max(0.0f, ps->main_.startDelay);
    ps->rateCarry_ = 0;
    ps->burstCyclesDone_.assign(ps->emission_.bursts.size(), 0);
    // Makes the next draw seed again, so with a nonzero randomSeed each Play starts the same
    // random sequence.
    ps->seeded_ = false;
  });
}

// With StopEmitting the remaining particles still age and move, because Advance does not look at
// playing_ for them.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSystems(withChildren, [behavior](ParticleSystem* ps) {
    ps->playing_ = false;
    ps->emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

// Works on a stopped system too: neither playing_ nor emitting_ is checked. A count of zero or
// less emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// In Local space the stored position is relative to the transform, so particles follow the object
// as it moves; in World space it is already final.
Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
  return transform()->TransformPoint(p.position);
}

float ParticleSystem::Random01() {
  if (!seeded_) {
    uint32_t seed;
    if (main_.randomSeed != 0) {
      seed = static_cast<uint32_t>(main_.randomSeed);
    } else {
      anim_internal::AnimModule& m = anim_internal::Anim();
      seed = m.nextParticleSeed;
      // Steps the seed shared by the module, so that systems without a seed of their own do not
      // all get the same sequence. The unsigned arithmetic wraps by design of the type.
      m.nextParticleSeed = m.nextParticleSeed * 1664525u + 1013904223u;
    }
    random_.Seed(static_cast<int>(seed));
    seeded_ = true;
  }
  return static_cast<float>(random_.Next() / 4294967295.0);
}

// Takes one random number even when min equals max, so making a range constant does not shift the
// later draws. A range of 2 to 4 with a draw of 0.25 gives 2.5.
float ParticleSystem::Draw(const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); }

namespace {

void UpdateLooks(Particle& p, const ParticleSizeOverLifetime& size, const ParticleColorOverLifetime& color) {
  // Age runs from 0 at birth to 1 at death: with a lifetime of 4 s and 3 s left it is 0.25. A
  // lifetime of zero or less counts as fully aged, which avoids the division.
  float age = p.startLifetime > 0 ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
  // An enabled curve without keys is ignored and the start size is kept.
  p.size = size.enabled && !size.size.keys.empty() ? p.startSize * size.size.Evaluate(age) : p.startSize;
  p.color = color.enabled ? p.startColor * color.color.Evaluate(age) : p.startColor;
}

}  // namespace

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped; no older one is removed to make room.
  if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
  // Point, Box and a disabled shape keep this direction, forward along local z.
  Vector3 pos, dir{0, 0, 1};
  if (shape_.enabled) {
    switch (shape_.shapeType) {
      case ParticleSystemShapeType::Point: break;
      case ParticleSystemShapeType::Sphere: {
        // A uniform z together with a uniform angle spreads directions evenly over the sphere;
        // drawing two angles would crowd the poles.
        float z = 2 * Random01() - 1, phi = 2 * Mathf::PI * Random01();
        float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {rxy * std::cos(phi), rxy * std::sin(phi), z};
        // The cube root fills the volume evenly: half the radius holds an eighth of the volume,
        // and a draw of 0.125 gives exactly 0.5.
        pos = dir * (shape_.radius * std::cbrt(Random01()));
        break;
      }
      case ParticleSystemShapeType::Cone: {
        // Directions spread with the distance from the centre: the rim leaves at the full angle.
        float f = std::sqrt(Random01()), phi = 2 * Mathf::PI * Random01();
        float c = std::cos(phi), s = std::sin(phi);
        // f is a square root so that the disc fills evenly: a draw of 0.25 gives f = 0.5, and half
        // the radius holds a quarter of the area.
        pos = Vector3{c, s, 0} * (shape_.radius * f);
        // With an angle of 30 degrees, a particle halfway out (f = 0.5) leaves at 15 degrees.
        float a = shape_.angle * Mathf::Deg2Rad * f;
        dir = {c * std::sin(a), s * std::sin(a), std::cos(a)};
        break;
      }
      case ParticleSystemShapeType::Box: {
        Vector3 b = shape_.boxSize;
        pos = {(Random01() - 0.5f) * b.x, (Random01() - 0.5f) * b.y, (Random01() - 0.5f) * b.z};
        break;
      }
    }
  }
  Particle p;
  // The shape's draws come before these, then speed, lifetime, size and rotation. Reordering them
  // changes what a fixed randomSeed produces.
  float speed = Draw(main_.startSpeed);
  p.startLifetime = Draw(main_.startLifetime);
  p.remainingLifetime = p.startLifetime;
  p.startSize = Draw(main_.startSize);
  p.rotation = Draw(main_.startRotation);
  p.startColor = main_.startColor;
  Transform* t = transform();
  // In World space the transform is applied once, at birth, so later movement of the object leaves
  // the particle behind.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World && t) {
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // Sets size and colour for age 0, so the particle has its proper looks before its first Advance.
  UpdateLooks(p, sizeOverLifetime_, colorOverLifetime_);
  particles_.push_back(p);
}

// A negative step counts as zero. Particles emitted further down are not aged in this call; their
// first step comes with the next one.
void ParticleSystem::Advance(float deltaTime) {
  const double dt = std::max(0.0f, deltaTime);
  if (!particles_.empty()) {
    Vector3 g{0, -kGravity * main_.gravityModifier, 0};
    // Local velocities are in the transform's axes, so world down is turned into them; otherwise
    // gravity would tilt with the object.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
      g = transform()->InverseTransformDirection(g);
    const float step = static_cast<float>(dt);
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
      // Survivors are copied towards the front in their old order. kept never exceeds i, so no
      // unread particle is overwritten.
      Particle p = particles_[i];
      p.remainingLifetime -= step;
      if (p.remainingLifetime <= 0) continue;
      // Velocity is updated before position, so the new velocity already counts in this step: from
      // rest with gravityModifier 1 and a step of 0.1 s, it becomes -0.981 and the particle moves
      // -0.0981.
      p.velocity += g * step;
      p.position += p.velocity * step;
      UpdateLooks(p, sizeOverLifetime_, colorOverLifetime_);
      particles_[kept++] = p;
    }
    particles_.resize(kept);
  }

  if (emitting_) {
    double left = dt;
    if (delayLeft_ > 0) {
      // The delay uses up only its share of the frame: with 0.3 s of delay left and a frame of 0.5
      // s, 0.2 s remain for emission.
      double used = std::min(delayLeft_, left);
      delayLeft_ -= used;
      left -= used;
    }
    if (delayLeft_ <= 0) {
      // The lower bound keeps a zero or negative duration from producing cycles that use up no
      // time.
      const double duration = std::max(1e-4f, main_.duration);
      // The bursts may have changed in number since Play; added ones start with no cycles done.
      burstCyclesDone_.resize(emission_.bursts.size(), 0);
      // Cycle by cycle (a long frame may finish one and start the next).
      for (int guard = 0; guard < 1000; ++guard) {
        double end = time_ + left;
        bool cycleOver = end >= duration - kTimeSlack;
        double segEnd = std::min(end, duration);
        if (emission_.enabled) {
          // The fraction left over is carried to the next frame. At rate 10 and 0.016 s a frame
          // adds 0.16, so the first particle comes in the seventh frame (1.12) and 0.12 stays.
          rateCarry_ += std::max(0.0f, emission_.rateOverTime) * (segEnd - time_);
          // The small addition lets a sum that rounding left just under a whole number still count
          // as that number.
          int n = static_cast<int>(std::floor(rateCarry_ + 1e-9));
          rateCarry_ -= n;
          Emit(n);
          for (size_t b = 0; b < emission_.bursts.size(); ++b) {
            const ParticleBurst& burst = emission_.bursts[b];
            int& done = burstCyclesDone_[b];
            // `done` persists between frames, so no repetition fires twice in a cycle. With time
            // 0.5, interval 0.25 and 3 cycles the burst fires at 0.5, 0.75 and 1.0; with interval
            // 0 all three fire together. Those past the end of the duration are skipped.
            while (done < burst.cycles) {
              double at = burst.time + static_cast<double>(done) * burst.interval;
              if (at > segEnd + kTimeSlack || at > duration + kTimeSlack) break;
              Emit(burst.count);
              ++done;
            }
          }
        }
        // Time beyond the cycle's end goes to the next one: at 0.9 of a 1 s duration, a step of
        // 0.3 ends this cycle at 1 and passes on 0.2.
        left = std::max(0.0, end - duration);
        time_ = segEnd;
        if (!cycleOver) break;
        if (!main_.looping) {
          emitting_ = false;
          break;
        }
        time_ = 0;
        // Lets the bursts fire again in the new cycle. rateCarry_ is kept, so the rate runs on
        // evenly across the boundary.
        std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
        if (left <= 0) break;
      }
    }
  }
  // After the last cycle the system counts as playing until its last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (!registered_) {
    anim_internal::Anim().particles.Add(this);
    registered_ = true;
  }
  // Starts this system alone; a child system with playOnAwake starts from its own OnEnable.
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->particles.Remove(this);
  registered_ = false;
  // Clears the particles as well, since off the module's list they would stay frozen until the
  // system is enabled again.
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
