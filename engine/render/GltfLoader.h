#pragma once
// glTF 2.0 (.glb and .gltf) to engine meshes, with tinygltf. Each primitive of a mesh becomes one
// sub-mesh (material slot); morph targets become blend shapes named by the mesh's
// "extras.targetNames"; a skin gives bone weights (JOINTS_0 / WEIGHTS_0), bind poses (the inverse
// bind matrices) and joint names. The asset database loads "glb" and "gltf" paths through it.
//
// glTF is right-handed (+y up, +z forward, +x left of the viewer); the engine is left-handed: x is
// mirrored on load (positions, normals, deltas, bind poses) and triangle windings are reversed, so
// a model exported facing +z faces +z here too. Texture coordinates: glTF's v runs down the image,
// the engine's up, so v becomes 1 - v.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

namespace Gltf {

// Every mesh of the file, in file order, each named after its glTF mesh ("mesh<i>" without a
// name). Empty with `error` set when the file cannot be read.
std::vector<std::unique_ptr<Mesh>> LoadMeshes(const std::string& path, std::string* error);
// Every mesh of glTF bytes (a binary when `binary`), external buffers read only from inside
// `folder`. Empty with `error` set when they cannot be read.
std::vector<std::unique_ptr<Mesh>> LoadMeshesFromMemory(const std::vector<unsigned char>& bytes, bool binary,
                                                       const std::string& folder, std::string* error);
// The mesh a file stands for: the first mesh of a skinned node, else the first mesh; named after
// the file (without directory and extension). Null with `error` set (and logged) on failure.
std::unique_ptr<Mesh> LoadMesh(const std::string& path, std::string* error = nullptr);

}  // namespace Gltf
}  // namespace engine
