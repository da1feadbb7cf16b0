/*
 * Makes an AudioClip from a WAV file by loading all its bytes, walking the chunks for the sample
 * format and the data size, and computing the length from them. The samples are not kept: the clip
 * stores only its length and the file's path. A static object registers the reader with
 * AssetDatabase for "wav" during static initialisation.
 */
#include "engine/anim/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Reflection.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {

ATELIER_REFLECT(AudioClip) { b.Field("length", &AudioClip::length_); }

namespace {

// Assembling the value byte by byte works on any host byte order and alignment. The top byte is
// made unsigned first, since shifting it as an int could reach the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::unique_ptr<AudioClip> AudioClip::ReadWavFile(const std::string& file, std::string* error) {
  // The caller may pass a null `error`; the reason is then dropped and only the null clip reports
  // the failure.
  auto fail = [error](const std::string& why) -> std::unique_ptr<AudioClip> {
    if (error) *error = why;
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::vector<unsigned char> bytes = Files::ReadRest(in);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0, dataSize = 0;
  bool haveFormat = false, haveData = false;
  // Chunks: "fmt " then "data", others skipped; each padded to an even size.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le32(&bytes[at + 4]);
    const unsigned char* body = &bytes[at + 8];
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
      format = Le16(body);
      channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // In a truncated file the header promises more than is there, so the length counts only the
      // bytes present.
      dataSize = static_cast<uint32_t>(std::min<size_t>(size, bytes.size() - at - 8));
      haveData = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return fail("a WAV file needs a \"fmt \" and a \"data\" chunk");
  if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate == 0)
    return fail("only 16-bit PCM WAV files with one or two channels are read (this one: format " +
                std::to_string(format) + ", " + std::to_string(bits) + " bits, " + std::to_string(channels) +
                " channels)");
  // A sample takes 2 bytes per channel: 176400 bytes of stereo at 44100 Hz give 176400 / (2 * 2 *
  // 44100) = 1 second.
  auto clip = std::make_unique<AudioClip>(static_cast<float>(dataSize) / (2.0f * channels * static_cast<float>(rate)));
  clip->file_ = file;
  return clip;
}

namespace {
struct RegisterWavLoader {
  RegisterWavLoader() {
    AssetDatabase::RegisterLoader("wav", [](const std::string& file, std::string* error) -> std::unique_ptr<Object> {
      return AudioClip::ReadWavFile(file, error);
    });
  }
} registerWavLoader;
}  // namespace

}  // namespace engine
