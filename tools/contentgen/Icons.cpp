// The shop's item pictures, rendered from each item's own accessory mesh in the item's colours by
// a small software rasteriser: orthographic view turned per kind of item, a z-buffer, two-tone
// lighting with a highlight, three times supersampled, a soft dark outline, on a transparent
// background (256² RGBA). Each item of the table becomes sprites/items/<label>.png; the table is
// also written as sprites/items/icons.txt ("label mesh #slot0 #slot1" per line) so the content
// tests can check that the pictures and the preview's materials show the same colours.
//
// Sections: [table] [raster] [files]
#include <png.h>  // libpng: the writer

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "tools/contentgen/Generators.h"

namespace contentgen {

namespace {

// ---------------------------------------------------------------- [table]

struct Rgb {
  float r, g, b;
};

// Hex colour to 0..1 (the material assets of content/materials/accessories use the same values).
constexpr Rgb Hex(unsigned v) {
  return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>(v & 0xFF) / 255.0f};
}

// How a kind of item is looked at: turned about y, then tilted about x (degrees), from the front;
// oneSide keeps only the part on the character's right (one of a pair), front only the middle of
// the front (the pendant of a loop and the chain beside it).
struct View {
  float yaw, pitch;
  bool oneSide = false;
  bool front = false;
};
const std::map<std::string, View> kViews = {
    {"hat.glb", {-20, 22}},          {"beret.glb", {-15, 18}},  {"shoes.glb", {-65, 18}},
    {"bag.glb", {-35, 8}},           {"earrings.glb", {-30, 0, true}}, {"necklace.glb", {0, 10, false, true}},
};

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
};

// ---------------------------------------------------------------- [raster]

constexpr int kSize = 256;
constexpr int kSuper = 3;
constexpr int kWide = kSize * kSuper;

struct Pixel {
  float r = 0, g = 0, b = 0, depth = 1e9f;
  bool covered = false;
};

// Turns a model-space point into the view: x to the viewer's right (the file's -x: the engine
// mirrors x), y up, z away from the viewer.
Vec3 ToView(Vec3 p, Vec3 centre, View view) {
  Vec3 q = RotateAbout(p, centre, {0, 1, 0}, Radians(view.yaw)) - centre;
  q = RotateAbout(q, {0, 0, 0}, {1, 0, 0}, Radians(view.pitch));
  return {-q.x, q.y, q.z};
}

Rgb Shade(Rgb base, Vec3 n, bool shiny) {
  if (n.z > 0) n = -n;  // both sides face the viewer
  const Vec3 light = Normalize({-0.45f, 0.7f, -0.55f});
  const float lambert = std::max(0.0f, Dot(n, light));
  // Two tones with a soft step, like the game's toon shading, and a little fill from below.
  float tone = 0.62f + 0.38f * Smoothstep(0.18f, 0.42f, lambert) + 0.06f * std::max(0.0f, -n.y);
  const Vec3 half = Normalize(light + Vec3{0, 0, -1});
  const float glossy = std::pow(std::max(0.0f, Dot(n, half)), shiny ? 40.0f : 18.0f) * (shiny ? 0.55f : 0.12f);
  const float rim = std::pow(1.0f - std::fabs(n.z), 3.0f) * 0.12f;
  return {std::min(1.0f, base.r * tone + glossy + rim), std::min(1.0f, base.g * tone + glossy + rim),
          std::min(1.0f, base.b * tone + glossy + rim)};
}

void Rasterise(const MeshData& mesh, const Icon& icon, View view, std::vector<Pixel>& buffer) {
  const auto kept = [&](Vec3 p) { return (!view.oneSide || p.x > 0) && (!view.front || (p.z < -0.01f && std::fabs(p.x) < 0.055f)); };
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& prim : mesh.prims)
    for (Vec3 p : prim.pos) {
      if (!kept(p)) continue;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  const Vec3 centre = (lo + hi) * 0.5f;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& prim : mesh.prims)
    for (Vec3 p : prim.pos) {
      if (!kept(p)) continue;
      Vec3 v = ToView(p, centre, view);
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
  const float scale = 0.84f * kWide / std::max(maxX - minX, maxY - minY);
  const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
  auto toScreen = [&](Vec3 v) { return Vec3{(v.x - cx) * scale + kWide * 0.5f, kWide * 0.5f - (v.y - cy) * scale, v.z}; };

  for (size_t slot = 0; slot < mesh.prims.size(); ++slot) {
    const auto& prim = mesh.prims[slot];
    const Rgb base = Hex(icon.colors[std::min<size_t>(slot, 1)]);
    const bool shiny = icon.shiny[std::min<size_t>(slot, 1)];
    std::vector<Vec3> screen(prim.pos.size()), normals(prim.pos.size());
    for (size_t i = 0; i < prim.pos.size(); ++i) {
      screen[i] = toScreen(ToView(prim.pos[i], centre, view));
      normals[i] = ToView(prim.nrm[i] + centre, centre, view);
    }
    for (size_t t = 0; t + 2 < prim.idx.size(); t += 3) {
      const uint32_t ia = prim.idx[t], ib = prim.idx[t + 1], ic = prim.idx[t + 2];
      if (!kept(prim.pos[ia])) continue;
      const Vec3 a = screen[ia], b = screen[ib], c = screen[ic];
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-9f) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      const int x1 = std::min(kWide - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      const int y1 = std::min(kWide - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const float depth = w0 * a.z + w1 * b.z + w2 * c.z;
          Pixel& out = buffer[static_cast<size_t>(y) * kWide + x];
          if (depth >= out.depth) continue;
          const Vec3 n = Normalize(normals[ia] * w0 + normals[ib] * w1 + normals[ic] * w2);
          const Rgb lit = Shade(base, n, shiny);
          out = {lit.r, lit.g, lit.b, depth, true};
        }
    }
  }
}

// The meta rooms' item pictures: each item's furniture mesh in the item's two colours (the room's
// material assets of content/materials/meta carry the same values), seen from the front-left.
const Icon kRoomIcons[] = {
    {"AtelierRug", "room_rug.glb", {0xE88DA6, 0xF6E1C8}, {false, false}},
    {"AtelierSofa", "room_sofa.glb", {0x7FA7D9, 0xF2C74D}, {false, false}},
    {"AtelierLamp", "room_lamp.glb", {0xFAE3A0, 0x59463A}, {false, false}},
    {"AtelierCoffeeTable", "room_coffee_table.glb", {0xD9B38C, 0x59463A}, {false, false}},
    {"AtelierPlant", "room_plant.glb", {0x5FAF6A, 0xC8704D}, {false, false}},
    {"AtelierPainting", "room_painting.glb", {0xF29E6B, 0xE0C070}, {false, false}},
    {"AtelierBookshelf", "room_bookshelf.glb", {0xA87A52, 0x7B5EA7}, {false, false}},
    {"AtelierArmchair", "room_armchair.glb", {0xE87373, 0x59463A}, {false, false}},
    {"LoftRug", "room_rug.glb", {0xB8B8C8, 0x6E6E86}, {false, false}},
    {"LoftBed", "room_bed.glb", {0x6E7FB8, 0xF5F0E6}, {false, false}},
    {"LoftLamp", "room_lamp.glb", {0xF7F1D0, 0x2E2E36}, {false, false}},
    {"LoftWardrobe", "room_wardrobe.glb", {0xF2EDE4, 0xB08D57}, {false, false}},
    {"LoftMirror", "room_mirror.glb", {0xCFE8F2, 0xB08D57}, {false, false}},
    {"LoftPlant", "room_plant.glb", {0x4F9A5A, 0xE8E8E8}, {false, false}},
    {"LoftDesk", "room_desk.glb", {0x8C6A4E, 0x2E2E36}, {false, false}},
    {"LoftChair", "room_chair.glb", {0xE85A5A, 0x2E2E36}, {false, false}},
    {"LoftPainting", "room_painting.glb", {0x6BA4E0, 0x2E2E36}, {false, false}},
    {"BoutiqueRug", "room_rug.glb", {0xF2B8C6, 0xFFFFFF}, {false, false}},
    {"BoutiqueMirror", "room_mirror.glb", {0xE0F0F8, 0xE0B84D}, {false, false}},
    {"BoutiqueStool", "room_stool.glb", {0xD96C9A, 0xE0B84D}, {false, false}},
    {"BoutiqueWardrobe", "room_wardrobe.glb", {0xFFFFFF, 0xE0B84D}, {false, false}},
    {"BoutiqueVase", "room_vase.glb", {0x8CC4E8, 0xF27A9C}, {false, false}},
    {"BoutiqueLamp", "room_lamp.glb", {0xF7B8D0, 0xE0B84D}, {false, false}},
    {"BoutiqueSofa", "room_sofa.glb", {0xF2A7C0, 0xE0B84D}, {false, false}},
    {"BoutiquePlant", "room_plant.glb", {0x5FAF6A, 0xF2EDE4}, {false, false}},
    {"BoutiqueWindow", "room_window.glb", {0xCFE8F7, 0xFFFFFF}, {false, false}},
};
const View kRoomView{-30, 18};

// ---------------------------------------------------------------- [files]

bool WriteIcon(const std::string& path, const std::vector<Pixel>& buffer, std::string* error) {
  // Down to the final size (premultiplied average), then a soft dark outline around the shape.
  std::vector<std::array<float, 4>> small(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::array<float, 4> sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          const Pixel& p = buffer[static_cast<size_t>(y * kSuper + sy) * kWide + x * kSuper + sx];
          if (!p.covered) continue;
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += 1;
        }
      const float n = kSuper * kSuper;
      small[static_cast<size_t>(y) * kSize + x] = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
    }
  const Rgb outline{0.16f, 0.13f, 0.18f};
  const int radius = 3;
  std::vector<png_byte> pixels(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float edge = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= kSize || qy >= kSize) continue;
          const float reach = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
          edge = std::max(edge, small[static_cast<size_t>(qy) * kSize + qx][3] * reach);
        }
      const auto& c = small[static_cast<size_t>(y) * kSize + x];
      const float a = c[3], back = edge * 0.85f * (1 - a);
      const float alpha = a + back;
      png_byte* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
      const auto channel = [&](float premultiplied, float line) {
        return static_cast<png_byte>(std::lround(Clamp01(alpha > 0 ? (premultiplied + line * back) / alpha : 0) * 255));
      };
      p[0] = channel(c[0], outline.r);
      p[1] = channel(c[1], outline.g);
      p[2] = channel(c[2], outline.b);
      p[3] = static_cast<png_byte>(std::lround(Clamp01(alpha) * 255));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSize;
  image.height = kSize;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), kSize * 4, nullptr)) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

std::string HexText(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", v & 0xFFFFFF);
  return text;
}

}  // namespace

int WriteItemIcons(const std::string& dir, const Files& accessories, std::string* error) {
  std::ofstream manifest(dir + "/icons.txt", std::ios::binary);
  if (!manifest) {
    if (error) *error = "cannot write " + dir + "/icons.txt";
    return -1;
  }
  int written = 0;
  for (const Icon& icon : kIcons) {
    const MeshData* mesh = nullptr;
    for (const auto& [file, data] : accessories)
      if (file == icon.mesh) mesh = &data;
    if (!mesh) {
      if (error) *error = std::string("no accessory mesh ") + icon.mesh + " for the icon of " + icon.label;
      return -1;
    }
    std::vector<Pixel> buffer(static_cast<size_t>(kWide) * kWide);
    Rasterise(*mesh, icon, kViews.at(icon.mesh), buffer);
    if (!WriteIcon(dir + "/" + icon.label + ".png", buffer, error)) return -1;
    manifest << icon.label << ' ' << icon.mesh << ' ' << HexText(icon.colors[0]) << ' ' << HexText(icon.colors[1]) << '\n';
    ++written;
  }
  return written;
}

int WriteRoomIcons(const std::string& dir, const Files& rooms, std::string* error) {
  std::ofstream manifest(dir + "/icons.txt", std::ios::binary);
  if (!manifest) {
    if (error) *error = "cannot write " + dir + "/icons.txt";
    return -1;
  }
  int written = 0;
  for (const Icon& icon : kRoomIcons) {
    const MeshData* mesh = nullptr;
    for (const auto& [file, data] : rooms)
      if (file == icon.mesh) mesh = &data;
    if (!mesh) {
      if (error) *error = std::string("no room mesh ") + icon.mesh + " for the picture of " + icon.label;
      return -1;
    }
    std::vector<Pixel> buffer(static_cast<size_t>(kWide) * kWide);
    Rasterise(*mesh, icon, kRoomView, buffer);
    if (!WriteIcon(dir + "/" + icon.label + ".png", buffer, error)) return -1;
    manifest << icon.label << ' ' << icon.mesh << ' ' << HexText(icon.colors[0]) << ' ' << HexText(icon.colors[1]) << '\n';
    ++written;
  }
  return written;
}

}  // namespace contentgen
