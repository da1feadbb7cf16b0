// Audio sources are silent but keep their state: playing for the clip's length, looping, stopping,
// one-shots, play on awake, and the start notification.
#include <gtest/gtest.h>

#include "engine/anim/AudioSource.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

TEST(AudioSource, PlaysForTheClipLength) {
  TestWorld w;
  AudioClip clip(0.5f);
  clip.SetName("Star");
  auto* src = w.Object("Stars")->AddComponent<AudioSource>();
  src->SetPlayOnAwake(false);
  int started = 0;
  // The event belongs to the class and not to one source, so the handler checks which source
  // raised it.
  Subscription s = AudioSource::OnSoundStarted.Subscribe([&](AudioSource* who, AudioClip* c, float volume) {
    EXPECT_EQ(who, src);
    EXPECT_EQ(c->name(), "Star");
    EXPECT_FLOAT_EQ(volume, 0.8f);
    ++started;
  });
  src->Play();
  EXPECT_FALSE(src->isPlaying()) << "no clip: nothing plays";
  EXPECT_EQ(started, 0);
  src->SetClip(&clip);
  src->SetVolume(0.8f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(started, 1);
  // A frame is 1/60 s, so 20 of them leave the 0.5 s clip at 0.333 s. The 11 further frames below
  // reach 31/60 = 0.517 s, just past the end.
  w.Frames(20);
  EXPECT_NEAR(src->time(), 20.0f / 60.0f, 1e-4f);
  Time::SetTimeScale(0);  // sound does not pause with the game
  w.Frames(11);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->time(), 0.0f);
  // The clip is declared after the world and so is destroyed before it; clearing it here keeps the
  // source from pointing at a dead clip while the world is torn down.
  src->SetClip(nullptr);
}

TEST(AudioSource, LoopsUntilStopped) {
  TestWorld w;
  AudioClip clip(0.25f);
  auto* src = w.Object("Music")->AddComponent<AudioSource>();
  src->SetPlayOnAwake(false);
  src->SetClip(&clip);
  src->SetLoop(true);
  src->Play();
  // 1.667 s is six full passes of 0.25 s plus 10 frames, so time has wrapped to about 0.167.
  w.Frames(100);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_LT(src->time(), 0.25f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->SetClip(nullptr);
}

TEST(AudioSource, OneShotsPlayAlongside) {
  TestWorld w;
  AudioClip pop(0.1f);
  auto* src = w.Object("UI")->AddComponent<AudioSource>();
  // No clip is set on the source, so isPlaying has to count one-shots too. Each lasts 6 frames.
  src->PlayOneShot(&pop, 0.5f);
  src->PlayOneShot(&pop);
  EXPECT_TRUE(src->isPlaying());
  w.Frames(7);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, PlaysOnAwakeAndStopsWhenDisabled) {
  TestWorld w;
  AudioClip clip(3);
  GameObject* go = w.Object("Jingle");
  // Deactivated before the component is added, so that play on awake waits until the clip is set.
  go->SetActive(false);
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(&clip);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "AudioSource \"Jingle\": Play: cannot play while disabled or inactive"));
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "playOnAwake";
  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->SetClip(nullptr);
}

}  // namespace
