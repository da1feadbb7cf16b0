#pragma once
// A body-mesh mask: the triangles to cut from the body, each given by the position of its first
// index within the body mesh's triangle index array (a multiple of 3).
#include <vector>

#include "engine/core/Object.h"

class MeshDataScriptable : public engine::Object {
  ATELIER_OBJECT(MeshDataScriptable, engine::Object)
 public:
  std::vector<int> triangles;
};
