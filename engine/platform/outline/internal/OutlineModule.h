#pragma once
// Per-engine outline state: the global switch and the enabled outline components.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Outline;

struct OutlineModule : EngineModule {
  bool enabled = true;
  std::vector<Outline*> outlines;  // enabled ones, in enable order

  void Add(Outline* o) {
    if (std::find(outlines.begin(), outlines.end(), o) == outlines.end()) outlines.push_back(o);
  }
  void Remove(Outline* o) { outlines.erase(std::remove(outlines.begin(), outlines.end(), o), outlines.end()); }
  void OnShutdown() override { outlines.clear(); }
};

}  // namespace engine
