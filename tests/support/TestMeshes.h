#pragma once
// Small meshes built in code that tests of several modules (physics, painting) share.
#include <memory>

#include "engine/render/Mesh.h"

namespace atelier::test {

// A 2 × 2 quad in the z = 0 plane facing the camera at negative z; uv runs 0..1 with x and y, so
// the world point (2u - 1, 2v - 1, 0) has uv (u, v). Triangle 0 is the half above the diagonal
// (y > x), triangle 1 the half below.
std::unique_ptr<engine::Mesh> UvQuad();

}  // namespace atelier::test
