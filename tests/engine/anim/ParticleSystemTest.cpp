// CPU particles: emission over time and in bursts, lifetimes, Play/Stop/Clear (with children),
// play on awake, motion in local and world space, size and colour over lifetime.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// A system that waits to be played, emitting nothing by itself.
ParticleSystem* Quiet(TestWorld& w, const std::string& name = "FX") {
  auto* ps = w.Object(name)->AddComponent<ParticleSystem>();
  // The object is active when the component is added, so play on awake may already have started
  // it. Clearing the flag on the next line would come too late to undo that.
  ps->Stop();
  ps->main().playOnAwake = false;
  ps->emission().rateOverTime = 0;
  return ps;
}

TEST(ParticleSystem, EmitsAtItsRateWhilePlaying) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  ps->emission().rateOverTime = 10;
  // Longer than the 1.5 s this test runs, so no particle dies and the count is rate times time: 10
  // after 60 frames, 15 after 90.
  ps->main().startLifetime = 5;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  w.Frames(60);
  EXPECT_EQ(ps->particleCount(), 10);
  w.Frames(30);
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  // Each particle's lifetime lies between these two bounds. After 29 frames (0.483 s) even the
  // shortest has not run out; after 61 (1.017 s) even the longest has.
  ps->main().startLifetime = {0.5f, 1.0f};
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_FALSE(ps->isPlaying()) << "Emit does not start playing";
  w.Frames(29);
  EXPECT_EQ(ps->particleCount(), 20);
  w.Frames(32);
  EXPECT_EQ(ps->particleCount(), 0);
  // Emitting after the list has emptied must count up from zero again, one particle per call.
  for (int i = 0; i < 3; ++i) ps->Emit(1);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST(ParticleSystem, BurstsFireAtTheirTimesEveryCycle) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  ps->main().duration = 1;
  ps->main().startLifetime = 10;
  // The fields are time, count, cycles and interval. The second burst gives 5 particles at 0.5 s
  // and 5 more 0.25 s later. With a lifetime of 10 s nothing dies, so the counts below are running
  // totals: 20, 25, 30, then 50 when the first burst fires again at the start of the next
  // one-second loop.
  ps->emission().bursts = {{0, 20, 1, 0.01f}, {0.5f, 5, 2, 0.25f}};
  ps->Play();
  w.Frame();
  EXPECT_EQ(ps->particleCount(), 20);
  w.Frames(29);  // 0.5 s
  EXPECT_EQ(ps->particleCount(), 25);
  w.Frames(15);  // 0.75 s: the second cycle of the second burst
  EXPECT_EQ(ps->particleCount(), 30);
  w.Frames(16);  // the next loop starts over
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST(ParticleSystem, WithoutLoopingItStopsAfterItsDurationAndItsLastParticle) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  ps->main().looping = false;
  ps->main().duration = 0.5f;
  ps->main().startLifetime = 1;
  ps->emission().rateOverTime = 20;
  ps->Play();
  // 40 frames are 0.667 s, past the duration of 0.5 s, so emission has ended with 0.5 * 20 = 10
  // particles. The youngest was born near 0.5 s and dies near 1.5 s, before the 100 frames (1.667
  // s) that have passed at the next check.
  w.Frames(40);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
  EXPECT_EQ(ps->particleCount(), 10);
  w.Frames(60);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isEmitting()) << "and it plays again from the start";
}

TEST(ParticleSystem, StopWithAndWithoutClearingAndClear) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  // Parented to the first system's object, which is what lets Play, Stop and Clear on the parent
  // reach this system.
  auto* child = GameObject::Create("Sparks", ps->transform())->AddComponent<ParticleSystem>();
  child->main().playOnAwake = false;
  child->Stop();
  for (ParticleSystem* s : {ps, child}) {
    // 60 per second is one particle per frame, so the counts below equal the number of frames
    // played.
    s->emission().rateOverTime = 60;
    s->main().startLifetime = 10;
  }
  ps->Play();  // with the children
  EXPECT_TRUE(child->isPlaying());
  w.Frames(10);
  ASSERT_EQ(ps->particleCount(), 10);
  ASSERT_EQ(child->particleCount(), 10);

  // The default Stop ends emission here and in the child but keeps the particles. isPlaying turns
  // false at once, unlike a system that ran out its duration, which counts as playing until its
  // last particle dies; IsAlive is the one that still reports the leftovers.
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(child->isEmitting());
  w.Frames(10);
  EXPECT_EQ(ps->particleCount(), 10) << "stopped emitting; the particles live on";
  EXPECT_TRUE(ps->IsAlive());

  // False leaves the children out, so the child keeps its 10 particles. They also serve the last
  // step, where a clearing Stop with children must remove them although the child was not
  // restarted.
  ps->Clear(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 10);

  ps->Play(false);
  w.Frames(5);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, PlaysOnAwakeAndDeactivationClears) {
  TestWorld w;
  GameObject* go = w.Object("Steam");
  // Activation is the moment play on awake acts, so the object has to be inactive while the
  // component is added and set up.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main().startLifetime = 5;
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_FALSE(ps->isPlaying()) << "an inactive system does not play";
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  w.Frames(60);
  EXPECT_EQ(ps->particleCount(), 10) << "the default rate is 10 per second";
  go->SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, LocalParticlesFollowTheEmitterWorldOnesStay) {
  TestWorld w;
  for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    ParticleSystem* ps = Quiet(w);
    ps->main().simulationSpace = space;
    ps->main().startSpeed = 2;
    ps->main().startLifetime = 10;
    ps->shape().shapeType = ParticleSystemShapeType::Point;
    ps->transform()->SetPosition({1, 0, 0});
    ps->Emit(1);
    w.Frames(30);  // half a second along +z
    // Moved after the last frame and with no frame before the read, so WorldPosition must use the
    // emitter's present transform for a local particle. Its x goes from 1 to 5, while a
    // world-space particle stays at 1. Both have z = 2 * 0.5 = 1.
    ps->transform()->SetPosition({5, 0, 0});
    Vector3 p = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    EXPECT_NEAR(p.x, space == ParticleSystemSimulationSpace::Local ? 5.0f : 1.0f, 1e-4f);
  }
}

TEST(ParticleSystem, GravitySizeAndColourOverLifetime) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  ps->shape().enabled = false;  // from the origin
  ps->main().startSpeed = 0;
  ps->main().startLifetime = 1;
  ps->main().startSize = 2;
  ps->main().startColor = Color(1, 0.5f, 0, 1);
  ps->main().gravityModifier = 1;
  ps->sizeOverLifetime().enabled = true;
  // The curve falls from 1 at birth to 0 at death and multiplies the start size. Halfway through
  // the one-second life that gives 2 * 0.5 = 1, and the alpha keys, written as alpha then time,
  // likewise give 0.5.
  ps->sizeOverLifetime().size = AnimationCurve::Linear(0, 1, 1, 0);
  ps->colorOverLifetime().enabled = true;
  ps->colorOverLifetime().color.alphaKeys = {{1, 0}, {0, 1}};
  ps->Emit(1);
  EXPECT_FLOAT_EQ(ps->particles()[0].size, 2.0f);
  w.Frames(30);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  // The colour over lifetime only has its alpha keys changed, so the green of the start colour
  // must come through unaltered.
  EXPECT_FLOAT_EQ(p.color.g, 0.5f);
  EXPECT_LT(p.velocity.y, -4.8f);
  EXPECT_LT(p.position.y, -1.2f);
}

TEST(ParticleSystem, ShapesAndLimits) {
  TestWorld w;
  ParticleSystem* ps = Quiet(w);
  ps->main().maxParticles = 50;
  ps->main().startLifetime = 10;
  ps->main().startSpeed = 1;
  ps->shape().shapeType = ParticleSystemShapeType::Sphere;
  ps->shape().radius = 2;
  // Asks for more than maxParticles: the surplus 30 are dropped and the 50 that fit are kept.
  ps->Emit(80);
  EXPECT_EQ(ps->particleCount(), 50);
  for (const Particle& p : ps->particles()) EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
  // The system is full at 50, so without this the next Emit would have no room and the cone checks
  // would read the sphere's particles.
  ps->Clear();
  ps->shape().shapeType = ParticleSystemShapeType::Cone;
  ps->shape().angle = 30;
  ps->Emit(50);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
    // At speed 1 the z velocity is the cosine of the angle to the cone's axis, so staying within
    // 30 degrees means at least 0.866.
    EXPECT_GE(p.velocity.z, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
  }
}

TEST(ParticleSystem, EffectsLeaveTheGameRandomSequenceAlone) {
  TestWorld w;
  Random::InitState(7);
  int a = Random::Range(0, 1000);
  // Seeding again with 7 rewinds the sequence, so the next Range should return a. If the random
  // lifetimes of the ten particles drew from the same generator, they would use up values and the
  // last check would read a later one.
  Random::InitState(7);
  ParticleSystem* ps = Quiet(w);
  ps->main().startLifetime = {1, 3};
  ps->Emit(10);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(ParticleSystem, LoadsFromAScene) {
  TestWorld w;
  scenetest::ContentFolder content(w);
  content.Write("prefabs/Confetti.prefab.json", R"({"name": "Confetti", "components": [{"type": "ParticleSystem",
    "main": {"duration": 2, "looping": false, "startLifetime": {"min": 1, "max": 2}, "startColor": "#FF0000", "playOnAwake": false},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
    "shape": {"shapeType": "Box", "boxSize": [2, 1, 1]},
    "colorOverLifetime": {"enabled": true, "color": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}]})");
  GameObject* prefab = AssetDatabase::LoadPrefab("prefabs/Confetti.prefab.json");
  ASSERT_NE(prefab, nullptr) << w.log().Dump();
  // The components are read from the loaded prefab itself; nothing is instantiated or played, so
  // this covers the parsing of the settings alone.
  auto* ps = prefab->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->main().looping);
  EXPECT_FLOAT_EQ(ps->main().startLifetime.max, 2.0f);
  EXPECT_TRUE(ps->main().startColor == Color::red());
  ASSERT_EQ(ps->emission().bursts.size(), 1u);
  EXPECT_EQ(ps->emission().bursts[0].count, 12);
  EXPECT_EQ(ps->shape().shapeType, ParticleSystemShapeType::Box);
}

}  // namespace
