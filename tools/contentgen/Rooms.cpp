// The meta rooms: the room shell (floor and two walls) and the furniture bought item by item,
// not skinned, each standing on y = 0 at the origin and facing -z like every model. Slot 0 is the
// main colour, slot 1 the accent; the game gives each item its own two materials. The item
// pictures of the meta are rendered from these meshes by the pictures' rasteriser (WriteRoomIcons).
//
// Sections: [shapes] [furniture] [pictures] [files]
#include <cmath>
#include <cstdio>
#include <fstream>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/IconRaster.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {

namespace {

// ---------------------------------------------------------------- [shapes]

MeshData Make(const std::string& name, std::initializer_list<Soup> parts) {
  // Merges the parts with their slots unchanged. There are always two materials, so a part must
  // use slot 0 or 1; the greys only stand in until the game or the picture supplies colours.
  Soup s;
  for (const Soup& p : parts) s.Append(p);
  return Finalize(name, s, {{name + "Main", {0.8f, 0.8f, 0.8f, 1}}, {name + "Accent", {0.4f, 0.4f, 0.4f, 1}}});
}

// Four legs under a rectangle, inset by `in`.
Soup Legs(float x0, float x1, float z0, float z1, float height, float in, float radius, int slot) {
  // One cylinder per corner, rising from the floor to `height`, so callers pass the underside of
  // whatever rests on the legs. `in` is measured to the leg's axis, not to its surface.
  Soup s;
  for (float x : {x0 + in, x1 - in})
    for (float z : {z0 + in, z1 - in}) s.Append(Cylinder({x, 0, z}, radius, height, slot));
  return s;
}

// ---------------------------------------------------------------- [furniture]

MeshData Shell() {
  // The floor's top lies at y = 0, so furniture stands on it without an offset. Walls close only
  // the +z and +x sides, leaving the room open towards -z and -x; the two low strips along them
  // are skirting in the floor's colour.
  return Make("RoomShell", {Box({-3.2f, -0.1f, -5.0f}, {3.2f, 0, 3.0f}, 0), Box({-3.2f, 0, 2.9f}, {3.2f, 3.4f, 3.0f}, 1),
                            Box({3.1f, 0, -5.0f}, {3.2f, 3.4f, 3.0f}, 1), Box({-3.2f, 0, 2.8f}, {3.2f, 0.12f, 2.9f}, 0),
                            Box({3.0f, 0, -5.0f}, {3.1f, 0.12f, 2.9f}, 0)});
}

// The centre is 0.02 high against 0.012 for the border, so it shows above it instead of sharing
// its top plane.
MeshData Rug() { return Make("Rug", {Box({-1.1f, 0, -0.75f}, {1.1f, 0.012f, 0.75f}, 1), Box({-0.95f, 0, -0.6f}, {0.95f, 0.02f, 0.6f}, 0)}); }

// `half` is half the seat's width, without the 0.14 arms: 0.85 makes a sofa 1.98 wide, 0.32 an
// armchair 0.92 wide. Each back cushion is half - 0.12 wide, so `half` must stay above 0.12. The
// legs end at 0.12, where seat and arms begin.
MeshData Sofa(const std::string& name, float half) {
  return Make(name, {Box({-half, 0.12f, -0.42f}, {half, 0.45f, 0.42f}, 0), Box({-half, 0.45f, 0.22f}, {half, 0.95f, 0.42f}, 0),
                     Box({-half - 0.14f, 0.12f, -0.42f}, {-half, 0.66f, 0.42f}, 0),
                     Box({half, 0.12f, -0.42f}, {half + 0.14f, 0.66f, 0.42f}, 0),
                     Box({-half + 0.08f, 0.45f, 0.02f}, {-0.04f, 0.8f, 0.2f}, 1), Box({0.04f, 0.45f, 0.02f}, {half - 0.08f, 0.8f, 0.2f}, 1),
                     Legs(-half - 0.14f, half + 0.14f, -0.42f, 0.42f, 0.12f, 0.06f, 0.03f, 1)});
}

// The leg height, 0.36, has to match the underside of the top.
MeshData CoffeeTable() {
  return Make("CoffeeTable", {Box({-0.55f, 0.36f, -0.32f}, {0.55f, 0.42f, 0.32f}, 0), Legs(-0.55f, 0.55f, -0.32f, 0.32f, 0.36f, 0.07f, 0.03f, 1)});
}

// The pole runs from the foot's top at 0.04 up to 1.34, ending inside the shade, which starts at
// 1.22. The shade's profile begins and ends at radius 0, which closes it below and above.
MeshData Lamp() {
  return Make("Lamp", {Cylinder({0, 0, 0}, 0.17f, 0.04f, 1), Cylinder({0, 0.04f, 0}, 0.02f, 1.3f, 1),
                       LatheAt({0, 1.22f, 0}, {{0, 0}, {0.28f, 0}, {0.16f, 0.32f}, {0, 0.32f}}, 0)});
}

// The large ball's lowest point, 0.72 - 0.36, just meets the pot's rim at 0.36; the two smaller
// balls overlap it, so the foliage reads as one mass.
MeshData Plant() {
  return Make("Plant", {LatheAt({0, 0, 0}, {{0, 0}, {0.14f, 0}, {0.19f, 0.36f}, {0, 0.36f}}, 1), Ball({0, 0.72f, 0}, 0.36f, 0),
                        Ball({0.2f, 0.95f, 0.05f}, 0.22f, 0), Ball({-0.18f, 0.9f, -0.06f}, 0.2f, 0)});
}

MeshData Bookshelf() {
  Soup books;
  // Tops of the three lower boards below; moving a board means changing its value here too.
  const float shelves[3] = {0.08f, 0.62f, 1.16f};
  int n = 0;
  // Nine books stand on each shelf, from x = -0.5 to a last one at 0.38. Heights cycle through
  // 0.34, 0.42 and 0.5. The tallest ends inside the board above, as 0.08 + 0.5 = 0.58 lies between
  // 0.56 and 0.62, so its top stays hidden.
  for (float y : shelves)
    for (float x = -0.5f; x < 0.42f; x += 0.11f, ++n)
      books.Append(Box({x, y, -0.12f}, {x + 0.08f, y + 0.34f + 0.08f * static_cast<float>(n % 3), 0.14f}, 1));
  return Make("Bookshelf", {Box({-0.6f, 0, -0.2f}, {-0.55f, 1.7f, 0.2f}, 0), Box({0.55f, 0, -0.2f}, {0.6f, 1.7f, 0.2f}, 0),
                            Box({-0.6f, 0, 0.17f}, {0.6f, 1.7f, 0.2f}, 0), Box({-0.6f, 0.02f, -0.2f}, {0.6f, 0.08f, 0.2f}, 0),
                            Box({-0.6f, 0.56f, -0.2f}, {0.6f, 0.62f, 0.2f}, 0), Box({-0.6f, 1.1f, -0.2f}, {0.6f, 1.16f, 0.2f}, 0),
                            Box({-0.6f, 1.64f, -0.2f}, {0.6f, 1.7f, 0.2f}, 0), books});
}

// The back is the plane z = 0, to sit flush on a wall. Frame, canvas and motif each start at the
// front of the layer behind, stepping towards the viewer at -z.
MeshData Painting() {
  return Make("Painting", {Box({-0.55f, 0, -0.04f}, {0.55f, 0.8f, 0}, 1), Box({-0.46f, 0.08f, -0.05f}, {0.46f, 0.72f, -0.04f}, 0),
                           Box({-0.26f, 0.3f, -0.055f}, {0.02f, 0.52f, -0.05f}, 1)});
}

// The headboard is at +z, so the bed's foot faces the viewer. The pillows rest on the mattress top
// at 0.5.
MeshData Bed() {
  return Make("Bed", {Box({-0.8f, 0, -1.0f}, {0.8f, 0.32f, 1.0f}, 0), Box({-0.75f, 0.32f, -0.95f}, {0.75f, 0.5f, 0.95f}, 1),
                      Box({-0.85f, 0, 0.95f}, {0.85f, 1.1f, 1.05f}, 0), Box({-0.6f, 0.5f, 0.55f}, {-0.05f, 0.64f, 0.85f}, 1),
                      Box({0.05f, 0.5f, 0.55f}, {0.6f, 0.64f, 0.85f}, 1)});
}

// The body is a single box; the thin accent strip standing 0.01 proud of its front suggests two
// doors, with a handle on either side.
MeshData Wardrobe() {
  return Make("Wardrobe", {Box({-0.65f, 0.08f, -0.3f}, {0.65f, 2.0f, 0.3f}, 0), Box({-0.01f, 0.15f, -0.31f}, {0.01f, 1.93f, -0.3f}, 1),
                           Box({-0.1f, 0.9f, -0.34f}, {-0.05f, 1.2f, -0.3f}, 1), Box({0.05f, 0.9f, -0.34f}, {0.1f, 1.2f, -0.3f}, 1),
                           Legs(-0.65f, 0.65f, -0.3f, 0.3f, 0.08f, 0.05f, 0.03f, 1)});
}

// The glass takes slot 0 although the frame is the larger box, so an item's main colour is the
// glass and its accent the frame.
MeshData Mirror() {
  return Make("Mirror", {Box({-0.4f, 0, -0.06f}, {0.4f, 1.8f, 0.02f}, 1), Box({-0.33f, 0.1f, -0.07f}, {0.33f, 1.7f, -0.06f}, 0)});
}

// The drawer block hangs from the top's underside at 0.72, which is also the leg height.
MeshData Desk() {
  return Make("Desk", {Box({-0.7f, 0.72f, -0.35f}, {0.7f, 0.78f, 0.35f}, 0), Box({0.2f, 0.4f, -0.33f}, {0.66f, 0.72f, 0.33f}, 0),
                       Box({0.38f, 0.54f, -0.36f}, {0.48f, 0.58f, -0.33f}, 1), Legs(-0.7f, 0.7f, -0.35f, 0.35f, 0.72f, 0.05f, 0.025f, 1)});
}

MeshData Chair() {
  return Make("Chair", {Box({-0.24f, 0.42f, -0.24f}, {0.24f, 0.48f, 0.24f}, 0), Box({-0.24f, 0.48f, 0.19f}, {0.24f, 1.0f, 0.24f}, 0),
                        Legs(-0.24f, 0.24f, -0.24f, 0.24f, 0.42f, 0.03f, 0.02f, 1)});
}

MeshData Stool() {
  return Make("Stool", {Cylinder({0, 0.5f, 0}, 0.22f, 0.08f, 0), Legs(-0.18f, 0.18f, -0.18f, 0.18f, 0.5f, 0.02f, 0.02f, 1)});
}

// The profile swells to 0.16, narrows to a 0.07 neck and flares to 0.09 at the rim before closing
// on the axis.
MeshData Vase() {
  return Make("Vase", {LatheAt({0, 0, 0}, {{0, 0}, {0.1f, 0}, {0.16f, 0.2f}, {0.07f, 0.42f}, {0.09f, 0.48f}, {0, 0.48f}}, 0),
                       Ball({0, 0.62f, 0}, 0.1f, 1), Ball({0.12f, 0.58f, 0}, 0.08f, 1), Ball({-0.1f, 0.6f, 0.03f}, 0.08f, 1)});
}

// The pane is 0.03 deep and the frame and bars 0.06, so they stand out in front of it.
MeshData Window() {
  return Make("Window", {Box({-0.65f, 0, -0.03f}, {0.65f, 1.2f, 0}, 0), Box({-0.7f, 0, -0.06f}, {0.7f, 0.07f, 0}, 1),
                         Box({-0.7f, 1.13f, -0.06f}, {0.7f, 1.2f, 0}, 1), Box({-0.7f, 0, -0.06f}, {-0.63f, 1.2f, 0}, 1),
                         Box({0.63f, 0, -0.06f}, {0.7f, 1.2f, 0}, 1), Box({-0.03f, 0, -0.06f}, {0.03f, 1.2f, 0}, 1),
                         Box({-0.7f, 0.57f, -0.06f}, {0.7f, 0.63f, 0}, 1)});
}

// ---------------------------------------------------------------- [pictures]

// Each room item's picture: its furniture mesh in the item's two colours (the room's material
// assets of content/materials/meta carry the same values), seen from the front-left.
struct RoomIcon {
  const char* label;
  const char* mesh;
  unsigned colors[2];  // slot 0, slot 1
};
// Several items share one mesh and differ only in colours. The mesh must be spelled exactly as in
// MakeRooms, and labels must be unique, since each one names a picture file.
const RoomIcon kRoomIcons[] = {
    {"AtelierRug", "room_rug.glb", {0xE88DA6, 0xF6E1C8}},
    {"AtelierSofa", "room_sofa.glb", {0x7FA7D9, 0xF2C74D}},
    {"AtelierLamp", "room_lamp.glb", {0xFAE3A0, 0x59463A}},
    {"AtelierCoffeeTable", "room_coffee_table.glb", {0xD9B38C, 0x59463A}},
    {"AtelierPlant", "room_plant.glb", {0x5FAF6A, 0xC8704D}},
    {"AtelierPainting", "room_painting.glb", {0xF29E6B, 0xE0C070}},
    {"AtelierBookshelf", "room_bookshelf.glb", {0xA87A52, 0x7B5EA7}},
    {"AtelierArmchair", "room_armchair.glb", {0xE87373, 0x59463A}},
    {"LoftRug", "room_rug.glb", {0xB8B8C8, 0x6E6E86}},
    {"LoftBed", "room_bed.glb", {0x6E7FB8, 0xF5F0E6}},
    {"LoftLamp", "room_lamp.glb", {0xF7F1D0, 0x2E2E36}},
    {"LoftWardrobe", "room_wardrobe.glb", {0xF2EDE4, 0xB08D57}},
    {"LoftMirror", "room_mirror.glb", {0xCFE8F2, 0xB08D57}},
    {"LoftPlant", "room_plant.glb", {0x4F9A5A, 0xE8E8E8}},
    {"LoftDesk", "room_desk.glb", {0x8C6A4E, 0x2E2E36}},
    {"LoftChair", "room_chair.glb", {0xE85A5A, 0x2E2E36}},
    {"LoftPainting", "room_painting.glb", {0x6BA4E0, 0x2E2E36}},
    {"BoutiqueRug", "room_rug.glb", {0xF2B8C6, 0xFFFFFF}},
    {"BoutiqueMirror", "room_mirror.glb", {0xE0F0F8, 0xE0B84D}},
    {"BoutiqueStool", "room_stool.glb", {0xD96C9A, 0xE0B84D}},
    {"BoutiqueWardrobe", "room_wardrobe.glb", {0xFFFFFF, 0xE0B84D}},
    {"BoutiqueVase", "room_vase.glb", {0x8CC4E8, 0xF27A9C}},
    {"BoutiqueLamp", "room_lamp.glb", {0xF7B8D0, 0xE0B84D}},
    {"BoutiqueSofa", "room_sofa.glb", {0xF2A7C0, 0xE0B84D}},
    {"BoutiquePlant", "room_plant.glb", {0x5FAF6A, 0xF2EDE4}},
    {"BoutiqueWindow", "room_window.glb", {0xCFE8F7, 0xFFFFFF}},
};
constexpr icons::View kRoomView{-30, 18};

std::string RoomHexText(unsigned v) {
  // Room for '#', six digits and the terminator; the mask keeps the number from growing past six
  // digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", v & 0xFFFFFF);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- [files]

Files MakeRooms() {
  // These names are the keys WriteRoomIcons looks up, so renaming one here means renaming it in
  // kRoomIcons.
  Files f;
  f.emplace_back("room_shell.glb", Shell());
  f.emplace_back("room_rug.glb", Rug());
  f.emplace_back("room_sofa.glb", Sofa("Sofa", 0.85f));
  f.emplace_back("room_armchair.glb", Sofa("Armchair", 0.32f));
  f.emplace_back("room_coffee_table.glb", CoffeeTable());
  f.emplace_back("room_lamp.glb", Lamp());
  f.emplace_back("room_plant.glb", Plant());
  f.emplace_back("room_bookshelf.glb", Bookshelf());
  f.emplace_back("room_painting.glb", Painting());
  f.emplace_back("room_bed.glb", Bed());
  f.emplace_back("room_wardrobe.glb", Wardrobe());
  f.emplace_back("room_mirror.glb", Mirror());
  f.emplace_back("room_desk.glb", Desk());
  f.emplace_back("room_chair.glb", Chair());
  f.emplace_back("room_stool.glb", Stool());
  f.emplace_back("room_vase.glb", Vase());
  f.emplace_back("room_window.glb", Window());
  return f;
}

int WriteRoomIcons(const std::string& dir, const Files& rooms, std::string* error) {
  // Opened before any picture is drawn, so an unwritable directory fails early. Binary mode keeps
  // the line ends the same on every platform.
  std::ofstream manifest(dir + "/icons.txt", std::ios::binary);
  if (!manifest) {
    if (error) *error = "cannot write " + dir + "/icons.txt";
    return -1;
  }
  int written = 0;
  for (const RoomIcon& icon : kRoomIcons) {
    // Points into `rooms`, so nothing is copied; were a name listed twice, the last would win.
    const MeshData* mesh = nullptr;
    for (const auto& [file, data] : rooms)
      if (file == icon.mesh) mesh = &data;
    if (!mesh) {
      if (error) *error = std::string("no room mesh ") + icon.mesh + " for the picture of " + icon.label;
      return -1;
    }
    std::vector<icons::Pixel> buffer = icons::NewBuffer();
    // The colour depends on the slot alone, not on the uv; a slot above 1 would take the accent
    // instead of reading past the two colours.
    icons::Rasterise(
        *mesh, kRoomView, [&](size_t slot, Vec2) { return icons::Hex(icon.colors[std::min<size_t>(slot, 1)]); },
        [](size_t) { return false; }, buffer);
    if (!icons::WriteIcon(dir + "/" + icon.label + ".png", buffer, error)) return -1;
    // Written only once the picture exists, for example "AtelierRug room_rug.glb #E88DA6 #F6E1C8".
    // After a failure the manifest holds just the items before it.
    manifest << icon.label << ' ' << icon.mesh << ' ' << RoomHexText(icon.colors[0]) << ' ' << RoomHexText(icon.colors[1]) << '\n';
    ++written;
  }
  // Counts the pictures; the manifest itself is not included.
  return written;
}

}  // namespace contentgen
