// Audio: WAV files become clips of their length, every clip that starts (from a source or played
// directly) is recorded in the analytics file and in memory, and without an open device nothing
// else happens.
#include "engine/platform/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AudioClip.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Analytics.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// A WAV header and `samples` silent frames.
void WriteWav(const std::string& path, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t samples) {
  // Bytes of sample data: frames times channels times bytes per sample. The first case below,
  // 11025 mono frames of 16 bits, gives 11025 * 1 * 2 = 22050.
  const uint32_t data = samples * channels * (bits / 8);
  std::string out = "RIFF";
  // WAV numbers are little-endian. Shifting the low byte out first gives that order whatever the
  // byte order of the machine.
  auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&out](uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
  // The RIFF size leaves out its own 8 leading bytes: 4 for WAVE, 8 + 16 for the fmt chunk and 8
  // for the data chunk's header make 36, then come the samples.
  u32(36 + data);
  out += "WAVEfmt ";
  // The fmt chunk has 16 bytes, and the format code 1 after it means uncompressed PCM.
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  u32(rate * channels * (bits / 8));
  u16(static_cast<uint16_t>(channels * (bits / 8)));
  u16(bits);
  out += "data";
  u32(data);
  out.append(data, '\0');
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // reader opens it.
  std::ofstream(path, std::ios::binary) << out;
}

}  // namespace

TEST(AudioClip, AWavFileGivesAClipOfItsLength) {
  TestWorld world;
  struct Case {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t samples;
    float length;  // 0: refused
  };
  // The length is frames divided by rate: 11025 / 22050 = 0.5 s. The stereo case holds twice the
  // samples, yet 44100 frames at 44100 Hz still last 1 s.
  const Case cases[] = {{1, 22050, 16, 11025, 0.5f}, {2, 44100, 16, 44100, 1.0f}, {1, 22050, 8, 22050, 0}};
  for (const Case& c : cases) {
    const std::string path = world.Path("clip.wav");
    WriteWav(path, c.channels, c.rate, c.bits, c.samples);
    std::string error;
    std::unique_ptr<AudioClip> clip = AudioClip::ReadWavFile(path, &error);
    if (c.length == 0) {
      EXPECT_FALSE(clip);
      EXPECT_NE(error.find("only 16-bit PCM"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length(), c.length);
    EXPECT_EQ(clip->file(), path);
  }
  std::ofstream(world.Path("text.wav")) << "not a sound";
  std::string error;
  EXPECT_FALSE(AudioClip::ReadWavFile(world.Path("text.wav"), &error));
  EXPECT_NE(error.find("not a WAV file"), std::string::npos) << error;
}

TEST(Audio, EveryClipThatStartsIsRecorded) {
  TestWorld world;
  Audio::Init();
  EXPECT_FALSE(Audio::DeviceOpen());
  AudioClip tap(0.1f);
  tap.SetName("tap");
  AudioClip star(0.5f);
  star.SetName("star");
  Audio::PlayClip(&tap, 0.5f);
  GameObject* go = world.Object("Source");
  auto* source = go->AddComponent<AudioSource>();
  // Without play on awake, the explicit calls below are what puts entries in the lists.
  source->SetPlayOnAwake(false);
  source->SetClip(&star);
  source->Play();
  source->PlayOneShot(&tap, 2.0f);  // volumes are clamped to 1
  Audio::PlayClip(nullptr);         // nothing to play
  // Entries stand in call order. The source plays star at volume 1, the 2.0 of the one-shot
  // becomes 1, and the null clip leaves no entry.
  const std::vector<AudioPlay> expected = {{"tap", 0.5f}, {"star", 1}, {"tap", 1}};
  EXPECT_EQ(Audio::Played(), expected);
  std::vector<std::string> lines;
  for (const AnalyticsEvent& e : Analytics::Events()) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"service":"audio","event":"play","clip":"tap","volume":0.5})",
                                             R"({"service":"audio","event":"play","clip":"star","volume":1})",
                                             R"({"service":"audio","event":"play","clip":"tap","volume":1})"}));
  Audio::ClearPlayed();
  EXPECT_TRUE(Audio::Played().empty());
}
