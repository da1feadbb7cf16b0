// The avatar chooser's thumbnails, rendered by the pictures' rasteriser (IconRaster.h): each
// avatar's head, hair and eyes in its skin, hair and eye colours (content/materials Skin<i>,
// Hair<i>, Eye<i>, Eyebrow<i>), seen from the front and a little to the side, as
// sprites/avatars/avatar_<i>.png. The three meshes are drawn as one, so they share one framing.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/IconRaster.h"

namespace contentgen {

namespace {

// Which head and hair mesh each avatar wears, and its colours (the values of its materials).
struct AvatarLook {
  int headMesh, hairMesh;
  unsigned skin, hair, eye, brow;
};
constexpr unsigned kAvatarLips = 0xD0606A, kAvatarEyeWhite = 0xF8F8F8, kAvatarMouth = 0x6A2A30, kAvatarPupil = 0x101018;
const AvatarLook kAvatars[] = {
    {0, 0, 0xF6D2BE, 0x3B2418, 0x5B7FA6, 0x3B2418}, {1, 1, 0xD9A47E, 0xC98A3E, 0x6B8E4E, 0xC98A3E},
    {2, 2, 0x8D5A3C, 0x1B1B24, 0x5A3A22, 0x1B1B24}, {0, 1, 0xFAE0D0, 0xEED8A4, 0x7499B8, 0xBEAD83},
    {2, 0, 0xEABEA2, 0xB4371E, 0x559C68, 0x902C18}, {1, 2, 0x6B432C, 0xE87AA8, 0x4B301C, 0xBA6186},
};
const icons::View kAvatarView{-8, 2};

const MeshData* FindMesh(const Files& files, const std::string& name) {
  for (const auto& [file, data] : files)
    if (file == name) return &data;
  return nullptr;
}

}  // namespace

int WriteAvatarIcons(const std::string& dir, const Files& avatars, std::string* error) {
  int written = 0;
  for (size_t i = 0; i < std::size(kAvatars); ++i) {
    const AvatarLook& look = kAvatars[i];
    const MeshData* head = FindMesh(avatars, "avatar_" + std::to_string(look.headMesh) + "_head.glb");
    const MeshData* hair = FindMesh(avatars, "avatar_" + std::to_string(look.hairMesh) + "_hair.glb");
    const MeshData* eyes = FindMesh(avatars, "eyes.glb");
    if (!head || !hair || !eyes) {
      if (error) *error = "no head, hair or eye mesh for the thumbnail of avatar " + std::to_string(i);
      return -1;
    }
    // One mesh of the head's slots (skin, lips, eye white, eyebrows, mouth), the hair, then the
    // eyes (iris, pupil).
    MeshData portrait = *head;
    for (const MeshData* part : {hair, eyes})
      portrait.prims.insert(portrait.prims.end(), part->prims.begin(), part->prims.end());
    const unsigned colors[] = {look.skin, kAvatarLips, kAvatarEyeWhite, look.brow, kAvatarMouth, look.hair, look.eye, kAvatarPupil};
    const size_t hairSlot = head->prims.size();
    std::vector<icons::Pixel> buffer = icons::NewBuffer();
    icons::Rasterise(
        portrait, kAvatarView,
        [&](size_t slot, Vec2) { return icons::Hex(colors[std::min(slot, std::size(colors) - 1)]); },
        [&](size_t slot) { return slot >= hairSlot; }, buffer);
    if (!icons::WriteIcon(dir + "/avatar_" + std::to_string(i) + ".png", buffer, error)) return -1;
    ++written;
  }
  return written;
}

}  // namespace contentgen
