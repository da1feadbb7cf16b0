#pragma once
// Per-engine camera rig state: the enabled virtual cameras with the order they were enabled in.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class VirtualCamera;

struct CameraRigModule : EngineModule {
  struct Entry {
    VirtualCamera* camera;
    unsigned serial;
  };
  std::vector<Entry> cameras;
  unsigned nextSerial = 1;

  void Add(VirtualCamera* c) {
    Remove(c);
    cameras.push_back({c, nextSerial++});
  }
  void Remove(VirtualCamera* c) {
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [c](const Entry& e) { return e.camera == c; }),
                  cameras.end());
  }
  void OnShutdown() override { cameras.clear(); }
};

}  // namespace engine
