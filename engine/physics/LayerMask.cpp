// Layer names: the built-in table, the designer table of each engine and its file.
#include "engine/physics/LayerMask.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsModule.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Validate.h"

namespace engine {

namespace physics_internal {

// Null marks a layer that designers may name: 3 and 6..31. It is also the answer for numbers out
// of range.
const char* BuiltinLayerName(int layer) {
  switch (layer) {
    case 0: return "Default";
    case 1: return "TransparentFX";
    case 2: return "Ignore Raycast";
    case 4: return "Water";
    case 5: return "UI";
    default: return nullptr;
  }
}

namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

// Overwrites the whole table, so it has to run before any designer name is stored.
void FillBuiltins(Names& names) {
  for (int i = 0; i < LayerMask::kLayerCount; ++i) {
    const char* b = BuiltinLayerName(i);
    names[i] = b ? b : "";
  }
}

// Why `name` cannot go on `layer`, or empty when it can.
std::string RefuseName(const Names& names, int layer, std::string_view name) {
  // Comes first because the callers index the table with this layer once the reply is empty.
  if (layer < 0 || layer >= LayerMask::kLayerCount)
    return "layer " + std::to_string(layer) + " is outside 0..31";
  if (const char* b = BuiltinLayerName(layer)) {
    // Restating a built-in name is accepted, so a layers file may list "Water" at index 4. Any
    // other text there is refused, including an empty one.
    if (name == b) return {};
    return "layer " + std::to_string(layer) + " is built in as \"" + b + "\" and cannot be renamed";
  }
  // Many layers can be unnamed at once, so an empty name skips the search for duplicates.
  if (name.empty()) return {};
  // Keeping names unique gives NameToLayer a single possible answer. The comparison is
  // case-sensitive.
  for (int i = 0; i < LayerMask::kLayerCount; ++i)
    if (i != layer && names[i] == name)
      return "the name \"" + std::string(name) + "\" is already layer " + std::to_string(i);
  return {};
}

// Reads a layers file into `names`; each error is a line "<label>: <JSON path>: <message>".
bool ReadNamesFile(const std::string& file, const std::string& label, Names& names, std::vector<std::string>* errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors->push_back(label + ": cannot read the layer names");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // The library starts its messages with a bracketed exception id; the text after "] " is what
    // the reader of the error needs.
    size_t cut = what.find("] ");
    errors->push_back(label + ": $: malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    return false;
  }
  if (!json.is_array()) {
    errors->push_back(label + ": $: expected an array of layer names (index = layer number)");
    return false;
  }
  // A bad entry clears this flag but the loop goes on, so one pass reports every faulty entry
  // among the 32 and still stores the good ones.
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    std::string where = label + ": $[" + std::to_string(i) + "]: ";
    // Stops at the first surplus entry, so a file with 40 names gives one error here instead of
    // eight.
    if (i >= static_cast<size_t>(LayerMask::kLayerCount)) {
      errors->push_back(where + "there are only 32 layers (0..31)");
      ok = false;
      break;
    }
    if (!json[i].is_string()) {
      errors->push_back(where + "expected a string (\"\" for an unnamed layer)");
      ok = false;
      continue;
    }
    std::string name = json[i].get<std::string>();
    int layer = static_cast<int>(i);
    // An empty entry for a built-in layer just keeps the built-in name.
    if (name.empty() && BuiltinLayerName(layer)) continue;
    // Checked against the table as it stands now, including entries stored earlier in this loop.
    // If indices 6 and 7 both say "Props", layer 6 gets the name and index 7 is reported.
    std::string why = RefuseName(names, layer, name);
    if (!why.empty()) {
      errors->push_back(where + why);
      ok = false;
      continue;
    }
    names[layer] = std::move(name);
  }
  return ok;
}

// Uses the path itself as the label and sends the collected errors to the log.
bool ReadNamesFile(const std::string& file, Names& names) {
  std::vector<std::string> errors;
  bool ok = ReadNamesFile(file, file, names, &errors);
  for (const std::string& e : errors) Log::Error(e);
  return ok;
}

// `atelier --validate` reads the content folder's layer names the way the game will.
struct RegisterLayersCheck {
  // Runs while the program's static objects are constructed, through the global below. The check
  // fills a table of its own and returns the errors without logging them, so it needs no engine.
  RegisterLayersCheck() {
    RegisterContentFileCheck("layers.json", [](const std::string& file) {
      Names names;
      FillBuiltins(names);
      std::vector<std::string> errors;
      ReadNamesFile(file, "layers.json", names, &errors);
      return errors;
    });
  }
} g_registerLayersCheck;

// Built once, on first use, for lookups made while no engine exists.
const Names& BuiltinNames() {
  static const Names names = [] {
    Names n;
    FillBuiltins(n);
    return n;
  }();
  return names;
}

// With an engine present, this call may trigger the first read of its layers file.
const Names& CurrentNames() {
  if (PhysicsModule* m = TryGetPhysics()) return m->layerNames();
  return BuiltinNames();
}

}  // namespace

std::array<std::string, LayerMask::kLayerCount>& PhysicsModule::layerNames() {
  if (!layerNamesLoaded_) {
    // Set before the file is read, so a file with errors is reported once and not at every lookup.
    layerNamesLoaded_ = true;
    FillBuiltins(layerNames_);
    std::error_code ec;
    std::string file = ContentDir::File("layers.json");
    // A missing file is normal here and leaves just the built-in names, whereas LoadNames reports
    // it as an error. Passing ec keeps the file test from throwing.
    if (std::filesystem::is_regular_file(file, ec)) ReadNamesFile(file, layerNames_);
  }
  return layerNames_;
}

}  // namespace physics_internal

int LayerMask::NameToLayer(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  const auto& names = physics_internal::CurrentNames();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return physics_internal::CurrentNames()[layer];
}

namespace {

int MaskOf(std::string_view name) {
  int layer = LayerMask::NameToLayer(name);
  // The shift is done on an unsigned value so that layer 31 can use the top bit. "Water" is layer
  // 4 and gives 16.
  if (layer >= 0) return static_cast<int>(1u << layer);
  if (physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics()) {
    // The set of reported names belongs to the engine; with no engine the warning repeats on each
    // call.
    if (m->warnedNames.find(name) != m->warnedNames.end()) return 0;
    m->warnedNames.emplace(name);
  }
  Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
  return 0;
}

}  // namespace

// Combines the bits with OR, so repeated names do no harm: "Default" and "Water" give 1 | 16 = 17.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) mask |= MaskOf(n);
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const std::string& n : names) mask |= MaskOf(n);
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics();
  if (!m) {
    Log::Error("LayerMask::SetLayerName: no engine; create the engine before naming layers");
    return false;
  }
  // Asking for the table loads layers.json first if that is still due, so a later load cannot
  // overwrite the name set here.
  auto& names = m->layerNames();
  std::string why = physics_internal::RefuseName(names, layer, name);
  if (!why.empty()) {
    Log::Error("LayerMask::SetLayerName: " + why);
    return false;
  }
  names[layer] = std::string(name);
  return true;
}

bool LayerMask::LoadNames(const std::string& file) {
  physics_internal::PhysicsModule* m = physics_internal::TryGetPhysics();
  if (!m) {
    Log::Error("LayerMask::LoadNames: no engine; create the engine before loading layer names");
    return false;
  }
  // The given file is laid over the current table: layers beyond the end of its array keep their
  // names.
  return physics_internal::ReadNamesFile(file, m->layerNames());
}

}  // namespace engine
