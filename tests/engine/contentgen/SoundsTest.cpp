// The generated sound effects: every one a 16-bit WAV of a fraction of a second that is heard (not
// silent) and not clipped, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/anim/AudioClip.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace generated_sounds {

const std::string kSounds = std::string(ATELIER_MESHES_DIR) + "/../sounds";
constexpr const char* kFiles[] = {"tap.wav", "snap.wav", "steam.wav", "coins.wav", "shutter.wav", "star.wav"};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GeneratedSounds, EachIsAShortAudibleUnclippedWav) {
  for (const char* file : kFiles) {
    std::string error;
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::ReadWavFile(kSounds + "/" + file, &error);
    ASSERT_TRUE(clip) << file << ": " << error;
    EXPECT_GT(clip->length(), 0.04f) << file;
    EXPECT_LT(clip->length(), 1.0f) << file;
    // The samples after the 44-byte header.
    const std::string bytes = Bytes(kSounds + "/" + file);
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
      int16_t v;
      std::memcpy(&v, bytes.data() + i, 2);
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 32767 / 5) << file << " is too quiet";
    EXPECT_LT(peak, 32767) << file << " clips";
  }
}

TEST(GeneratedSounds, TheGeneratorWritesTheSameBytesEveryRun) {
  const std::string dir = MakeTempDir("contentgen-sounds");
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --out \"" + dir + "/meshes\" --sounds \"" + dir +
                          "/sounds\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* file : kFiles) EXPECT_EQ(Bytes(dir + "/sounds/" + file), Bytes(kSounds + "/" + file)) << file;
  RemoveTree(dir);
}

}  // namespace generated_sounds
}  // namespace atelier::test
