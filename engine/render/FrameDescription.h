#pragma once
// The frame description: everything one frame draws, as plain values. The render module builds it
// every frame (engine/render/internal/FrameBuilder.h): for each enabled camera in depth order the
// mesh items with their material state resolved, the world quads of sprites and texts, the
// particle batches and the outlines; then the screen overlay (the UI) drawn over every camera. The
// modules that own particles, outlines, paint masks and the UI fill their parts in through
// FrameSource (engine/render/FrameSource.h). A backend only draws a description: what is drawn,
// in which order, with which blending and culling, is decided before it sees one.
//
// Pointers (renderers, textures, targets) are valid while the frame is drawn; a kept copy (the null
// backend's) is for comparing, not for reading through.
//
// Sections: [states] [quads] [cameras] [frame]
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;
class Texture;
enum class CameraClearFlags;

// ---------------------------------------------------------------- [states]

// Opaque writes depth and does not blend; Alpha and Additive blend and leave the depth alone.
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Off, Front, Back };
// Toon: the four tones lit by the key light; Unlit: the colour times the texture.
enum class Shading { Toon, Unlit };

// Where a draw stands among a camera's meshes and world quads: by queue, then sorting order, then
// distance along the camera's forward axis (near to far in opaque queues, far to near above
// kAlphaTest).
struct SortKey {
  int queue = RenderQueue::kGeometry;
  int order = 0;
  float distance = 0;
};
// Strictly before (equal keys keep the order they came in).
bool DrawsBefore(const SortKey& a, const SortKey& b);

// A material slot as it is drawn: the material's values with the slot's override block over them.
struct SurfaceState {
  Shading shading = Shading::Toon;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  Color color = Color::white();
  Color highlight, shadow, specular;  // the toon tones besides the colour
  float rampThreshold = 0.5f, rampSmooth = 0.1f, shininess = 0.2f;
  float cutoff = -1;  // alpha test threshold; below 0 none
  const Texture* mainTexture = nullptr;  // null draws white
  Vector4 mainTextureST{1, 1, 0, 0};     // scale (x, y) and offset (z, w)
};

// One sub-mesh of one renderer with the state of its slot.
struct MeshItem {
  Renderer* renderer = nullptr;  // draws its GetDrawMesh()
  int slot = 0;
  int subMesh = 0;  // slots past the last sub-mesh draw the last sub-mesh again
  Matrix4x4 model;
  SortKey key;
  SurfaceState surface;
  // A paint overlay: drawn blended, faded out where the mask's channel is painted.
  const Texture* paintMask = nullptr;
  int paintChannel = -1;
};

// ---------------------------------------------------------------- [quads]

// A textured, coloured quad (or triangle) of a sprite batch, in world space or screen pixels.
struct Quad {
  Vector3 corners[4];  // drawn as the triangles 0-1-2 and 0-2-3
  Vector2 uv[4];       // unused by glyph quads: the glyph cache places their bitmaps
  Color color = Color::white();
  GlyphKey glyph;         // glyph quads: the bitmap
  bool triangle = false;  // corners 0-2 only (a filled image's fan)
};

enum class QuadTexture {
  Given,     // QuadState::texture (null: white)
  SoftDisc,  // a round soft spot (particles without a texture)
  Glyphs,    // the backend's glyph cache; coverage in one channel
};

// How a batch of quads is drawn. Two states are the same when they draw the same (the clip rect of
// an unclipped state does not count).
struct QuadState {
  QuadTexture source = QuadTexture::Given;
  const Texture* texture = nullptr;
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;  // to `clip`, in screen pixels
  Rect clip;
  bool operator==(const QuadState& o) const {
    return source == o.source && texture == o.texture && blend == o.blend && clipped == o.clipped &&
           (!clipped || clip == o.clip);
  }
};

// Quads in drawing order, grouped in batches of one state: a backend draws a batch at once.
struct QuadList {
  struct Batch {
    QuadState state;
    int begin = 0, end = 0;  // quads
  };
  std::vector<Quad> quads;
  std::vector<Batch> batches;

  // Appends to the last batch when it has this state (and no Break came since), else starts one.
  void Add(const QuadState& state, const Quad& quad);
  // The next quad starts a batch of its own.
  void Break() { open_ = false; }
  void Clear();
  bool empty() const { return quads.empty(); }

 private:
  bool open_ = false;
};

// ---------------------------------------------------------------- [cameras]

// An outline's hull: every sub-mesh of the renderer, pushed out along its normals, front faces
// culled, in a flat colour (blended when not opaque), tested against the scene's depth.
struct OutlineItem {
  Renderer* renderer = nullptr;  // draws its GetDrawMesh()
  Matrix4x4 model;
  Color color;
  float inflate = 0;  // world units
};

// A stretch of a camera's scene in drawing order: mesh items, or batches of world quads.
struct DrawRun {
  bool quads = false;
  int begin = 0, end = 0;  // meshes, or world.batches
};

struct CameraFrame {
  Camera* camera = nullptr;
  RenderTexture* target = nullptr;  // null: the screen
  int targetWidth = 0, targetHeight = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixel rect in the target, origin bottom-left
  CameraClearFlags clearFlags{};
  Color background;
  Matrix4x4 view, projection;
  Vector3 position;  // the camera's, in the world
  int cullingMask = -1;

  // What the camera draws, in this order: the runs (meshes and world quads by their sort keys),
  // the particles, the outlines. Empty for a backend that draws no items.
  std::vector<MeshItem> meshes;
  QuadList world;  // sprites and world texts
  std::vector<DrawRun> runs;
  QuadList particles;  // camera-facing, in world space
  std::vector<OutlineItem> outlines;

  // Whether the culling mask shows a layer.
  bool Sees(int layer) const;
  void ClearItems();
};

// ---------------------------------------------------------------- [frame]

struct FrameDescription {
  int screenWidth = 0, screenHeight = 0;
  std::vector<CameraFrame> cameras;  // in drawing order
  QuadList overlay;                  // the UI, in screen pixels, over every camera
};

}  // namespace engine
