// The shop's item pictures, rendered from each item's own accessory mesh in the item's colours by
// the pictures' rasteriser (IconRaster.h), with a view turned per kind of item. Each item of the
// table becomes sprites/items/<label>.png; the table is also written as sprites/items/icons.txt
// ("label mesh #slot0 #slot1" per line) so the content tests can check that the pictures and the
// preview's materials show the same colours.
//
// Sections: [table] [files]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/IconRaster.h"

namespace contentgen {

namespace {

using icons::Hex;
using icons::View;

// ---------------------------------------------------------------- [table]

const std::map<std::string, View> kViews = {
    {"hat.glb", {-20, 22}},          {"beret.glb", {-15, 18}},  {"shoes.glb", {-65, 18}},
    {"bag.glb", {-35, 8}},           {"earrings.glb", {-30, 0, true}}, {"necklace.glb", {0, 10, false, true}},
};

// One picture. `label` is both the PNG's name and the first word of its manifest line, so it must
// be unique and free of spaces. `mesh` must match a key of `kViews` and a file name among the
// accessories exactly.
struct Icon {
  const char* label;
  const char* mesh;
  unsigned colors[2];  // slot 0, slot 1
  bool shiny[2];
};

// The colours, by name, as the accessory materials carry them.
constexpr unsigned kCream = 0xEBD9A6, kNavy = 0x33334D, kRose = 0xF29EB3, kWhite = 0xFAFAFA, kSky = 0x8CBFF2,
                   kBlack = 0x26262E, kRed = 0xCC2633, kLemon = 0xFAD94D, kCoral = 0xF27359, kPlum = 0x8C4D8C,
                   kGold = 0xF2C74D, kMint = 0x8CD9B3, kSole = 0x2E2626, kNude = 0xE6B899, kTan = 0xB3804D,
                   kBrown = 0x8C4D2E, kDarkBrown = 0x592E1A, kDarkRed = 0x801A26, kSilver = 0xD9DEE6,
                   kPinkGem = 0xF27FB8, kRuby = 0xD91A33, kEmerald = 0x1AB366, kPearl = 0xF5F0E6,
                   kAmethyst = 0x9959CC, kBlueGem = 0x4DBFD9;

// The manifest follows this order. HatNoir, for example, becomes HatNoir.png and the line "HatNoir
// hat.glb #26262E #CC2633". An entry with a new mesh also needs a view in `kViews`.
const Icon kIcons[] = {
    {"HatStraw", "hat.glb", {kCream, kNavy}, {false, false}},
    {"HatRose", "hat.glb", {kRose, kWhite}, {false, false}},
    {"HatSky", "hat.glb", {kSky, kWhite}, {false, false}},
    {"HatNoir", "hat.glb", {kBlack, kRed}, {false, false}},
    {"HatSun", "hat.glb", {kLemon, kCoral}, {false, false}},
    {"BeretRed", "beret.glb", {kRed, kBlack}, {false, false}},
    {"BeretPlum", "beret.glb", {kPlum, kGold}, {false, true}},
    {"BeretMint", "beret.glb", {kMint, kWhite}, {false, false}},
    {"ShoesRed", "shoes.glb", {kRed, kSole}, {true, false}},
    {"ShoesBlack", "shoes.glb", {kBlack, kRed}, {true, false}},
    {"ShoesNude", "shoes.glb", {kNude, kTan}, {true, false}},
    {"ShoesGold", "shoes.glb", {kGold, kSole}, {true, false}},
    {"ShoesSky", "shoes.glb", {kSky, kWhite}, {true, false}},
    {"ShoesMint", "shoes.glb", {kMint, kWhite}, {true, false}},
    {"ShoesPlum", "shoes.glb", {kPlum, kSole}, {true, false}},
    {"BagBrown", "bag.glb", {kBrown, kDarkBrown}, {false, false}},
    {"BagRed", "bag.glb", {kRed, kDarkRed}, {false, false}},
    {"BagBlack", "bag.glb", {kBlack, kGold}, {false, true}},
    {"BagRose", "bag.glb", {kRose, kWhite}, {false, false}},
    {"BagSky", "bag.glb", {kSky, kNavy}, {false, false}},
    {"BagCream", "bag.glb", {kCream, kTan}, {false, false}},
    {"BagGold", "bag.glb", {kGold, kSole}, {true, false}},
    {"EarringsGold", "earrings.glb", {kGold, kBlueGem}, {true, true}},
    {"EarringsSilver", "earrings.glb", {kSilver, kPinkGem}, {true, true}},
    {"EarringsRuby", "earrings.glb", {kGold, kRuby}, {true, true}},
    {"EarringsEmerald", "earrings.glb", {kSilver, kEmerald}, {true, true}},
    {"NecklaceGold", "necklace.glb", {kGold, kBlueGem}, {true, true}},
    {"NecklacePearl", "necklace.glb", {kSilver, kPearl}, {true, true}},
    {"NecklaceRuby", "necklace.glb", {kGold, kRuby}, {true, true}},
    {"NecklaceAmethyst", "necklace.glb", {kSilver, kAmethyst}, {true, true}},
    // The success screen's progressive unlock objects.
    {"HatRoyal", "hat.glb", {kPlum, kGold}, {false, true}},
    {"BeretGold", "beret.glb", {kGold, kBlack}, {true, false}},
    {"BagEmerald", "bag.glb", {kEmerald, kGold}, {false, true}},
    {"ShoesSilver", "shoes.glb", {kSilver, kSole}, {true, false}},
};

// ---------------------------------------------------------------- [files]

std::string HexText(unsigned v) {
  // Exactly enough for the hash sign, six digits and the terminating zero.
  char text[8];
  // The mask keeps the number to six digits so that it fits, and the padding keeps leading zeros:
  // 0x00FF gives "#0000FF".
  std::snprintf(text, sizeof text, "#%06X", v & 0xFFFFFF);
  return text;
}

}  // namespace

// Returns the number of pictures written, or -1 at the first failure. Pictures finished before a
// failure stay on disk, so a -1 can leave a partial set behind.
int WriteItemIcons(const std::string& dir, const Files& accessories, std::string* error) {
  // Opened before any rendering, so a missing or unwritable folder fails at once; the stream
  // doesn't create folders. Binary mode keeps the line ends as a plain newline on Windows too, so
  // the file has the same bytes on each platform.
  std::ofstream manifest(dir + "/icons.txt", std::ios::binary);
  if (!manifest) {
    if (error) *error = "cannot write " + dir + "/icons.txt";
    return -1;
  }
  int written = 0;
  for (const Icon& icon : kIcons) {
    const MeshData* mesh = nullptr;
    // Binding by reference matters: `mesh` points into `accessories` and is used after this loop.
    // If a name occurs twice, the last one counts.
    for (const auto& [file, data] : accessories)
      if (file == icon.mesh) mesh = &data;
    if (!mesh) {
      if (error) *error = std::string("no accessory mesh ") + icon.mesh + " for the icon of " + icon.label;
      return -1;
    }
    // A new buffer for each picture; the depths left by the previous item would otherwise hide
    // parts of this one.
    std::vector<icons::Pixel> buffer = icons::NewBuffer();
    // The uv is ignored because an item has one flat colour per slot. Slots above 1 fall back to
    // the second colour and shininess, which keeps the index inside the two-element arrays. `at`
    // throws for a mesh without a view, where a default view would go unnoticed.
    icons::Rasterise(
        *mesh, kViews.at(icon.mesh), [&](size_t slot, Vec2) { return Hex(icon.colors[std::min<size_t>(slot, 1)]); },
        [&](size_t slot) { return icon.shiny[std::min<size_t>(slot, 1)]; }, buffer);
    if (!icons::WriteIcon(dir + "/" + icon.label + ".png", buffer, error)) return -1;
    // Written only after the PNG succeeded, so the manifest never names a picture that failed. The
    // colours come from the same fields the rasteriser used, which is what makes the comparison in
    // the tests meaningful.
    manifest << icon.label << ' ' << icon.mesh << ' ' << HexText(icon.colors[0]) << ' ' << HexText(icon.colors[1]) << '\n';
    ++written;
  }
  return written;
}

}  // namespace contentgen
