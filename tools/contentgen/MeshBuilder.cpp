/*
 * Collects triangles in a soup, with optional skin weights and named morph targets, and turns it
 * into one primitive per material. The per-vertex arrays run parallel to `pos`, and most steps
 * here pad or rebuild them to keep that so. Parts are joined first, then normals and target
 * normals are computed from the joined shape. The split by corner uv and Finalize copy normals by
 * vertex index, so they need them filled in by then.
 */
#include "tools/contentgen/MeshBuilder.h"

#include <cstring>
#include <stdexcept>

namespace contentgen {

// Full weight on a single joint, so the vertex follows that bone without blending.
SkinWeights Rigid(int joint) {
  SkinWeights w;
  w.joint[0] = joint;
  w.weight[0] = 1.0f;
  return w;
}

// The two resizes come before the pushes: if positions were added directly, they fill the gap so
// that the new normal and uv land at the new vertex's index. Skin and target offsets aren't
// extended here.
uint32_t Soup::AddVertex(Vec3 p, Vec3 n, Vec2 t) {
  uv.resize(pos.size());
  nrm.resize(pos.size());
  pos.push_back(p);
  nrm.push_back(n);
  uv.push_back(t);
  return static_cast<uint32_t>(pos.size() - 1);
}

// A new target gets a default offset for every vertex so far, so it can be added at any time. Its
// normal deltas stay empty until ComputeTargetNormals.
Target& Soup::TargetNamed(const std::string& name) {
  for (Target& t : targets)
    if (t.name == name) return t;
  targets.push_back({name, std::vector<Vec3>(pos.size()), {}});
  return targets.back();
}

// Joins `o` behind the existing vertices. Data that only one side has is padded with defaults for
// the other. Normal deltas of the targets aren't merged, so ComputeTargetNormals belongs after the
// last Append.
void Soup::Append(const Soup& o, int slotOffset) {
  const uint32_t base = static_cast<uint32_t>(pos.size());
  const size_t n = o.pos.size();
  pos.insert(pos.end(), o.pos.begin(), o.pos.end());
  nrm.insert(nrm.end(), o.nrm.begin(), o.nrm.end());
  nrm.resize(pos.size());
  uv.resize(base);
  if (o.uv.empty()) uv.resize(pos.size());
  else uv.insert(uv.end(), o.uv.begin(), o.uv.end());
  uv.resize(pos.size());
  // An empty `skin` is what marks a mesh as unskinned, so it stays empty unless one side has
  // weights.
  if (!skin.empty() || !o.skin.empty()) {
    skin.resize(base);
    if (o.skin.empty()) skin.resize(pos.size());
    else skin.insert(skin.end(), o.skin.begin(), o.skin.end());
  }
  for (const Target& t : o.targets) TargetNamed(t.name);
  for (Target& t : targets) {
    // Targets created just above were sized with `pos` already grown. With 10 old and 4 new
    // vertices they hold 14 offsets; cutting to 10 first puts the offsets from `o` at 10 to 13,
    // where its vertices are.
    t.dpos.resize(base);
    const Target* src = nullptr;
    for (const Target& ot : o.targets)
      if (ot.name == t.name) src = &ot;
    if (src) t.dpos.insert(t.dpos.end(), src->dpos.begin(), src->dpos.end());
    t.dpos.resize(base + n);
  }
  for (const Tri& tr : o.tris) tris.push_back({{tr.v[0] + base, tr.v[1] + base, tr.v[2] + base}, tr.slot + slotOffset});
}

void Soup::SetSlot(int slot) {
  for (Tri& t : tris) t.slot = slot;
}

// Reverses the winding only. The stored normals keep their direction until ComputeNormals runs
// again.
void Soup::Flip() {
  for (Tri& t : tris) std::swap(t.v[1], t.v[2]);
}

namespace {

// Groups of vertices at exactly the same position, as a representative per vertex.
std::vector<uint32_t> WeldMap(const std::vector<Vec3>& pos) {
  // The key is the bits of the three floats, so nearly equal positions stay separate. The first
  // vertex at a position represents it: for positions A, B, A the result is 0, 1, 0.
  std::map<std::array<uint32_t, 3>, uint32_t> first;
  std::vector<uint32_t> rep(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    std::array<uint32_t, 3> key;
    std::memcpy(key.data(), &pos[i], sizeof(float) * 3);
    auto it = first.emplace(key, static_cast<uint32_t>(i)).first;
    rep[i] = it->second;
  }
  return rep;
}

std::vector<Vec3> FaceNormals(const std::vector<Vec3>& pos, const std::vector<Soup::Tri>& tris,
                              const std::vector<uint32_t>& rep) {
  std::vector<Vec3> acc(pos.size());
  for (const Soup::Tri& t : tris) {
    Vec3 a = pos[t.v[0]], b = pos[t.v[1]], c = pos[t.v[2]];
    Vec3 n = Cross(b - a, c - a);  // area weighted
    // Summing at the representative gives all vertices at one position the same normal, so shading
    // stays smooth across duplicates such as uv seams.
    for (uint32_t v : t.v) acc[rep[v]] += n;
  }
  std::vector<Vec3> out(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) out[i] = Normalize(acc[rep[i]]);
  return out;
}

}  // namespace

void ComputeNormals(Soup& s) {
  s.nrm = FaceNormals(s.pos, s.tris, WeldMap(s.pos));
}

// Stores how much each target changes the normals. The grouping comes from the rest shape, so
// vertices that coincide there still share a normal when the target moves them. Each target needs
// an offset for every vertex.
void ComputeTargetNormals(Soup& s) {
  std::vector<uint32_t> rep = WeldMap(s.pos);
  // Computed afresh instead of taken from `s.nrm`, so the deltas measure only the change of shape,
  // even where the stored normals were set in another way.
  std::vector<Vec3> base = FaceNormals(s.pos, s.tris, rep);
  for (Target& t : s.targets) {
    std::vector<Vec3> moved(s.pos.size());
    bool any = false;
    for (size_t i = 0; i < s.pos.size(); ++i) {
      moved[i] = s.pos[i] + t.dpos[i];
      any = any || t.dpos[i].x != 0 || t.dpos[i].y != 0 || t.dpos[i].z != 0;
    }
    t.dnrm.assign(s.pos.size(), Vec3{});
    // A target that moves nothing keeps the zero deltas just assigned.
    if (!any) continue;
    std::vector<Vec3> n = FaceNormals(moved, s.tris, rep);
    for (size_t i = 0; i < s.pos.size(); ++i) {
      Vec3 d = n[i] - base[i];
      // Float noise on untouched vertices stays exactly zero.
      if (Length(d) > 1e-5f) t.dnrm[i] = d;
    }
  }
}

// `cornerUV` holds one entry per triangle, in the order of `tris`. A vertex is copied once for
// each different uv its corners use: corners with the same uv share a copy, those across a seam
// don't. Vertices are renumbered and those no triangle uses disappear, so indices kept from before
// no longer apply.
void SplitByCornerUV(Soup& s, const std::vector<std::array<Vec2, 3>>& cornerUV) {
  std::map<std::pair<uint32_t, std::array<uint32_t, 2>>, uint32_t> made;
  Soup out;
  // Copied for the names and their order; the offsets are cleared and refilled vertex by vertex.
  out.targets = s.targets;
  for (Target& t : out.targets) {
    t.dpos.clear();
    t.dnrm.clear();
  }
  const bool skinned = !s.skin.empty();
  // The first target speaks for all, since ComputeTargetNormals fills every target in one go.
  const bool normalDeltas = !s.targets.empty() && !s.targets[0].dnrm.empty();
  for (size_t ti = 0; ti < s.tris.size(); ++ti) {
    uint32_t nv[3];
    for (int c = 0; c < 3; ++c) {
      uint32_t v = s.tris[ti].v[c];
      Vec2 uv = cornerUV[ti][c];
      std::array<uint32_t, 2> key;
      std::memcpy(key.data(), &uv, sizeof(float) * 2);
      auto it = made.find({v, key});
      if (it == made.end()) {
        uint32_t n = static_cast<uint32_t>(out.pos.size());
        out.pos.push_back(s.pos[v]);
        out.nrm.push_back(s.nrm[v]);
        out.uv.push_back(uv);
        if (skinned) out.skin.push_back(s.skin[v]);
        for (size_t k = 0; k < s.targets.size(); ++k) {
          out.targets[k].dpos.push_back(s.targets[k].dpos[v]);
          if (normalDeltas) out.targets[k].dnrm.push_back(s.targets[k].dnrm[v]);
        }
        it = made.emplace(std::make_pair(v, key), n).first;
      }
      nv[c] = it->second;
    }
    out.tris.push_back({{nv[0], nv[1], nv[2]}, s.tris[ti].slot});
  }
  s = std::move(out);
}

int MeshData::vertexCount() const {
  int n = 0;
  for (const Primitive& p : prims) n += static_cast<int>(p.pos.size());
  return n;
}

// Makes one primitive per material, in material order. A vertex used by two slots is written into
// both primitives, so the file can hold more vertices than the soup.
MeshData Finalize(const std::string& name, const Soup& s, const std::vector<Material>& materials) {
  MeshData m;
  m.name = name;
  m.materials = materials;
  m.skinned = !s.skin.empty();
  for (const Target& t : s.targets) m.targetNames.push_back(t.name);
  m.soupToFile.assign(s.pos.size(), -1);
  int fileBase = 0;
  for (size_t slot = 0; slot < materials.size(); ++slot) {
    MeshData::Primitive p;
    p.dpos.resize(s.targets.size());
    p.dnrm.resize(s.targets.size());
    std::vector<int> local(s.pos.size(), -1);
    for (const Soup::Tri& t : s.tris) {
      if (t.slot != static_cast<int>(slot)) continue;
      for (uint32_t v : t.v) {
        if (local[v] < 0) {
          local[v] = static_cast<int>(p.pos.size());
          // Records the first copy only, counted across the whole file: with 100 vertices in slot
          // 0, local vertex 5 of slot 1 becomes 105. Vertices no triangle uses stay at -1.
          if (m.soupToFile[v] < 0) m.soupToFile[v] = fileBase + local[v];
          p.pos.push_back(s.pos[v]);
          p.nrm.push_back(Normalize(s.nrm[v]));
          p.uv.push_back(s.uv.empty() ? Vec2{} : s.uv[v]);
          if (m.skinned) p.skin.push_back(s.skin[v]);
          for (size_t k = 0; k < s.targets.size(); ++k) {
            p.dpos[k].push_back(s.targets[k].dpos[v]);
            p.dnrm[k].push_back(s.targets[k].dnrm.empty() ? Vec3{} : s.targets[k].dnrm[v]);
          }
        }
        p.idx.push_back(static_cast<uint32_t>(local[v]));
      }
    }
    // Skipping an empty slot instead would shift the later primitives away from their material
    // index.
    if (p.idx.empty()) throw std::runtime_error(name + ": material slot " + std::to_string(slot) + " has no triangles");
    fileBase += static_cast<int>(p.pos.size());
    m.prims.push_back(std::move(p));
  }
  // The loop above passes over triangles whose slot has no material; this check turns that into an
  // error so that none goes missing silently.
  for (const Soup::Tri& t : s.tris)
    if (t.slot < 0 || t.slot >= static_cast<int>(materials.size()))
      throw std::runtime_error(name + ": a triangle uses slot " + std::to_string(t.slot) + " without a material");
  return m;
}

}  // namespace contentgen
