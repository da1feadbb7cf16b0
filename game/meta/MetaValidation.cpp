/*
 * Checks that the content behind the meta rooms fits together and returns the problems as text, an
 * empty list meaning none were found. ValidateMetaContent loads the loader prefab and runs each
 * configuration's own Validate, then CheckRoom reads the room's scene file as plain JSON and
 * compares its item objects with the room's items. Collect walks the object tree to find a camera
 * at any depth.
 */
#include "game/meta/MetaValidation.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>  // Required for: reading the room scene files without building them

#include "engine/core/Engine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/QuillonSDK.h"

namespace Quillon::Meta {

namespace {

// The item ids and the camera of a room scene file.
struct RoomScene {
  std::vector<std::string> itemIds;
  bool camera = false;
};

void Collect(const nlohmann::json& object, RoomScene& out) {
  if (!object.is_object()) return;
  if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
    for (const auto& c : *comps) {
      const std::string type = c.value("type", "");
      if (type == "Camera") out.camera = true;
      if (type == "ItemMeta" && c.contains("itemMetaRef")) out.itemIds.push_back(c["itemMetaRef"].value("itemId", ""));
    }
  if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
    for (const auto& k : *kids) Collect(k, out);
}

void CheckRoom(const std::string& contentDir, const RoomMetaData& room, std::vector<std::string>& errors) {
  const std::string file = room.ScenePath;
  std::ifstream in(contentDir + "/" + file, std::ios::binary);
  if (!in) {
    errors.push_back(file + ": the scene of room \"" + room.Id + "\" is missing");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a text that does not parse yields a value that is not an object; the
  // scene then stays empty and is reported as lacking a camera and every item of the room.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  RoomScene scene;
  if (json.is_object() && json.contains("objects"))
    for (const auto& o : json["objects"]) {
      // Item objects are top-level objects; a camera may sit anywhere.
      RoomScene top;
      // Only the camera is taken from this walk; item ids are read again from the top-level
      // object's own components, so an item nested deeper counts as absent.
      Collect(o, top);
      scene.camera = scene.camera || top.camera;
      if (o.contains("components"))
        for (const auto& c : o["components"])
          if (c.value("type", "") == "ItemMeta" && c.contains("itemMetaRef")) scene.itemIds.push_back(c["itemMetaRef"].value("itemId", ""));
    }
  if (!scene.camera) errors.push_back(file + ": no camera");
  std::set<std::string> seen;
  for (const std::string& id : scene.itemIds) {
    // Two objects for one id give one error, three give two.
    if (!seen.insert(id).second) errors.push_back(file + ": two objects for item \"" + id + "\"");
    if (!room.GetItem(id)) errors.push_back(file + ": an object for item \"" + id + "\", which room \"" + room.Id + "\" does not have");
  }
  for (const ItemMetaData& item : room.Items)
    if (!seen.count(item.Id)) errors.push_back(file + ": no object for item \"" + item.Id + "\" (it could not be shown)");
}

}  // namespace

std::vector<std::string> ValidateMetaContent(const std::string& contentDir) {
  std::vector<std::string> errors;
  engine::Engine scratch;
  engine::ContentDir::SetCurrent(contentDir);
  const std::string prefab = QuillonSDK::kMetaLoaderResource;
  engine::GameObject* root = engine::AssetDatabase::LoadPrefab(prefab);
  // A null root and a root without the component end in the same error, and no room is checked.
  const MetaLoader* loader = root ? root->GetComponent<MetaLoader>() : nullptr;
  if (!loader) {
    errors.push_back(prefab + ": no MetaLoader");
    return errors;
  }
  for (const auto& data : loader->MetaDatas) {
    if (!data) continue;
    for (const std::string& e : data->Validate()) errors.push_back(prefab + ": " + e);
    // The coming-soon room is skipped, so it needs no scene file.
    for (const auto& room : data->Rooms)
      if (room && room->Id != RoomMetaData::kComingSoonId) CheckRoom(contentDir, *room, errors);
  }
  return errors;
}

}  // namespace Quillon::Meta
