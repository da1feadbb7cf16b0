// GPU copies of meshes, textures and render targets, keyed by their owner's instance id and freed
// once the owner is gone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/internal/GlCore.h"

namespace engine::gl {

namespace {

constexpr int kFloatsPerVertex = 11;  // position, normal, uv, hull normal

// Hull normals: the normals of every vertex at one position, averaged, so an outline pushed out
// along them stays closed over hard edges (a cube's split corners move together). Lengthened so
// the hull still stands one unit off every face meeting there (a cube corner moves by (1, 1, 1)),
// at most 4 times over at sharp spikes.
//
// Finding the vertices that share a position needs a hash map; that is done once per topology
// (GroupByPosition) and the averaging over the groups (FillHullNormals) is linear.

// Vertex i's group in `group`; returns the number of groups.
std::uint32_t GroupByPosition(const std::vector<Vector3>& pos, std::vector<std::uint32_t>* group) {
  struct Key {
    std::uint32_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const { return (k.x * 73856093u) ^ (k.y * 19349663u) ^ (k.z * 83492791u); }
  };
  const size_t n = pos.size();
  std::unordered_map<Key, std::uint32_t, Hash> ids;
  ids.reserve(n);
  group->resize(n);
  for (size_t i = 0; i < n; ++i) {
    Key k{};
    std::memcpy(&k.x, &pos[i].x, 4);
    std::memcpy(&k.y, &pos[i].y, 4);
    std::memcpy(&k.z, &pos[i].z, 4);
    (*group)[i] = ids.try_emplace(k, static_cast<std::uint32_t>(ids.size())).first->second;
  }
  return static_cast<std::uint32_t>(ids.size());
}

// A grouping still fits when every vertex sits exactly where the first of its group does (a bake
// moves coincident vertices together).
bool GroupingFits(const std::vector<Vector3>& pos, const std::vector<std::uint32_t>& group, std::uint32_t groups,
                  std::vector<std::uint32_t>* first) {
  if (group.size() != pos.size()) return false;
  constexpr std::uint32_t kUnseen = 0xffffffffu;
  first->assign(static_cast<size_t>(groups), kUnseen);
  for (size_t i = 0; i < pos.size(); ++i) {
    std::uint32_t& f = (*first)[group[i]];
    if (f == kUnseen) f = static_cast<std::uint32_t>(i);
    else if (std::memcmp(&pos[f], &pos[i], sizeof(Vector3)) != 0) return false;
  }
  return true;
}

void FillHullNormals(const std::vector<std::uint32_t>& group, std::uint32_t groups, float* v, size_t n,
                     std::vector<float>* scratch) {
  auto normal = [&](size_t i) {
    const float* in = v + i * kFloatsPerVertex;
    return Vector3(in[3], in[4], in[5]).normalized();
  };
  // Per group: the summed normal, then the smallest cosine between its average and a normal there.
  scratch->assign(static_cast<size_t>(groups) * 4, 0.0f);
  float* h = scratch->data();
  for (size_t i = 0; i < n; ++i) {
    Vector3 d = normal(i);
    float* g = h + group[i] * 4;
    g[0] += d.x, g[1] += d.y, g[2] += d.z;
    g[3] = 1.0f;
  }
  for (size_t i = 0; i < n; ++i) {
    float* g = h + group[i] * 4;
    Vector3 sum(g[0], g[1], g[2]);
    if (sum.magnitude() >= 1e-4f) g[3] = std::min(g[3], Vector3::Dot(sum.normalized(), normal(i)));
  }
  for (size_t i = 0; i < n; ++i) {
    const float* g = h + group[i] * 4;
    Vector3 sum(g[0], g[1], g[2]);
    Vector3 out = normal(i);  // opposite faces cancel: keep its own
    if (sum.magnitude() >= 1e-4f) out = sum.normalized() / std::max(g[3], 0.25f);
    float* o = v + i * kFloatsPerVertex;
    o[8] = out.x, o[9] = out.y, o[10] = out.z;
  }
}

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool linear, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return t;
}

void UnloadMesh(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m.vao = m.vbo = m.ibo = 0;
}

}  // namespace

void Resources::Load() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false, true);
  // A soft round spot: particles without a texture of their own.
  constexpr int n = 64;
  std::vector<std::uint8_t> disc(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
      std::uint8_t* p = &disc[static_cast<size_t>(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  disc_ = MakeTexture(n, n, disc.data(), true, false);
}

void Resources::Unload() {
  for (auto& [id, m] : meshes_) UnloadMesh(m);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) t.Unload();
  meshes_.clear();
  textures_.clear();
  targets_.clear();
  if (white_) glDeleteTextures(1, &white_);
  if (disc_) glDeleteTextures(1, &disc_);
  white_ = disc_ = 0;
}

const GpuMesh* Resources::MeshFor(Mesh* mesh) {
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangleIndexCount() == 0) return nullptr;
  GpuMesh& g = meshes_[mesh->GetInstanceID()];
  if (g.vao && g.owner.get() == mesh && g.version == mesh->version()) return &g;
  g.owner.Reset(mesh);
  g.version = mesh->version();

  // Interleave into the scratch arrays (kept: a skinned mesh comes back every frame).
  const size_t n = static_cast<size_t>(mesh->vertexCount());
  const auto& pos = mesh->vertices();
  const auto& nor = mesh->normals();
  const auto& uv = mesh->uv();
  const bool hasNormals = nor.size() == n, hasUV = uv.size() == n;
  vertexScratch_.resize(n * kFloatsPerVertex);
  float* v = vertexScratch_.data();
  for (size_t i = 0; i < n; ++i, v += kFloatsPerVertex) {
    v[0] = pos[i].x;
    v[1] = pos[i].y;
    v[2] = pos[i].z;
    if (hasNormals) v[3] = nor[i].x, v[4] = nor[i].y, v[5] = nor[i].z;
    else v[3] = v[4] = v[5] = 0;
    if (hasUV) v[6] = uv[i].x, v[7] = uv[i].y;
    else v[6] = v[7] = 0;
  }
  indexScratch_.clear();
  g.subMeshes.clear();
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<int>& tris = mesh->GetTriangles(s);
    g.subMeshes.push_back({static_cast<int>(indexScratch_.size()), static_cast<int>(tris.size())});
    for (int i : tris) indexScratch_.push_back(static_cast<std::uint32_t>(std::clamp(i, 0, static_cast<int>(n) - 1)));
  }
  g.vertexCount = static_cast<int>(n);

  // A new version with the same triangles, positions, normals and uv as the last upload (a bake
  // of a pose that did not move): the GPU copy is up to date.
  const bool sameIndices = g.vao && g.lastIndices == indexScratch_;
  if (sameIndices && g.lastVertices.size() == vertexScratch_.size()) {
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = std::memcmp(&g.lastVertices[i * kFloatsPerVertex], &vertexScratch_[i * kFloatsPerVertex], 8 * sizeof(float)) == 0;
    if (same) return &g;
  }
  if (!sameIndices || !GroupingFits(pos, g.hullGroup, g.hullGroups, &groupScratch_))
    g.hullGroups = GroupByPosition(pos, &g.hullGroup);
  FillHullNormals(g.hullGroup, g.hullGroups, vertexScratch_.data(), n, &hullScratch_);
  // Only a mesh that changes after its first upload keeps a copy to compare with.
  if (++g.uploads > 1) {
    g.lastVertices = vertexScratch_;
    g.lastIndices = indexScratch_;
  }

  auto vboBytes = static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float));
  auto iboBytes = static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t));
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
  } else {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  // Same sizes (a skinned mesh rebaked): update in place; else new storage in the same buffers.
  if (vboBytes == g.vboBytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, vboBytes, vertexScratch_.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, vboBytes, vertexScratch_.data(), GL_DYNAMIC_DRAW);
    g.vboBytes = vboBytes;
  }
  if (sameIndices) {
    // The triangles are already there.
  } else if (iboBytes == g.iboBytes) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, iboBytes, indexScratch_.data());
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, iboBytes, indexScratch_.data(), GL_DYNAMIC_DRAW);
    g.iboBytes = iboBytes;
  }
  glBindVertexArray(0);
  return &g;
}

GLuint Resources::TextureFor(const Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
  GpuTexture& g = textures_[texture->GetInstanceID()];
  if (g.id && g.owner.get() == texture && g.version == texture->version()) return g.id;
  g.owner.Reset(const_cast<Texture*>(texture));
  g.version = texture->version();
  const bool linear = texture->filterMode() != FilterMode::Point;
  const bool repeat = texture->wrapMode() == TextureWrapMode::Repeat;
  if (g.id && g.width == texture->width() && g.height == texture->height()) {
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return g.id;
  }
  if (g.id) glDeleteTextures(1, &g.id);
  g.width = texture->width();
  g.height = texture->height();
  // Texture rows go bottom first, as GL expects them: uv (0, 0) is the bottom-left pixel.
  g.id = MakeTexture(g.width, g.height, texture->pixels().data(), linear, repeat);
  return g.id;
}

void GpuTarget::Unload() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
  width = height = depthBits = 0;
}

bool MakeFramebuffer(GpuTarget& t, int width, int height, int depthBits) {
  t.Unload();
  t.width = std::max(1, width);
  t.height = std::max(1, height);
  t.depthBits = depthBits;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depthBits > 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits <= 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                              GL_RENDERBUFFER, t.depth);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A new target starts transparent black.
  glViewport(0, 0, t.width, t.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));
  if (!ok) Log::Error("gl: a " + std::to_string(t.width) + "x" + std::to_string(t.height) + " framebuffer is incomplete");
  return ok;
}

GpuTarget& Resources::TargetFor(RenderTexture* target) {
  GpuTarget& g = targets_[target->GetInstanceID()];
  if (!g.fbo || g.owner.get() != target || g.width != target->width() || g.height != target->height() ||
      g.depthBits != target->depth()) {
    g.owner.Reset(target);
    MakeFramebuffer(g, target->width(), target->height(), target->depth());
  }
  g.version = target->version();
  return g;
}

GpuTarget* Resources::FindTarget(const RenderTexture* target) {
  auto it = targets_.find(target->GetInstanceID());
  return it == targets_.end() || !it->second.fbo ? nullptr : &it->second;
}

void Resources::ReleaseTarget(const RenderTexture* target) {
  auto it = targets_.find(target->GetInstanceID());
  if (it == targets_.end()) return;
  it->second.Unload();
  targets_.erase(it);
}

void Resources::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner) {
      ++it;
      continue;
    }
    UnloadMesh(it->second);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner) {
      ++it;
      continue;
    }
    it->second.Unload();
    it = targets_.erase(it);
  }
}

int Resources::count() const { return static_cast<int>(meshes_.size() + textures_.size() + targets_.size()); }

}  // namespace engine::gl
