#pragma once
// Procedural meshes for props, previews, tests and benchmarks.
#include <memory>

#include "engine/render/Mesh.h"

namespace engine::Primitives {

// A UV sphere centred on the origin: `rings` bands from pole to pole, `segments` around; front faces
// (clockwise) look outward, normals point out, v runs from 1 at the top pole to 0 at the bottom.
std::unique_ptr<Mesh> Sphere(float radius, int rings, int segments);

}  // namespace engine::Primitives
