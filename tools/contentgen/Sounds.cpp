// The game's sound effects, synthesised: 16-bit mono PCM WAV files at 22050 Hz. Each is a pure
// function of the code (the noise comes from a fixed-seed generator), so every run writes the
// same bytes.
//   tap      a short soft click for buttons
//   snap     a bright two-note chirp when an anchor snaps on "Perfect"
//   steam    the iron's hiss: noise that swells and fades
//   coins    three bell notes going up
//   shutter  the camera's click-clack
//   star     a sparkling rising arpeggio for the success screen's star
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/contentgen/Generators.h"

namespace contentgen {

namespace {

constexpr int kSoundRate = 22050;
constexpr double kSoundTau = 2 * std::numbers::pi;

struct SoundNoise {
  uint32_t state = 0x2545F491u;
  double Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

using Samples = std::vector<double>;

Samples Synth(double seconds, const std::function<double(double t)>& wave) {
  Samples s(static_cast<size_t>(seconds * kSoundRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = wave(static_cast<double>(i) / kSoundRate);
  return s;
}

// A bell-like note starting at `start`: a sine and its octave with an exponential decay.
double Bell(double t, double start, double freq, double decay) {
  if (t < start) return 0;
  const double u = t - start;
  const double attack = std::min(1.0, u / 0.003);
  return attack * std::exp(-u * decay) * (0.7 * std::sin(kSoundTau * freq * u) + 0.3 * std::sin(kSoundTau * 2 * freq * u));
}

Samples TapSound() {
  return Synth(0.06, [](double t) { return 0.6 * std::exp(-t * 90) * std::sin(kSoundTau * (1400 - 4000 * t) * t); });
}

Samples SnapSound() {
  return Synth(0.25, [](double t) { return 0.5 * (Bell(t, 0, 880, 22) + Bell(t, 0.06, 1318.5, 16)); });
}

Samples SteamSound() {
  SoundNoise n;
  double low = 0;
  return Synth(0.7, [&](double t) {
    low += 0.35 * (n.Next() - low);  // a gentle low-pass: hiss, not static
    const double swell = std::min(1.0, t / 0.08) * std::exp(-std::max(0.0, t - 0.15) * 5);
    return 0.45 * swell * (n.Next() * 0.4 + low * 0.6);
  });
}

Samples CoinsSound() {
  return Synth(0.5, [](double t) {
    return 0.35 * (Bell(t, 0, 1318.5, 14) + Bell(t, 0.08, 1568, 14) + Bell(t, 0.16, 1975.5, 10));
  });
}

Samples ShutterSound() {
  SoundNoise n;
  return Synth(0.16, [&](double t) {
    const double a = t < 0.03 ? std::exp(-t * 160) : 0;
    const double b = t >= 0.08 && t < 0.12 ? std::exp(-(t - 0.08) * 140) : 0;
    return 0.7 * (a + 0.8 * b) * n.Next();
  });
}

Samples StarSound() {
  return Synth(0.8, [](double t) {
    const double vibrato = 1 + 0.004 * std::sin(kSoundTau * 6 * t);
    return 0.3 * (Bell(t, 0, 1046.5 * vibrato, 6) + Bell(t, 0.07, 1318.5 * vibrato, 6) +
                  Bell(t, 0.14, 1568 * vibrato, 5) + Bell(t, 0.21, 2093 * vibrato, 4));
  });
}

void PutLe16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutLe16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWavFile(const std::string& path, const Samples& samples, std::string* error) {
  const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLe32(out, 36 + dataSize);
  out += "WAVEfmt ";
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, kSoundRate);
  PutLe32(out, kSoundRate * 2);
  PutLe16(out, 2);
  PutLe16(out, 16);
  out += "data";
  PutLe32(out, dataSize);
  for (double v : samples) {
    const double clamped = std::max(-1.0, std::min(1.0, v));
    PutLe16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

int WriteSounds(const std::string& dir, std::string* error) {
  const std::pair<const char*, Samples (*)()> sounds[] = {
      {"tap", TapSound},         {"snap", SnapSound},       {"steam", SteamSound},
      {"coins", CoinsSound},     {"shutter", ShutterSound}, {"star", StarSound}};
  int written = 0;
  for (const auto& [name, make] : sounds) {
    if (!WriteWavFile(dir + "/" + name + ".wav", make(), error)) return -1;
    ++written;
  }
  return written;
}

}  // namespace contentgen
