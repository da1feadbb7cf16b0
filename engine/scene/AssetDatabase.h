#pragma once
// Asset database: data assets (`*.asset.json`, typed records such as {"type": "AccessoryScriptable",
// …}) and prefab templates (`*.prefab.json`), loaded once per content path by each engine and shared
// by everything that names them. Assets live as long as the engine. Other kinds of file (textures,
// meshes) are read by loaders that their engine folder registers by file ending.
//
// Errors name the file and JSON path and go to the log; a failed load gives null and keeps nothing,
// so a fixed file loads on the next try.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::AssetDatabase {

// The asset at a content path ("data/levels.asset.json"); a prefab path gives its template root.
Object* Load(const std::string& path);
template <class T>
T* Load(const std::string& path);

// The template of a prefab: in no scene and never awoken. Copy it with Instantiate; do not change it.
GameObject* LoadPrefab(const std::string& path);

bool IsLoaded(const std::string& path);

// Reads a file that is not JSON ("png", "glb" …) into an engine object; null with `error` set when
// it cannot. `file` is the file's full path; the object is named after the file.
using Loader = std::function<std::unique_ptr<Object>(const std::string& file, std::string* error)>;
// For every engine of the process; `extension` without the dot ("png"), matched at the end of the name.
void RegisterLoader(const std::string& extension, Loader loader);

// Lets an asset of one type stand for a field of another: a texture file named where a sprite is
// wanted gives a whole-texture sprite. The conversion is made once per asset and shared; it lives
// as long as the asset. Types by registered name ("Texture", "Sprite").
using Conversion = std::function<std::unique_ptr<Object>(Object& asset)>;
void RegisterConversion(const std::string& fromType, const std::string& toType, Conversion conversion);

namespace detail {
// Load with a check of the type (an error when the asset is of another type).
Object* LoadAs(const std::string& path, const TypeInfo& type);
}  // namespace detail

template <class T>
T* Load(const std::string& path) {
  return dynamic_cast<T*>(detail::LoadAs(path, T::StaticType()));
}

}  // namespace engine::AssetDatabase
