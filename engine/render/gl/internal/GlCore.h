#pragma once
// Internals of the GL backend: shader programs, the GPU copies of meshes, textures and targets,
// the sprite batch that draws the UI and the particles, and the glyph atlas of the text.
//
// Sections: [programs] [resources] [sprite batch] [glyph atlas]
#include <epoxy/gl.h>  // GL types and entry points

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {
class Mesh;
class Texture;
class RenderTexture;
class Font;
struct GlyphKey;
}  // namespace engine

namespace engine::gl {

// Row-major engine matrices go to GL transposed by the upload call.
void SetMatrix(GLint location, const Matrix4x4& m);
void SetColor(GLint location, Color c);

// ---------------------------------------------------------------- [programs]

struct MeshProgram {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, texST = -1, inflate = -1;
  GLint color = -1, hColor = -1, sColor = -1, specColor = -1, tex = -1, mode = -1, cutoff = -1;
  GLint lightDir = -1, cameraPos = -1, ramp = -1;
  GLint mask = -1, maskChannel = -1;  // paint mask on texture unit 1; channel -1 = none
};
enum MeshMode { kToon = 0, kUnlit = 1 };

struct SpriteProgram {
  GLuint id = 0;
  GLint mvp = -1, tex = -1, alphaOnly = -1;
};

struct Programs {
  MeshProgram mesh;
  SpriteProgram sprite;
  // False with the compiler's message in the log.
  bool Load();
  void Unload();
};

// ---------------------------------------------------------------- [resources]

struct GpuMesh {
  Ref<Mesh> owner;
  unsigned version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizeiptr vboBytes = 0, iboBytes = 0;
  int vertexCount = 0;
  struct Range {
    int start, count;
  };
  std::vector<Range> subMeshes;
  // Outline hulls: each vertex's group of vertices at one position (found once per topology), and
  // for a mesh uploaded again (a skinned bake), what was last uploaded, so an unchanged pose
  // neither recomputes the hull normals nor uploads again.
  std::vector<std::uint32_t> hullGroup;
  std::uint32_t hullGroups = 0;
  int uploads = 0;
  std::vector<float> lastVertices;
  std::vector<std::uint32_t> lastIndices;
};

struct GpuTexture {
  Ref<Texture> owner;
  unsigned version = 0;
  GLuint id = 0;
  int width = 0, height = 0;
};

struct GpuTarget {
  Ref<RenderTexture> owner;  // null for the screen
  unsigned version = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, depthBits = 0;
  void Unload();
};

class Resources {
 public:
  void Load();
  void Unload();

  // The GPU copy of a mesh, uploaded or brought up to date; null for an empty mesh.
  const GpuMesh* MeshFor(Mesh* mesh);
  // The GPU copy of a texture; white for null or an empty texture.
  GLuint TextureFor(const Texture* texture);
  GLuint white() const { return white_; }
  GLuint softDisc() const { return disc_; }
  // A target's framebuffer, (re)made for its current size and depth.
  GpuTarget& TargetFor(RenderTexture* target);
  GpuTarget* FindTarget(const RenderTexture* target);
  void ReleaseTarget(const RenderTexture* target);
  // Frees what belongs to objects that are gone.
  void Sweep();
  int count() const;

 private:
  std::unordered_map<int, GpuMesh> meshes_;  // by instance id (never reused)
  std::unordered_map<int, GpuTexture> textures_;
  std::unordered_map<int, GpuTarget> targets_;
  std::vector<float> vertexScratch_;
  std::vector<std::uint32_t> indexScratch_;
  std::vector<float> hullScratch_;  // per group: summed normal (3) and closest cosine (1)
  std::vector<std::uint32_t> groupScratch_;  // per group: its first vertex
  GLuint white_ = 0, disc_ = 0;
};

// Makes (or resizes) a colour + depth framebuffer.
bool MakeFramebuffer(GpuTarget& t, int width, int height, int depthBits);

// ---------------------------------------------------------------- [sprite batch]

// Textured, coloured triangles in one stream: the UI (screen pixels) and particles (world space).
// State changes (texture, alpha-only sampling, clip) flush what was gathered.
class SpriteBatch {
 public:
  struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t rgba[4];
  };

  void Load();
  void Unload();
  // Starts a run of draws with one transform; End flushes it.
  void Begin(const SpriteProgram& program, const Matrix4x4& mvp);
  void End();
  // alphaOnly: the texture holds coverage in its red channel (glyphs).
  void SetState(GLuint texture, bool alphaOnly, bool clipped, const Rect& clip);
  void Quad(const Vector3 corners[4], const Vector2 uv[4], Color color);
  void Triangle(const Vector3 p[3], const Vector2 uv[3], Color color);
  void Flush();
  int drawCalls() const { return drawCalls_; }
  void ResetCounts() { drawCalls_ = 0; }

 private:
  void Push(Vector3 p, Vector2 uv, const std::uint8_t rgba[4]);
  const SpriteProgram* program_ = nullptr;
  std::vector<Vertex> vertices_;
  GLuint vao_ = 0, vbo_ = 0;
  GLsizeiptr capacity_ = 0;
  GLuint texture_ = 0;
  bool alphaOnly_ = false;
  bool clipped_ = false;
  Rect clip_;
  int drawCalls_ = 0;
};

// ---------------------------------------------------------------- [glyph atlas]

// Rasterised glyphs by face, size and glyph in one single-channel texture, packed in shelves; where
// a glyph's bitmap lands on the screen is its box (engine/render/Font.h), decided before drawing.
// When it is full it starts over (after the caller has flushed what uses it).
class GlyphAtlas {
 public:
  struct Glyph {
    bool empty = true;  // a space, or too big for the atlas: nothing to draw
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  static constexpr int kSize = 1024;

  void Load();
  void Unload();
  GLuint texture() const { return texture_; }
  // The glyph's place, rasterised from `font` (the key's face) on first use. Null when the atlas has
  // no room left (Reset, then ask again).
  const Glyph* Find(const GlyphKey& key, const Font& font);
  void Reset();

 private:
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::uint8_t> scratch_;
  GLuint texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine::gl
