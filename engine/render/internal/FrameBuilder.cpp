// Frame descriptions from the cameras, renderers and frame sources (engine/render/internal/FrameBuilder.h).
//
// Sections: [frame] [cameras] [mesh items] [world quads] [outlines]
#include "engine/render/internal/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/internal/RenderModule.h"

namespace engine::internal {

namespace {

// Material property names, made once (every item looks them up).
const std::string kColor = "_Color", kHColor = "_HColor", kSColor = "_SColor", kSpecColor = "_SpecColor";
const std::string kMainTex = "_MainTex", kCutoff = "_Cutoff", kCull = "_Cull";
const std::string kRampThreshold = "_RampThreshold", kRampSmooth = "_RampSmooth", kShininess = "_Shininess";

// Tones of a toon material that does not set them.
constexpr Color kDefaultHighlight{1, 1, 1, 1};
constexpr Color kDefaultShadow{0.62f, 0.6f, 0.72f, 1};
constexpr Color kNoSpecular{0, 0, 0, 0};

}  // namespace

// ---------------------------------------------------------------- [frame]

void FrameBuilder::BuildFrame(FrameDescription& frame, const std::vector<Camera*>& cameras, bool items) {
  // Without items the overlay stays empty and the marks stay as they were, since nothing in that
  // mode reads them.
  frame.screenWidth = Screen::width();
  frame.screenHeight = Screen::height();
  // The resize keeps the camera entries already there, with whatever they held, so Describe has to
  // reset each one before filling it.
  frame.cameras.resize(cameras.size());
  frame.overlay.Clear();
  if (items) {
    // Drops cached glyph quads whose text is gone, so the cache doesn't grow as texts come and go.
    // BuildCamera leaves this to the next full frame.
    std::erase_if(textQuads_, [](const auto& entry) { return !entry.second.owner; });
    MarkRenderers();
  }
  for (size_t i = 0; i < cameras.size(); ++i) Describe(frame.cameras[i], *cameras[i], items);
  if (!items) return;
  for (FrameSource* s : RenderModule::Get().sources) s->DescribeOverlay(frame.overlay);
}

void FrameBuilder::BuildCamera(CameraFrame& out, Camera& camera, bool items) {
  // The marks must be fresh before Describe, because AddMeshItems reads the paint marks and
  // AddOutlines the outline marks.
  if (items) MarkRenderers();
  Describe(out, camera, items);
}

void FrameBuilder::MarkRenderers() {
  marks_.Clear();
  for (FrameSource* s : RenderModule::Get().sources) s->MarkRenderers(marks_);
}

// ---------------------------------------------------------------- [cameras]

void FrameBuilder::Describe(CameraFrame& out, Camera& camera, bool items) {
  out.camera = &camera;
  out.target = camera.targetTexture();
  out.targetWidth = camera.targetWidth();
  out.targetHeight = camera.targetHeight();
  const Rect pr = camera.pixelRect();
  // Halves round away from zero, so an edge at 500.5 becomes pixel 501.
  out.x = static_cast<int>(std::lround(pr.x));
  out.y = static_cast<int>(std::lround(pr.y));
  out.width = static_cast<int>(std::lround(pr.width));
  out.height = static_cast<int>(std::lround(pr.height));
  out.clearFlags = camera.clearFlags();
  out.background = camera.backgroundColor();
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  out.position = camera.transform()->position();
  out.cullingMask = camera.cullingMask();
  // Runs even when no items are wanted; a reused description would otherwise keep the items of its
  // last use.
  out.ClearItems();
  if (!items) return;

  AddMeshItems(out);
  // Sprites and world texts go in between the mesh items by the same keys; a mesh item wins a tie.
  GatherWorldItems(out);
  size_t next = 0;
  // Adds the world items that draw before `mesh`, or all that are left when it is null, and
  // records their batches as one quad run. Both lists are sorted by the same keys, so `next` only
  // moves forward. With a world item W between meshes 0 and 1, the runs come out as mesh [0, 1),
  // quads [0, 1), mesh [1, 2).
  auto worldBefore = [&](const SortKey* mesh) {
    const int first = static_cast<int>(out.world.batches.size());
    // Ends the open batch, so that quads of this run can't join a batch that an earlier run has
    // already claimed.
    out.world.Break();
    for (; next < worldItems_.size() && (!mesh || DrawsBefore(worldItems_[next].key, *mesh)); ++next)
      AddWorldItem(worldItems_[next], out);
    const int last = static_cast<int>(out.world.batches.size());
    if (last > first) out.runs.push_back({true, first, last});
  };
  for (int i = 0, n = static_cast<int>(out.meshes.size()); i < n; ++i) {
    worldBefore(&out.meshes[static_cast<size_t>(i)].key);
    // A mesh run opens at the start or after quads, else the last one grows: three meshes with
    // nothing between them make the single run [0, 3).
    if (out.runs.empty() || out.runs.back().quads) out.runs.push_back({false, i, i});
    out.runs.back().end = i + 1;
  }
  // World items behind no mesh, or in a view without meshes, still have to be added.
  worldBefore(nullptr);

  for (FrameSource* s : RenderModule::Get().sources) s->DescribeCamera(out);
  AddOutlines(out);
}

// ---------------------------------------------------------------- [mesh items]

namespace {

// A slot's values: its override block's, else its material's, else the shader's defaults.
struct SlotValues {
  const MaterialPropertyBlock* block;
  const Material& material;
  Color GetColor(const std::string& name, Color fallback) const {
    if (block && block->HasColor(name)) return block->GetColor(name);
    return material.HasColor(name) ? material.GetColor(name) : fallback;
  }
  float GetFloat(const std::string& name, float fallback) const {
    if (block && block->HasFloat(name)) return block->GetFloat(name);
    return material.HasFloat(name) ? material.GetFloat(name) : fallback;
  }
  // Lets a caller tell a value that was set from a fallback, as the cutoff needs.
  bool HasFloat(const std::string& name) const { return (block && block->HasFloat(name)) || material.HasFloat(name); }
  Texture* GetTexture(const std::string& name) const {
    if (block && block->HasTexture(name)) return block->GetTexture(name);
    return material.GetTexture(name);
  }
};

// "_Cull": 0 off, 1 front faces, anything else back faces.
CullMode CullFrom(float value) {
  // Rounds first, so a stored 0.9 still counts as 1. Negative values end up as back-face culling
  // too.
  const long mode = std::lround(value);
  return mode == 0 ? CullMode::Off : mode == 1 ? CullMode::Front : CullMode::Back;
}

// Flattens one slot into plain values, so the item no longer depends on the material or its
// override block for them. The additive flag counts only when `transparent` is set; an opaque slot
// ignores it.
SurfaceState ResolveSurface(const Renderer& r, int slot, const Material& m, bool transparent) {
  const SlotValues v{r.EffectiveBlock(slot), m};
  SurfaceState s;
  s.shading = m.unlit() ? Shading::Unlit : Shading::Toon;
  s.blend = !transparent ? BlendMode::Opaque : m.additive() ? BlendMode::Additive : BlendMode::Alpha;
  s.cull = CullFrom(v.GetFloat(kCull, 2.0f));
  s.color = v.GetColor(kColor, Color::white());
  s.highlight = v.GetColor(kHColor, kDefaultHighlight);
  s.shadow = v.GetColor(kSColor, kDefaultShadow);
  s.specular = v.GetColor(kSpecColor, kNoSpecular);
  s.rampThreshold = v.GetFloat(kRampThreshold, 0.5f);
  s.rampSmooth = v.GetFloat(kRampSmooth, 0.1f);
  s.shininess = v.GetFloat(kShininess, 0.2f);
  // -1 marks a cutoff that neither the block nor the material sets, which keeps it apart from a
  // real cutoff of 0.
  s.cutoff = v.HasFloat(kCutoff) ? v.GetFloat(kCutoff, 0.5f) : -1.0f;
  s.mainTexture = v.GetTexture(kMainTex);
  // The tiling is the material's own (override blocks swap textures, not their layout).
  if (m.HasTexture(kMainTex)) {
    const Vector2 scale = m.GetTextureScale(kMainTex), offset = m.GetTextureOffset(kMainTex);
    s.mainTextureST = {scale.x, scale.y, offset.x, offset.y};
  }
  return s;
}

}  // namespace

// Makes one item per filled material slot of each visible renderer, then sorts them. Needs the
// view matrix and culling mask in `out`, which Describe sets beforehand.
void FrameBuilder::AddMeshItems(CameraFrame& out) {
  for (Renderer* r : RenderModule::Get().renderers) {
    if (!r->isActiveAndEnabled() || !out.Sees(r->gameObject()->layer())) continue;
    Mesh* mesh = r->sourceMesh();
    const int subMeshes = mesh ? mesh->subMeshCount() : 0;
    if (subMeshes == 0) continue;
    // Depth is the view-space z of the bounds' centre, the same measure GatherWorldItems uses for
    // sprites, so that both kinds of key can be compared. All slots of a renderer share it.
    const float distance = out.view.MultiplyPoint3x4(r->bounds().center).z;
    const Matrix4x4 model = r->localToWorldMatrix();
    // A paintable shows its material only where its mask is still unpainted.
    const RendererMarks::Paint* paint = nullptr;
    for (const RendererMarks::Paint& p : marks_.paint)
      if (p.renderer == r) {
        paint = &p;
        break;
      }
    for (int slot = 0; slot < r->materialCount(); ++slot) {
      Material* mat = r->GetSharedMaterial(slot);
      if (!mat) continue;
      MeshItem item;
      item.renderer = r;
      item.slot = slot;
      // Slots beyond the last submesh draw that submesh again: with two submeshes and three
      // materials, the slots use 0, 1 and 1. The check for zero submeshes above keeps this from
      // going to -1.
      item.subMesh = std::min(slot, subMeshes - 1);
      item.model = model;
      item.key = {mat->renderQueue(), r->sortingOrder(), distance};
      // A painted renderer is blended even when its queue is an opaque one, since its material has
      // to fade out under the mask. The sort key keeps the material's own queue.
      item.surface = ResolveSurface(*r, slot, *mat, item.key.queue > RenderQueue::kAlphaTest || paint);
      if (paint) {
        item.paintMask = paint->mask;
        item.paintChannel = paint->channel;
      }
      out.meshes.push_back(item);
    }
  }
  // A stable sort leaves equal keys in renderer order, and the slots of one renderer in slot
  // order, so ties don't flicker between frames.
  std::stable_sort(out.meshes.begin(), out.meshes.end(),
                   [](const MeshItem& a, const MeshItem& b) { return DrawsBefore(a.key, b.key); });
}

// ---------------------------------------------------------------- [world quads]

void FrameBuilder::GatherWorldItems(const CameraFrame& out) {
  // Refills the scratch list for this camera. Items that would show nothing are left out early: no
  // sprite, an empty text, or an alpha of zero or less.
  worldItems_.clear();
  for (Renderer* r : RenderModule::Get().renderers) {
    auto* sprite = dynamic_cast<SpriteRenderer*>(r);
    auto* text = sprite ? nullptr : dynamic_cast<TextMesh*>(r);
    if (!sprite && !text) continue;
    if (!r->isActiveAndEnabled() || !out.Sees(r->gameObject()->layer())) continue;
    if (sprite ? (!sprite->sprite() || sprite->color().a <= 0.0f) : (text->text().empty() || text->color().a <= 0.0f))
      continue;
    WorldItem w;
    w.sprite = sprite;
    w.text = text;
    // Without a material the item sorts as transparent; with one, the material's queue decides, so
    // a sprite can be moved among the meshes.
    w.key.queue = RenderQueue::kTransparent;
    if (Material* mat = r->sharedMaterial()) w.key.queue = mat->renderQueue();
    w.key.order = r->sortingOrder();
    // A text is centred on its object; a sprite's quad may sit off it (its pivot).
    const Vector3 centre = sprite ? sprite->bounds().center : r->transform()->position();
    w.key.distance = out.view.MultiplyPoint3x4(centre).z;
    worldItems_.push_back(w);
  }
  std::stable_sort(worldItems_.begin(), worldItems_.end(),
                   [](const WorldItem& a, const WorldItem& b) { return DrawsBefore(a.key, b.key); });
}

void FrameBuilder::AddWorldItem(const WorldItem& item, CameraFrame& out) {
  if (item.sprite) {
    const Matrix4x4 model = item.sprite->localToWorldMatrix();
    Sprite* sprite = item.sprite->sprite();
    const Rect q = item.sprite->localQuad();
    // A quad without area would cover no pixels, so it is not added.
    if (!sprite || q.width == 0 || q.height == 0) return;
    const Rect uv = sprite->uvRect();
    Quad quad;
    // Corners run from the lower left up, across and down again. The uv entries below and the
    // glyph corners in QuadsFor keep the same order, and all three have to change together.
    quad.corners[0] = model.MultiplyPoint3x4({q.xMin(), q.yMin(), 0});
    quad.corners[1] = model.MultiplyPoint3x4({q.xMin(), q.yMax(), 0});
    quad.corners[2] = model.MultiplyPoint3x4({q.xMax(), q.yMax(), 0});
    quad.corners[3] = model.MultiplyPoint3x4({q.xMax(), q.yMin(), 0});
    quad.uv[0] = {uv.xMin(), uv.yMin()};
    quad.uv[1] = {uv.xMin(), uv.yMax()};
    quad.uv[2] = {uv.xMax(), uv.yMax()};
    quad.uv[3] = {uv.xMax(), uv.yMin()};
    quad.color = item.sprite->color();
    QuadState state;
    state.texture = sprite->texture();
    out.world.Add(state, quad);
    return;
  }
  const TextQuads* glyphs = QuadsFor(*item.text);
  if (!glyphs) return;
  const Matrix4x4 model = item.text->localToWorldMatrix();
  QuadState state;
  state.source = QuadTexture::Glyphs;
  Quad quad;
  // Colour and transform are read from the text on each call and are not part of the cached quads,
  // so fading or moving a text doesn't lay it out again.
  quad.color = item.text->color();
  for (const TextQuads::Glyph& g : glyphs->glyphs) {
    for (int k = 0; k < 4; ++k) quad.corners[k] = model.MultiplyPoint3x4(g.corners[k]);
    quad.glyph = g.key;
    out.world.Add(state, quad);
  }
}

// Returns the cached quads of a text, laying them out again when its string, em size or font size
// has changed. Null when there is no default font. The pointer is into the cache, so use it before
// entries are erased.
const FrameBuilder::TextQuads* FrameBuilder::QuadsFor(TextMesh& mesh) {
  const FontSet* fonts = FontSet::Default();
  if (!fonts) return nullptr;
  TextQuads& t = textQuads_[mesh.GetInstanceID()];
  const float em = mesh.emSize();
  // The owner is compared as well as the id, so an entry left by another text under the same id is
  // rebuilt. A new entry has no owner and fails here too.
  if (t.owner.get() == &mesh && t.text == mesh.text() && t.em == em && t.fontSize == mesh.fontSize()) return &t;
  const Font& font = fonts->face(FontStyle::Normal);
  const int face = fonts->faceIndex(FontStyle::Normal);
  const auto pixelsPerEm = static_cast<float>(mesh.fontSize());
  // With an em of 2 units and a font size of 40, one bitmap pixel spans 0.05 units, so a glyph 20
  // pixels wide is 1 unit wide.
  const float k = em / pixelsPerEm;  // local units per glyph bitmap pixel
  TextLayout::Layout(font, mesh.text(), em, 1.0f, -1.0f, &layout_);
  t.glyphs.clear();
  const float top = layout_.height * 0.5f;
  for (size_t li = 0; li < layout_.lines.size(); ++li) {
    const TextLayoutResult::Line& line = layout_.lines[li];
    // The block is centred vertically on the origin and y points up. For a height of 4, an ascent
    // of 1.5 and a line height of 2, the baselines lie at 0.5 and -1.5.
    const float baseline = top - layout_.ascent - static_cast<float>(li) * layout_.lineHeight;
    const float left = -line.width * 0.5f;
    for (int gi = line.begin; gi < line.end; ++gi) {
      const TextLayoutResult::Glyph& lg = layout_.glyphs[static_cast<size_t>(gi)];
      const GlyphKey key = GlyphKey::At(face, lg.glyph, pixelsPerEm);
      // The box is asked for at the size held in the key, so the quad fits the very glyph bitmap
      // that the key names.
      const GlyphBox& box = font.Box(key.glyph, key.quarterPixels);
      // Glyphs without a bitmap need no quad; the others keep their places, as each position comes
      // from the layout.
      if (box.empty()) continue;
      const float x0 = left + lg.x + static_cast<float>(box.xOffset) * k;
      const float x1 = x0 + static_cast<float>(box.width) * k;
      const float y1 = baseline - static_cast<float>(box.yOffset) * k;
      const float y0 = y1 - static_cast<float>(box.height) * k;
      t.glyphs.push_back({{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}, key});
    }
  }
  t.owner.Reset(&mesh);
  t.text = mesh.text();
  t.em = em;
  t.fontSize = mesh.fontSize();
  return &t;
}

// ---------------------------------------------------------------- [outlines]

namespace {

// World units one pixel of the viewport spans at `point` (a perspective camera's grow with depth).
float WorldPerPixel(const CameraFrame& camera, Vector3 point) {
  // The visible height at a depth is 2 * depth / focal. With a focal of 1, a depth of 10 and 1000
  // pixels, a pixel spans 0.02 units. An orthographic view 10 units high has a focal of 0.2 and
  // gives 0.01 at every depth.
  const float focal = camera.projection.m[1][1];  // cot(fov / 2), or 2 / height for an orthographic one
  // Avoids a division by zero; the outline then gets a width of 0.
  if (std::fabs(focal) < 1e-8f || camera.height <= 0) return 0.0f;
  const bool orthographic = std::fabs(camera.projection.m[3][3] - 1.0f) < 1e-6f;
  const float depth = orthographic ? 1.0f : std::fabs(camera.view.MultiplyPoint(point).z);
  return 2.0f * depth / (std::fabs(focal) * static_cast<float>(camera.height));
}

}  // namespace

// Turns outline widths from pixels into world units, measured once per renderer at its bounds'
// centre. At 0.02 units per pixel, a 3 pixel outline becomes 0.06 units.
void FrameBuilder::AddOutlines(CameraFrame& out) {
  for (const RendererMarks::Outline& o : marks_.outlines) {
    Renderer* r = o.renderer;
    if (!r || o.width <= 0.0f || o.color.a <= 0.0f || !out.Sees(r->gameObject()->layer())) continue;
    out.outlines.push_back({r, r->localToWorldMatrix(), o.color, o.width * WorldPerPixel(out, r->bounds().center)});
  }
}

}  // namespace engine::internal
