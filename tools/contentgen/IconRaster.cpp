// The item pictures' rasteriser (IconRaster.h).
#include "tools/contentgen/IconRaster.h"

#include "tools/contentgen/Raster.h"  // Required for: WritePngFile

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen::icons {

namespace {


// Turns a model-space point into the view: x to the viewer's right (the file's -x: the engine
// mirrors x), y up, z away from the viewer.
Vec3 ToView(Vec3 p, Vec3 centre, View view) {
  // Both turns go around `centre`, and the result is relative to it, so the middle of the item
  // lands at the origin. Yaw comes first and pitch second: the tilt is then about the viewer's own
  // horizontal axis, whatever the yaw.
  Vec3 q = RotateAbout(p, centre, {0, 1, 0}, Radians(view.yaw)) - centre;
  q = RotateAbout(q, {0, 0, 0}, {1, 0, 0}, Radians(view.pitch));
  return {-q.x, q.y, q.z};
}

// The viewer looks along +z, so a normal facing the viewer has a negative z. Highlight and rim are
// added after the tone is multiplied in, so they brighten towards white instead of the base
// colour, and each channel is capped at 1.
Rgb Shade(Rgb base, Vec3 n, bool shiny) {
  if (n.z > 0) n = -n;  // both sides face the viewer
  const Vec3 light = Normalize({-0.45f, 0.7f, -0.55f});
  // With `lambert` at 0.18 or below the tone is 0.62, at 0.42 or above it is 1.0, and halfway, at
  // 0.30, it is 0.81. Faces turned downwards gain up to 0.06 on top.
  const float lambert = std::max(0.0f, Dot(n, light));
  // Two tones with a soft step, like the game's toon shading, and a little fill from below.
  float tone = 0.62f + 0.38f * Smoothstep(0.18f, 0.42f, lambert) + 0.06f * std::max(0.0f, -n.y);
  // Halfway between the light and the direction to the viewer: the closer the normal is to it, the
  // stronger the highlight. A shiny slot gets a higher exponent and factor, so its spot is smaller
  // and brighter.
  const Vec3 half = Normalize(light + Vec3{0, 0, -1});
  const float glossy = std::pow(std::max(0.0f, Dot(n, half)), shiny ? 40.0f : 18.0f) * (shiny ? 0.55f : 0.12f);
  // Zero where the surface faces the viewer, rising to 0.12 where it is seen edge-on.
  const float rim = std::pow(1.0f - std::fabs(n.z), 3.0f) * 0.12f;
  return {std::min(1.0f, base.r * tone + glossy + rim), std::min(1.0f, base.g * tone + glossy + rim),
          std::min(1.0f, base.b * tone + glossy + rim)};
}

}  // namespace

// 768 x 768 samples, row by row from the top. Each starts uncovered at depth 1e9, so the first
// surface drawn over it wins the depth test.
std::vector<Pixel> NewBuffer() { return std::vector<Pixel>(static_cast<size_t>(kWide) * kWide); }

// Goes over the points twice before drawing: once for the centre to turn about, once for the
// turned extents that set scale and position. Both passes skip the points the view leaves out, so
// a single earring fills the picture as a whole hat does. `buffer` must have the size that
// NewBuffer gives.
void Rasterise(const MeshData& mesh, View view, const SurfaceColor& color, const SurfaceShiny& shiny,
               std::vector<Pixel>& buffer) {
  // Tests model-space positions, before any turning, so the choice of parts doesn't depend on yaw
  // or pitch.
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
  // The longer side of the turned shape takes 84% of the width, about 645 of 768 samples. That
  // leaves about 61 at each end, or 20 final pixels, which is room for the outline.
  const float scale = 0.84f * kWide / std::max(maxX - minX, maxY - minY);
  const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
  // Rows count downwards while y points up, hence the subtraction for y. z stays unscaled, as it
  // is only compared with other depths.
  auto toScreen = [&](Vec3 v) { return Vec3{(v.x - cx) * scale + kWide * 0.5f, kWide * 0.5f - (v.y - cy) * scale, v.z}; };

  for (size_t slot = 0; slot < mesh.prims.size(); ++slot) {
    const auto& prim = mesh.prims[slot];
    const bool glossy = shiny(slot);
    std::vector<Vec3> screen(prim.pos.size()), normals(prim.pos.size());
    for (size_t i = 0; i < prim.pos.size(); ++i) {
      screen[i] = toScreen(ToView(prim.pos[i], centre, view));
      // ToView subtracts `centre`, so adding it first cancels the shift and leaves only the
      // rotation and the x mirroring, which a direction needs.
      normals[i] = ToView(prim.nrm[i] + centre, centre, view);
    }
    for (size_t t = 0; t + 2 < prim.idx.size(); t += 3) {
      const uint32_t ia = prim.idx[t], ib = prim.idx[t + 1], ic = prim.idx[t + 2];
      // The first corner decides for the whole triangle, so a kept one may reach a little past the
      // measured extents. The clamps below keep it inside the buffer.
      if (!kept(prim.pos[ia])) continue;
      const Vec3 a = screen[ia], b = screen[ib], c = screen[ic];
      // Twice the signed area on screen. Triangles seen edge-on are skipped because the weights
      // are divided by this value.
      const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-9f) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      const int x1 = std::min(kWide - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      const int y1 = std::min(kWide - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          // Each weight belongs to the corner opposite its edge. Dividing by the signed area makes
          // all three non-negative inside the triangle for either winding, so back faces are drawn
          // too.
          const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          // The view is orthographic, so depth, normal and uv can be blended linearly on screen
          // without a perspective correction.
          const float depth = w0 * a.z + w1 * b.z + w2 * c.z;
          Pixel& out = buffer[static_cast<size_t>(y) * kWide + x];
          // Smaller is nearer. On equal depth the earlier triangle stays, which also settles
          // samples lying exactly on a shared edge.
          if (depth >= out.depth) continue;
          const Vec3 n = Normalize(normals[ia] * w0 + normals[ib] * w1 + normals[ic] * w2);
          Vec2 uv;
          if (!prim.uv.empty())
            uv = {prim.uv[ia].x * w0 + prim.uv[ib].x * w1 + prim.uv[ic].x * w2,
                  prim.uv[ia].y * w0 + prim.uv[ib].y * w1 + prim.uv[ic].y * w2};
          const Rgb lit = Shade(color(slot, uv), n, glossy);
          out = {lit.r, lit.g, lit.b, depth, true};
        }
    }
  }
}


bool WriteIcon(const std::string& path, const std::vector<Pixel>& buffer, std::string* error) {
  // Down to the final size (premultiplied average), then a soft dark outline around the shape.
  std::vector<std::array<float, 4>> small(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::array<float, 4> sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          const Pixel& p = buffer[static_cast<size_t>(y * kSuper + sy) * kWide + x * kSuper + sx];
          // Samples without surface add nothing but still count in the division by 9. With 3 of 9
          // covered by a red of 0.9, the pixel stores red 0.3 and alpha 0.33, so the background's
          // colour can't bleed into the edge.
          if (!p.covered) continue;
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += 1;
        }
      const float n = kSuper * kSuper;
      small[static_cast<size_t>(y) * kSize + x] = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
    }
  const Rgb outline{0.16f, 0.13f, 0.18f};
  const int radius = 3;
  std::vector<unsigned char> pixels(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float edge = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= kSize || qy >= kSize) continue;
          // Full strength up to a distance of 2.5 pixels, half at 3 and none from 3.5 on, which
          // rounds the outline and softens its outer border.
          const float reach = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
          edge = std::max(edge, small[static_cast<size_t>(qy) * kSize + qx][3] * reach);
        }
      const auto& c = small[static_cast<size_t>(y) * kSize + x];
      // The outline lies behind the shape: it only fills what the shape leaves open, so a fully
      // covered pixel gets none, and an empty one beside the shape gets up to 0.85.
      const float a = c[3], back = edge * 0.85f * (1 - a);
      const float alpha = a + back;
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
      const auto channel = [&](float premultiplied, float line) {
        return static_cast<unsigned char>(std::lround(Clamp01(alpha > 0 ? (premultiplied + line * back) / alpha : 0) * 255));
      };
      p[0] = channel(c[0], outline.r);
      p[1] = channel(c[1], outline.g);
      p[2] = channel(c[2], outline.b);
      p[3] = static_cast<unsigned char>(std::lround(Clamp01(alpha) * 255));
    }
  return WritePngFile(path, kSize, kSize, 4, pixels, error);
}

}  // namespace contentgen::icons
