// Fuzz targets of two small files the program reads: the input script (--script) and the remote
// values file (remote.json in the data folder).
//
// Sections: [input script] [remote values]
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"
#include "engine/platform/PublisherSdk.h"
#include "fuzz/internal/FuzzWorld.h"
#include "fuzz/internal/TargetList.h"
#include "game/remote/ABTests.h"

namespace atelier::fuzz {

// ---------------------------------------------------------------- [input script]

std::string ReadInputScript(const std::uint8_t* data, size_t size) {
  const std::string source = "fuzz.script.json";
  engine::InputScript script;
  std::string error;
  if (!script.Parse(Text(data, size), source, &error)) {
    if (error.find("\"" + source + "\"") == std::string::npos) return "a refused script's error does not name it: " + error;
    if (!script.steps().empty()) return "a refused script kept steps";
    return {};
  }
  // What the player of a script relies on: time never goes back, fingers are 0 or 1, a finger is
  // down before it moves or lifts, positions are inside the viewport.
  double last = 0;
  bool down[2] = {false, false};
  for (const engine::InputScriptStep& s : script.steps()) {
    if (!std::isfinite(s.t) || s.t < last) return "a step's time goes back or is not finite";
    last = s.t;
    if (s.finger != 0 && s.finger != 1) return "a finger other than 0 or 1";
    using Phase = engine::InputScriptStep::Phase;
    if (s.phase == Phase::Tap) {
      if (s.target.empty() || down[s.finger]) return "a tap without a target or on a finger that is down";
      continue;
    }
    if (!(s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1)) return "a position outside the viewport";
    if ((s.phase == Phase::Down) == down[s.finger]) return "a finger pressed twice, or moved or lifted while up";
    if (s.phase == Phase::Down) down[s.finger] = true;
    if (s.phase == Phase::Up) down[s.finger] = false;
  }
  return {};
}

// ---------------------------------------------------------------- [remote values]

std::string ReadRemoteValues(const std::uint8_t* data, size_t size) {
  FuzzWorld world;
  const std::string text = Text(data, size);
  const std::string file = ScratchDir() + "/remote.json";
  if (!WriteFile(file, text)) return "cannot write the scratch file";
  engine::PublisherSdk::ClearRemoteValues();
  const bool read = engine::PublisherSdk::LoadRemoteFile(file);
  if (!read && !world.ErrorNames(file)) return "a refused remote file gave no error naming it";
  // Every key of the file reads as the game reads it: a whole number, a text, the A/B variant.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (read && json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      const bool kept = value.is_string() || value.is_number();
      if (engine::PublisherSdk::HasRemoteValue(key) != kept) return "remote value \"" + key + "\" kept or dropped wrongly";
      if (!kept) continue;
      const int n = engine::PublisherSdk::GetRemoteInt(key, -7);
      // A whole number within an int reads as itself (one beyond the range of int64 is unsigned).
      const bool fitsInt = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                               : value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                                     value.get<std::int64_t>() <= INT32_MAX;
      if (fitsInt && n != value.get<std::int64_t>())
        return "remote value \"" + key + "\" = " + value.dump() + " reads as " + std::to_string(n);
      if (value.is_string() && engine::PublisherSdk::GetRemoteString(key, "") != value.get<std::string>())
        return "remote value \"" + key + "\" does not read back as its text";
    }
  }
  ABTests::ResetForNewLaunch();
  ABTests::VariantName(ABTests::GetVariant());
  ABTests::ResetForNewLaunch();
  engine::PublisherSdk::ClearRemoteValues();
  return {};
}

}  // namespace atelier::fuzz
