#pragma once
// Every generated file, by family. Each function returns (file name, mesh) pairs; main writes
// them. All of them are pure functions of the code: the same bytes on every run.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/contentgen/MeshBuilder.h"
#include "tools/contentgen/Raster.h"
#include "tools/contentgen/Sdf.h"

namespace contentgen {

using Files = std::vector<std::pair<std::string, MeshData>>;

// The mannequin's skin as a field (tags are joints); garments and shoes are fitted to it.
const SdfModel& BodyModel();

Files MakeMannequin();
Files MakeAvatars();      // avatar_<i>_head, avatar_<i>_hair, eyes
Files MakeGarments();     // shirt, skirt, trousers, dress and their _crumple overlays
Files MakeAccessories();  // bag, shoes, hat, earrings, beret, necklace
Files MakeProps();        // stage, curtain
Files MakeTools();        // hand_left, hand_right, pin, iron
Files MakeRooms();        // the meta rooms: room_shell and the furniture (room_<name>)
Files MakeEnvironments(); // the worlds' sets around the stage: env_studio, env_runway, env_garden

// Writes the world and interface sprites (PNG) into `dir`; the number written, or -1 with `error` set.
int WriteSprites(const std::string& dir, std::string* error);
// Writes the chat's emojis and the face bubble's frame (PNG) into `dir`; the number written, or -1.
int WriteChatSprites(const std::string& dir, std::string* error);
// Writes the photo feed's and the reward panels' sprites (PNG) into `dir`; the number written, or -1.
int WriteFeedSprites(const std::string& dir, std::string* error);
// Writes the success and failure screens' words and the fortune wheel (PNG) into
// `dir`; the number written, or -1 with `error` set.
int WriteEndScreenSprites(const std::string& dir, std::string* error);
// Renders the shop's item pictures from the accessory meshes into `dir` (<label>.png and the
// icons.txt table); the number written, or -1 with `error` set.
int WriteItemIcons(const std::string& dir, const Files& accessories, std::string* error);
// Renders the avatar chooser's thumbnails from the heads, hairs and eyes into `dir`
// (avatar_<i>.png); the number written, or -1 with `error` set.
int WriteAvatarIcons(const std::string& dir, const Files& avatars, std::string* error);
// Writes the garments' pattern textures into `spritesDir`/patterns and their pictures into
// `spritesDir`/items (with the patterns.txt table); the number written, or -1 with `error` set.
int WritePatterns(const std::string& spritesDir, const Files& garments, std::string* error);
// Renders the meta rooms' item pictures from the furniture meshes into `dir` (<room><item>.png
// and the icons.txt table); the number written, or -1 with `error` set.
int WriteRoomIcons(const std::string& dir, const Files& rooms, std::string* error);
// Writes the pose panel's and the photo's sprites (poses/<Pose>.png, shutter.png, back.png,
// photo_backdrop.png) into `dir`; the number written, or -1 with `error` set.
int WriteCaptureSprites(const std::string& dir, std::string* error);

// Writes the game's sound effects (WAV) into `dir`; the number written, or -1 with `error` set.
int WriteSounds(const std::string& dir, std::string* error);

// Shared helpers of the families.
// Runs fn(i) for every i below `count` on a few threads; returns when all are done.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn);
// A pictogram of the interface: the shape of distance d white, with a soft dark rim.
Rgba Pictogram(float d);
// Skin weights of every vertex from the body's nearest primitive.
void SkinToBody(Soup& s);
// A uv chart by cylindrical projection about the axis a→b (u around, v along), placed in `rect`
// (u0, v0, u1, v1); corners of a triangle that straddle the seam are unwrapped together.
std::array<Vec2, 3> CylinderUV(const Soup& s, const Soup::Tri& t, Vec3 a, Vec3 b, Vec3 front, const float rect[4]);

}  // namespace contentgen
