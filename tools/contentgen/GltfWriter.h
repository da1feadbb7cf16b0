#pragma once
// Writes a finished mesh as a glTF 2.0 binary (.glb) with tinygltf: one mesh, one primitive per
// material slot, morph targets named in the mesh's extras.targetNames, and (for skinned meshes)
// the whole skeleton as nodes with a skin and its inverse bind matrices.
#include <string>

#include "tools/contentgen/MeshBuilder.h"

namespace contentgen {

// False with `error` set when the file cannot be written.
bool WriteGlb(const std::string& path, const MeshData& mesh, std::string* error);

}  // namespace contentgen
