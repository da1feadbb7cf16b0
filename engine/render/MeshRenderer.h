#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material slots.
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
  ATELIER_OBJECT(MeshRenderer, Renderer)
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  MeshFilter* filter() const;
  // The filter's mesh bounds in world space (an empty box at the position without a mesh).
  Bounds bounds() const override;
  Mesh* sourceMesh() const override;
};

}  // namespace engine
