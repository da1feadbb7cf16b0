#pragma once
// Layers: every object is on one of 32 numbered layers (GameObject::layer()); ray casts and cameras
// pick layers with a mask whose bit n stands for layer n. Layers have names, one table per engine:
// the built-in "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5),
// and designer names for the others (3, 6..31), read from the content file "layers.json" the
// first time a name is asked for (docs/physics-layers.md), or given by the game with SetLayerName.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name adds nothing (a warning names it, once).
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // Whether `mask` selects `layer` (false for a layer outside 0..31).
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }

  // Names a designer layer of the current engine ("" unnames it). Refused with an error for a
  // built-in layer, a layer outside 0..31, or a name another layer already has.
  static bool SetLayerName(int layer, std::string_view name);
  // Reads a layer-name file (the format of content/layers.json) into the current engine's table.
  // False when the file is missing or malformed (an error names the file and the entry); entries
  // that are fine are kept either way.
  static bool LoadNames(const std::string& file);
};

}  // namespace engine
