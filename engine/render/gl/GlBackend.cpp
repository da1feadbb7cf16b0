// The OpenGL backend (engine/render/gl/GlBackend.h).
//
// Sections: [state] [frame] [cameras] [meshes] [world sprites] [outlines] [particles] [ui] [read-back]
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/internal/AnimModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/internal/GlCore.h"
#include "engine/render/internal/RenderModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace engine {

// ---------------------------------------------------------------- [state]

namespace {

// Material property names, made once (the draw loop looks them up for every item).
const std::string kColor = "_Color", kHColor = "_HColor", kSColor = "_SColor", kSpecColor = "_SpecColor";
const std::string kTintColor = "_TintColor", kMainTex = "_MainTex", kCutoff = "_Cutoff", kCull = "_Cull";
const std::string kRampThreshold = "_RampThreshold", kRampSmooth = "_RampSmooth", kShininess = "_Shininess";

// Tones of a toon material that does not set them.
constexpr Color kDefaultHighlight{1, 1, 1, 1};
constexpr Color kDefaultShadow{0.62f, 0.6f, 0.72f, 1};
constexpr Color kNoSpecular{0, 0, 0, 0};

// The key light: from above, left and in front (the camera's side of the stage).
const Vector3 kToLight = Vector3(-0.4f, 0.75f, -0.55f).normalized();

// Slant of a synthetic italic: x shift per pixel above the baseline.
constexpr float kSlant = 0.2f;

// Paint masks are read in the iron brush's channel: red.
constexpr int kPaintMaskChannel = static_cast<int>(PaintChannel::R);

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::unique_ptr<GlCameraPass> MakeOutlinePass();

}  // namespace

// A sprite or a world text, ordered among the camera's items like a mesh item.
struct WorldQuadItem {
  Renderer* renderer = nullptr;
  SpriteRenderer* sprite = nullptr;  // else text
  TextMesh* text = nullptr;
  int queue = RenderQueue::kTransparent;
  int order = 0;
  float distance = 0;
};

// A world text's glyph quads in its local space, rebuilt only when what they depend on changes.
struct TextQuads {
  Ref<TextMesh> owner;
  std::string text;
  float em = 0;
  int fontSize = 0;
  unsigned atlasGeneration = 0;
  struct Quad {
    Vector3 corners[4];
    Vector2 uv[4];
  };
  std::vector<Quad> quads;
};

struct GlBackend::State {
  std::shared_ptr<GlContext> context;
  gl::Programs programs;
  gl::Resources resources;
  gl::SpriteBatch batch;
  gl::GlyphAtlas atlas;
  gl::GpuTarget screen;
  bool ready = false;
  bool inFrame = false;
  bool reportedError = false;
  FrameStats current, last;
  // Skinned renderers bake once a frame, however many cameras or slots draw them.
  std::vector<std::pair<Renderer*, Mesh*>> baked;
  std::vector<std::unique_ptr<GlCameraPass>> passes;
  TextLayoutResult text;
  std::vector<WorldQuadItem> worldItems;         // this camera's, reused
  std::unordered_map<int, TextQuads> textQuads;  // by TextMesh instance id

  Mesh* DrawMesh(Renderer* r);
  void EnsureScreen(int width, int height);
  void BindTarget(const CameraView& view, int* width, int* height);
  void DrawMeshItem(const DrawItem& item);
  void GatherWorldQuads(const CameraView& view);
  void BeginWorldQuads(const Matrix4x4& viewProj);
  void EndWorldQuads();
  void DrawWorldQuad(const WorldQuadItem& item);
  const TextQuads* QuadsFor(TextMesh& text);
  void DrawParticles(const CameraView& view, const Matrix4x4& viewProj);
  void DrawUI(int width, int height);
  void DrawImage(const Image& image, const UIDrawItem& item);
  void DrawText(const TextLabel& label, const UIDrawItem& item);
  // The glyph from the atlas; a full atlas starts over (after the batch has drawn what still
  // samples it). Null when the glyph cannot be placed at all.
  const gl::GlyphAtlas::Glyph* Glyph(int face, const Font& font, int glyph, float pixelsPerEm);
};

const gl::GlyphAtlas::Glyph* GlBackend::State::Glyph(int face, const Font& font, int glyph, float pixelsPerEm) {
  if (const gl::GlyphAtlas::Glyph* g = atlas.Find(face, font, glyph, pixelsPerEm)) return g;
  batch.Flush();  // what was gathered still samples the old atlas
  atlas.Reset();
  return atlas.Find(face, font, glyph, pixelsPerEm);
}

GlBackend::GlBackend(std::shared_ptr<GlContext> context) : s_(std::make_unique<State>()) {
  assert(context && "GlBackend needs a GL context: open one with GlContext::Open (or use the null backend)");
  s_->context = std::move(context);
  s_->context->MakeCurrent();
  s_->ready = s_->programs.Load();
  s_->resources.Load();
  s_->batch.Load();
  s_->atlas.Load();
  if (!s_->ready) Log::Error("gl: the shaders could not be made; frames stay empty");
  AddCameraPass(MakeOutlinePass());
}

GlBackend::~GlBackend() {
  s_->context->MakeCurrent();
  s_->screen.Unload();
  s_->atlas.Unload();
  s_->batch.Unload();
  s_->resources.Unload();
  s_->programs.Unload();
}

const GlBackend::FrameStats& GlBackend::lastFrameStats() const { return s_->last; }
int GlBackend::gpuObjectCount() const { return s_->resources.count(); }
void GlBackend::AddCameraPass(std::unique_ptr<GlCameraPass> pass) {
  if (pass) s_->passes.push_back(std::move(pass));
}
void GlBackend::Finish() { glFinish(); }

// ---------------------------------------------------------------- [frame]

void GlBackend::State::EnsureScreen(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (screen.fbo && screen.width == width && screen.height == height) return;
  gl::MakeFramebuffer(screen, width, height, 24);
}

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
  State& s = *s_;
  s.inFrame = true;
  s.baked.clear();
  s.current = {};
  s.batch.ResetCounts();
  s.resources.Sweep();
  std::erase_if(s.textQuads, [](const auto& entry) { return !entry.second.owner; });
  s.EnsureScreen(screenWidth, screenHeight);
  // What no camera covers is black.
  glBindFramebuffer(GL_FRAMEBUFFER, s.screen.fbo);
  glViewport(0, 0, s.screen.width, s.screen.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::EndFrame() {
  State& s = *s_;
  const int before = s.batch.drawCalls();
  if (s.ready) s.DrawUI(s.screen.width, s.screen.height);
  s.current.uiDrawCalls = s.batch.drawCalls() - before;
  s.current.drawCalls += s.current.uiDrawCalls;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GLenum e = glGetError(); e != GL_NO_ERROR && !s.reportedError) {
    s.reportedError = true;  // once: a broken state would repeat it every frame
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04x", e);
    Log::Error(std::string("gl: error ") + code + " while drawing a frame");
  }
  s.last = s.current;
  s.inFrame = false;
  s.baked.clear();
}

void GlBackend::Present(int drawableWidth, int drawableHeight) {
  State& s = *s_;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!s.screen.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
  glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                    s.screen.width == drawableWidth && s.screen.height == drawableHeight ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---------------------------------------------------------------- [cameras]

void GlBackend::State::BindTarget(const CameraView& view, int* width, int* height) {
  if (view.target) {
    gl::GpuTarget& t = resources.TargetFor(view.target);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    *width = t.width;
    *height = t.height;
  } else {
    EnsureScreen(view.targetWidth, view.targetHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    *width = screen.width;
    *height = screen.height;
  }
}

void GlBackend::RenderCamera(const CameraView& view) {
  State& s = *s_;
  if (!s.ready || !view.camera) return;
  int tw = 0, th = 0;
  s.BindTarget(view, &tw, &th);
  ++s.current.cameras;
  // The camera's rect within its target, cut to the target.
  int x0 = std::clamp(view.x, 0, tw), y0 = std::clamp(view.y, 0, th);
  int x1 = std::clamp(view.x + view.width, 0, tw), y1 = std::clamp(view.y + view.height, 0, th);
  if (x1 <= x0 || y1 <= y0) return;
  glViewport(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  GLbitfield clear = 0;
  if (view.clearFlags == CameraClearFlags::SolidColor || view.clearFlags == CameraClearFlags::Skybox) {
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (view.clearFlags == CameraClearFlags::Depth) {
    clear = GL_DEPTH_BUFFER_BIT;
  }
  if (clear) {
    glClearDepth(1.0);
    glClear(clear);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // a later queue at the same depth (a garment over its base) wins
  glFrontFace(GL_CW);      // the engine's front faces are clockwise
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const Matrix4x4 viewProj = view.projection * view.view;
  const Vector3 cameraPos = view.camera->transform()->position();
  const gl::MeshProgram& p = s.programs.mesh;
  glUseProgram(p.id);
  gl::SetMatrix(p.viewProj, viewProj);
  glUniform3f(p.lightDir, kToLight.x, kToLight.y, kToLight.z);
  glUniform3f(p.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  glUniform1f(p.inflate, 0.0f);
  glUniform1i(p.maskChannel, -1);
  glActiveTexture(GL_TEXTURE0);
  // Sprites and world texts go in between the mesh items by the same order (queue, sorting order,
  // distance); a mesh item wins a tie.
  s.GatherWorldQuads(view);
  size_t next = 0;
  bool inWorld = false;
  const int callsBefore = s.batch.drawCalls();
  auto drawWorldBefore = [&](const DrawItem* mesh) {
    for (; next < s.worldItems.size(); ++next) {
      const WorldQuadItem& w = s.worldItems[next];
      if (mesh) {
        if (w.queue != mesh->queue) {
          if (w.queue > mesh->queue) break;
        } else if (w.order != mesh->renderer->sortingOrder()) {
          if (w.order > mesh->renderer->sortingOrder()) break;
        } else if (w.queue > RenderQueue::kAlphaTest ? !(w.distance > mesh->distance) : !(w.distance < mesh->distance)) {
          break;
        }
      }
      if (!inWorld) {
        s.BeginWorldQuads(viewProj);
        inWorld = true;
      }
      s.DrawWorldQuad(w);
    }
    if (inWorld && mesh) {
      s.EndWorldQuads();
      inWorld = false;
    }
  };
  for (const DrawItem& item : view.items) {
    drawWorldBefore(&item);
    s.DrawMeshItem(item);
  }
  drawWorldBefore(nullptr);
  if (inWorld) s.EndWorldQuads();
  s.current.drawCalls += s.batch.drawCalls() - callsBefore;

  s.DrawParticles(view, viewProj);

  // Hook: the outline pass (and any added later) draws here, over the camera's own items.
  for (auto& pass : s.passes) pass->Draw(view, *this);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);
  glUseProgram(0);
}

// ---------------------------------------------------------------- [meshes]

Mesh* GlBackend::State::DrawMesh(Renderer* r) {
  if (!dynamic_cast<SkinnedMeshRenderer*>(r)) return r->GetDrawMesh();
  if (!inFrame) return r->GetDrawMesh();  // a camera rendered by hand sees the pose of now
  for (auto& [renderer, mesh] : baked)
    if (renderer == r) return mesh;
  Mesh* m = r->GetDrawMesh();
  baked.emplace_back(r, m);
  return m;
}

namespace {

// The upper 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 inv = model.inverse();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = inv.m[c][r];
}

// A mirroring transform (negative scale) turns the windings around.
void ApplyWinding(const Matrix4x4& m) {
  float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
              m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
              m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
  glFrontFace(det < 0 ? GL_CCW : GL_CW);
}

struct Resolved {
  const Renderer& renderer;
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
  bool HasFloat(const std::string& name) const { return (block && block->HasFloat(name)) || material.HasFloat(name); }
  Texture* GetTexture(const std::string& name) const {
    if (block && block->HasTexture(name)) return block->GetTexture(name);
    return material.GetTexture(name);
  }
};

void ApplyCull(float cull) {
  int mode = static_cast<int>(std::lround(cull));
  if (mode == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
  }
}

}  // namespace

void GlBackend::State::DrawMeshItem(const DrawItem& item) {
  Renderer* r = item.renderer;
  Material* mat = item.material;
  if (!r || !mat) return;
  const gl::GpuMesh* g = resources.MeshFor(DrawMesh(r));
  if (!g || g->subMeshes.empty()) return;
  const gl::GpuMesh::Range range = g->subMeshes[static_cast<size_t>(std::clamp(item.subMesh, 0, static_cast<int>(g->subMeshes.size()) - 1))];
  if (range.count <= 0) return;

  const gl::MeshProgram& p = programs.mesh;
  Resolved props{*r, r->EffectiveBlock(item.slot), *mat};
  const std::string& shader = mat->shader();
  const bool unlit = Contains(shader, "Unlit") || Contains(shader, "Sprite") || Contains(shader, "UI") ||
                     Contains(shader, "Particle");
  // A paintable shows its material only where its mask is still unpainted.
  PaintableTexture* paint = r->GetComponent<PaintableTexture>();
  const bool transparent = item.queue > RenderQueue::kAlphaTest || paint;

  const Matrix4x4 model = r->localToWorldMatrix();
  float normal[9];
  NormalMatrix(model, normal);
  ApplyWinding(model);
  gl::SetMatrix(p.model, model);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, normal);

  gl::SetColor(p.color, props.GetColor(kColor, Color::white()));
  gl::SetColor(p.hColor, props.GetColor(kHColor, kDefaultHighlight));
  gl::SetColor(p.sColor, props.GetColor(kSColor, kDefaultShadow));
  gl::SetColor(p.specColor, props.GetColor(kSpecColor, kNoSpecular));
  glUniform3f(p.ramp, props.GetFloat(kRampThreshold, 0.5f), props.GetFloat(kRampSmooth, 0.1f),
              props.GetFloat(kShininess, 0.2f));
  glUniform1i(p.mode, unlit ? gl::kUnlit : gl::kToon);
  glUniform1f(p.cutoff, props.HasFloat(kCutoff) ? props.GetFloat(kCutoff, 0.5f) : -1.0f);
  Vector2 scale = mat->GetTextureScale(kMainTex), offset = mat->GetTextureOffset(kMainTex);
  if (!mat->HasTexture(kMainTex)) scale = Vector2::one(), offset = Vector2::zero();
  glUniform4f(p.texST, scale.x, scale.y, offset.x, offset.y);
  glBindTexture(GL_TEXTURE_2D, resources.TextureFor(props.GetTexture(kMainTex)));
  if (paint) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources.TextureFor(paint->texture()));  // uploads on a new version only
    glActiveTexture(GL_TEXTURE0);
  }
  glUniform1i(p.maskChannel, paint ? kPaintMaskChannel : -1);

  ApplyCull(props.GetFloat(kCull, 2.0f));
  if (transparent) {
    glEnable(GL_BLEND);
    if (Contains(shader, "Additive")) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  glBindVertexArray(g->vao);
  glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(range.start) * sizeof(std::uint32_t)));
  glBindVertexArray(0);
  if (paint) glUniform1i(p.maskChannel, -1);
  ++current.drawCalls;
  current.triangles += range.count / 3;
}

void GlBackend::DrawRendererSolid(Renderer& renderer, int subMesh, const CameraView& view, Color color, float inflate,
                                  bool cullFront) {
  State& s = *s_;
  const gl::GpuMesh* g = s.resources.MeshFor(s.DrawMesh(&renderer));
  if (!g || g->subMeshes.empty()) return;
  const int last = static_cast<int>(g->subMeshes.size()) - 1;
  const int first = subMesh < 0 ? 0 : std::min(subMesh, last);
  const gl::MeshProgram& p = s.programs.mesh;
  glUseProgram(p.id);
  gl::SetMatrix(p.viewProj, view.projection * view.view);
  const Matrix4x4 model = renderer.localToWorldMatrix();
  float normal[9];
  NormalMatrix(model, normal);
  ApplyWinding(model);
  gl::SetMatrix(p.model, model);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, normal);
  glUniform1f(p.inflate, inflate);
  gl::SetColor(p.color, color);
  glUniform1i(p.mode, gl::kUnlit);
  glUniform1f(p.cutoff, -1.0f);
  glUniform1i(p.maskChannel, -1);
  glUniform4f(p.texST, 1, 1, 0, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.resources.white());
  glEnable(GL_CULL_FACE);
  glCullFace(cullFront ? GL_FRONT : GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(g->vao);
  for (int i = first; i <= (subMesh < 0 ? last : first); ++i) {
    const gl::GpuMesh::Range range = g->subMeshes[static_cast<size_t>(i)];
    if (range.count <= 0) continue;
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(range.start) * sizeof(std::uint32_t)));
    ++s.current.drawCalls;
    s.current.triangles += range.count / 3;
  }
  glBindVertexArray(0);
  glUniform1f(p.inflate, 0.0f);
}

// ---------------------------------------------------------------- [world sprites]

void GlBackend::State::GatherWorldQuads(const CameraView& view) {
  worldItems.clear();
  internal::RenderModule* m = internal::RenderModule::Find();
  if (!m) return;
  for (Renderer* r : m->renderers) {
    auto* sprite = dynamic_cast<SpriteRenderer*>(r);
    auto* text = sprite ? nullptr : dynamic_cast<TextMesh*>(r);
    if (!sprite && !text) continue;
    if (!r->isActiveAndEnabled()) continue;
    const int layer = r->gameObject()->layer();
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(view.cullingMask) >> layer) & 1u) == 0) continue;
    if (sprite ? (!sprite->sprite() || sprite->color().a <= 0.0f) : (text->text().empty() || text->color().a <= 0.0f))
      continue;
    WorldQuadItem w;
    w.renderer = r;
    w.sprite = sprite;
    w.text = text;
    if (Material* mat = r->sharedMaterial()) w.queue = mat->renderQueue();
    w.order = r->sortingOrder();
    // A text is centred on its object; a sprite's quad may sit off it (its pivot).
    const Vector3 centre = sprite ? sprite->bounds().center : r->transform()->position();
    w.distance = view.view.MultiplyPoint3x4(centre).z;
    worldItems.push_back(w);
  }
  std::stable_sort(worldItems.begin(), worldItems.end(), [](const WorldQuadItem& a, const WorldQuadItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.queue > RenderQueue::kAlphaTest ? a.distance > b.distance : a.distance < b.distance;
  });
}

void GlBackend::State::BeginWorldQuads(const Matrix4x4& viewProj) {
  batch.Begin(programs.sprite, viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);  // tested against the scene, hiding nothing behind
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlBackend::State::EndWorldQuads() {
  batch.End();
  glEnable(GL_SCISSOR_TEST);  // the batch drops it; the camera's rect is still set
  glDepthMask(GL_TRUE);
  glUseProgram(programs.mesh.id);
}

void GlBackend::State::DrawWorldQuad(const WorldQuadItem& item) {
  const Matrix4x4 model = item.renderer->localToWorldMatrix();
  if (item.sprite) {
    Sprite* sprite = item.sprite->sprite();
    const Rect q = item.sprite->localQuad();
    if (!sprite || q.width == 0 || q.height == 0) return;
    const Rect uv = sprite->uvRect();
    batch.SetState(resources.TextureFor(sprite->texture()), false, false, {});
    const Vector3 c[4] = {model.MultiplyPoint3x4({q.xMin(), q.yMin(), 0}), model.MultiplyPoint3x4({q.xMin(), q.yMax(), 0}),
                          model.MultiplyPoint3x4({q.xMax(), q.yMax(), 0}), model.MultiplyPoint3x4({q.xMax(), q.yMin(), 0})};
    const Vector2 tc[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    batch.Quad(c, tc, item.sprite->color());
    return;
  }
  const TextQuads* glyphs = QuadsFor(*item.text);
  if (!glyphs || glyphs->quads.empty()) return;
  batch.SetState(atlas.texture(), true, false, {});
  const Color color = item.text->color();
  for (const TextQuads::Quad& g : glyphs->quads) {
    const Vector3 c[4] = {model.MultiplyPoint3x4(g.corners[0]), model.MultiplyPoint3x4(g.corners[1]),
                          model.MultiplyPoint3x4(g.corners[2]), model.MultiplyPoint3x4(g.corners[3])};
    batch.Quad(c, g.uv, color);
  }
}

const TextQuads* GlBackend::State::QuadsFor(TextMesh& mesh) {
  const FontSet* fonts = FontSet::Default();
  if (!fonts) return nullptr;
  TextQuads& t = textQuads[mesh.GetInstanceID()];
  const float em = mesh.emSize();
  if (t.owner.get() == &mesh && t.text == mesh.text() && t.em == em && t.fontSize == mesh.fontSize() &&
      t.atlasGeneration == atlas.generation())
    return &t;
  const Font& font = fonts->face(FontStyle::Normal);
  const int face = fonts->faceIndex(FontStyle::Normal);
  const auto pixelsPerEm = static_cast<float>(mesh.fontSize());
  const float k = em / pixelsPerEm;  // local units per glyph bitmap pixel
  TextLayout::Layout(font, mesh.text(), em, 1.0f, -1.0f, &text);
  // Twice at most: a full atlas starts over once, and glyphs placed before that are stale.
  for (int attempt = 0; attempt < 2; ++attempt) {
    t.quads.clear();
    const unsigned generation = atlas.generation();
    const float top = text.height * 0.5f;
    for (size_t li = 0; li < text.lines.size(); ++li) {
      const TextLayoutResult::Line& line = text.lines[li];
      const float baseline = top - text.ascent - static_cast<float>(li) * text.lineHeight;
      const float left = -line.width * 0.5f;
      for (int gi = line.begin; gi < line.end; ++gi) {
        const TextLayoutResult::Glyph& lg = text.glyphs[static_cast<size_t>(gi)];
        const gl::GlyphAtlas::Glyph* g = Glyph(face, font, lg.glyph, pixelsPerEm);
        if (!g || g->empty) continue;
        const float x0 = left + lg.x + static_cast<float>(g->xOffset) * k;
        const float x1 = x0 + static_cast<float>(g->width) * k;
        const float y1 = baseline - static_cast<float>(g->yOffset) * k;
        const float y0 = y1 - static_cast<float>(g->height) * k;
        TextQuads::Quad q{{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}},
                          // Bitmaps are stored top row first: the top edge samples v0.
                          {{g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}}};
        t.quads.push_back(q);
      }
    }
    if (generation == atlas.generation()) break;
  }
  t.owner.Reset(&mesh);
  t.text = mesh.text();
  t.em = em;
  t.fontSize = mesh.fontSize();
  t.atlasGeneration = atlas.generation();
  return &t;
}

// ---------------------------------------------------------------- [outlines]

namespace {

// World units one pixel of the viewport spans at `point` (a perspective camera's grow with depth).
float WorldPerPixel(const CameraView& view, Vector3 point) {
  const float focal = view.projection.m[1][1];  // cot(fov / 2), or 2 / height for an orthographic one
  if (std::fabs(focal) < 1e-8f || view.height <= 0) return 0.0f;
  const bool orthographic = std::fabs(view.projection.m[3][3] - 1.0f) < 1e-6f;
  const float depth = orthographic ? 1.0f : std::fabs(view.view.MultiplyPoint(point).z);
  return 2.0f * depth / (std::fabs(focal) * static_cast<float>(view.height));
}

// Inverted hulls: the back faces of each outlined renderer, pushed out along the normals by the
// outline's width, in a flat colour. The scene's depth hides the hull where the object (or
// anything in front of it) is; the hull writes none, so outlines never hide one another.
class OutlinePass : public GlCameraPass {
 public:
  void Draw(const CameraView& view, GlBackend& backend) override {
    if (!Engine::TryCurrent()) return;
    std::vector<OutlineDraw> outlines = OutlineService::OutlinedRenderers();
    if (outlines.empty()) return;
    glDepthMask(GL_FALSE);
    for (const OutlineDraw& o : outlines) {
      Renderer* r = o.renderer;
      if (!r || o.width <= 0.0f || o.color.a <= 0.0f) continue;
      const int layer = r->gameObject()->layer();
      if (layer < 0 || layer > 31 || ((static_cast<unsigned>(view.cullingMask) >> layer) & 1u) == 0) continue;
      if (o.color.a < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      const float inflate = o.width * WorldPerPixel(view, r->bounds().center);
      backend.DrawRendererSolid(*r, -1, view, o.color, inflate, true);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
};

std::unique_ptr<GlCameraPass> MakeOutlinePass() { return std::make_unique<OutlinePass>(); }

}  // namespace

// ---------------------------------------------------------------- [particles]

void GlBackend::State::DrawParticles(const CameraView& view, const Matrix4x4& viewProj) {
  anim_internal::AnimModule* anim = anim_internal::FindAnim();
  if (!anim || anim->particles.size() == 0) return;
  // Camera-facing: the view's right and up axes in world space.
  const Vector3 right{view.view.m[0][0], view.view.m[0][1], view.view.m[0][2]};
  const Vector3 up{view.view.m[1][0], view.view.m[1][1], view.view.m[1][2]};
  bool begun = false;
  int before = batch.drawCalls();
  anim->particles.ForEach([&](ParticleSystem* ps) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) return;
    int layer = ps->gameObject()->layer();
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(view.cullingMask) >> layer) & 1u) == 0) return;
    // A renderer beside the system gives its texture, tint and blending.
    GLuint texture = resources.softDisc();
    Color tint = Color::white();
    bool additive = false;
    if (Renderer* r = ps->GetComponent<Renderer>())
      if (Material* m = r->sharedMaterial()) {
        if (Texture* t = m->mainTexture()) texture = resources.TextureFor(t);
        tint = m->HasColor(kTintColor) ? m->GetColor(kTintColor) : m->GetColor(kColor);
        additive = Contains(m->shader(), "Additive");
      }
    if (!begun) {
      batch.Begin(programs.sprite, viewProj);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      begun = true;
    }
    batch.Flush();
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch.SetState(texture, false, false, {});
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Particle& particle : ps->particles()) {
      Vector3 c = ps->WorldPosition(particle);
      float half = particle.size * 0.5f;
      float a = particle.rotation * 0.017453292f;
      float cs = std::cos(a), sn = std::sin(a);
      Vector3 rx = (right * cs + up * sn) * half, ry = (up * cs - right * sn) * half;
      Vector3 corners[4] = {c - rx - ry, c - rx + ry, c + rx + ry, c + rx - ry};
      batch.Quad(corners, uv, particle.color * tint);
    }
  });
  if (!begun) return;
  batch.End();
  current.drawCalls += batch.drawCalls() - before;
  glDepthMask(GL_TRUE);
  glUseProgram(programs.mesh.id);
}

// ---------------------------------------------------------------- [ui]

void GlBackend::State::DrawUI(int width, int height) {
  // Layouts changed since the input phase (text set in Update, a panel shown) are settled first.
  UISystem::UpdateCanvases();
  std::vector<UIDrawItem> items = UISystem::BuildDrawList();
  if (items.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Overlay canvases: world positions are screen pixels.
  Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -100000, 100000);
  batch.Begin(programs.sprite, ortho);
  for (const UIDrawItem& item : items) {
    if (item.maskOnly || item.color.a <= 0.0f || !item.graphic) continue;
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image, item);
    else if (auto* label = dynamic_cast<const TextLabel*>(item.graphic)) DrawText(*label, item);
  }
  batch.End();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlBackend::State::DrawImage(const Image& image, const UIDrawItem& item) {
  RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width == 0 || r.height == 0) return;
  const Matrix4x4 m = rt->localToWorldMatrix();
  Sprite* sprite = image.sprite();
  Texture* texture = sprite ? sprite->texture() : nullptr;
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  batch.SetState(resources.TextureFor(texture), false, item.clipped, item.clipRect);

  if (image.preserveAspect() && sprite && sprite->size().x > 0 && sprite->size().y > 0 &&
      image.type() != ImageType::Sliced) {
    float aspect = sprite->size().x / sprite->size().y;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  auto world = [&](float x, float y) { return m.MultiplyPoint3x4(Vector3(x, y, 0)); };

  Vector4 border = sprite ? sprite->border() : Vector4();
  if (image.type() == ImageType::Sliced && sprite && texture &&
      (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0)) {
    // Nine slices: the corners keep their size (sprite pixels at 100 per canvas unit's worth).
    float unit = 100.0f / std::max(1e-3f, sprite->pixelsPerUnit());
    float l = border.x * unit, b = border.y * unit, rr = border.z * unit, t = border.w * unit;
    float sx = l + rr > r.width ? r.width / (l + rr) : 1.0f, sy = b + t > r.height ? r.height / (b + t) : 1.0f;
    l *= sx, rr *= sx, b *= sy, t *= sy;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        Vector3 c[4] = {world(xs[i], ys[j]), world(xs[i], ys[j + 1]), world(xs[i + 1], ys[j + 1]), world(xs[i + 1], ys[j])};
        Vector2 tc[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
        batch.Quad(c, tc, item.color);
      }
    return;
  }

  if (image.type() != ImageType::Filled) {
    Vector3 c[4] = {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()),
                    world(r.xMax(), r.yMin())};
    Vector2 tc[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    batch.Quad(c, tc, item.color);
    return;
  }
  // Filled: a fan over the visible part, texture mapped as the whole rect would be.
  std::vector<Vector2> shape = image.fillShape();
  if (shape.size() < 3) return;
  auto point = [&](Vector2 n, Vector3* p, Vector2* t) {
    *p = world(r.x + n.x * r.width, r.y + n.y * r.height);
    *t = {uv.x + n.x * uv.width, uv.y + n.y * uv.height};
  };
  for (size_t i = 1; i + 1 < shape.size(); ++i) {
    Vector3 p[3];
    Vector2 t[3];
    point(shape[0], &p[0], &t[0]);
    point(shape[i], &p[1], &t[1]);
    point(shape[i + 1], &p[2], &t[2]);
    batch.Triangle(p, t, item.color);
  }
}

void GlBackend::State::DrawText(const TextLabel& label, const UIDrawItem& item) {
  const FontSet* fonts = FontSet::Default();
  RectTransform* rt = label.rectTransform();
  if (!fonts || !rt || label.text().empty() || label.fontSize() <= 0) return;
  const Font& font = fonts->face(label.fontStyle());
  const int face = fonts->faceIndex(label.fontStyle());
  const bool slant = fonts->slanted(label.fontStyle());
  const Rect r = rt->rect();
  const Matrix4x4 m = rt->localToWorldMatrix();
  // Pixels per canvas unit of this rect (the canvas scale and any scale on the way).
  const float scale = m.MultiplyVector(Vector3(0, 1, 0)).magnitude();
  if (scale <= 1e-6f) return;
  const float pixelsPerEm = label.fontSize() * scale;
  const bool axisAligned = std::fabs(m.m[0][1]) < 1e-4f && std::fabs(m.m[1][0]) < 1e-4f && m.m[0][0] > 0 && m.m[1][1] > 0;

  TextLayout::Layout(font, label.text(), label.fontSize(), label.lineSpacing(), label.wrap() ? r.width : -1, &text);
  const TextAnchor align = label.alignment();
  const float top = r.yMax() - (r.height - text.height) * AnchorFromTop(align);
  batch.SetState(atlas.texture(), true, item.clipped, item.clipRect);

  for (size_t li = 0; li < text.lines.size(); ++li) {
    const TextLayoutResult::Line& line = text.lines[li];
    const float baseline = top - text.ascent - static_cast<float>(li) * text.lineHeight -
                           (text.lineHeight - font.lineHeight() * label.fontSize()) * 0.5f;
    const float left = r.xMin() + (r.width - line.width) * AnchorAlongX(align);
    for (int gi = line.begin; gi < line.end; ++gi) {
      const TextLayoutResult::Glyph& lg = text.glyphs[static_cast<size_t>(gi)];
      const gl::GlyphAtlas::Glyph* g = Glyph(face, font, lg.glyph, pixelsPerEm);
      if (!g || g->empty) continue;
      const float x0 = static_cast<float>(g->xOffset), x1 = static_cast<float>(g->xOffset + g->width);
      const float yTop = static_cast<float>(-g->yOffset), yBottom = static_cast<float>(-g->yOffset - g->height);
      const float shearTop = slant ? yTop * kSlant : 0.0f, shearBottom = slant ? yBottom * kSlant : 0.0f;
      Vector3 c[4];
      if (axisAligned) {
        // Whole pixels: glyph bitmaps land on the pixel grid they were rasterised for.
        Vector3 pen = m.MultiplyPoint3x4(Vector3(left + lg.x, baseline, 0));
        float px = std::round(pen.x), py = std::round(pen.y);
        c[0] = {px + x0 + shearBottom, py + yBottom, pen.z};
        c[1] = {px + x0 + shearTop, py + yTop, pen.z};
        c[2] = {px + x1 + shearTop, py + yTop, pen.z};
        c[3] = {px + x1 + shearBottom, py + yBottom, pen.z};
      } else {
        const float inv = 1.0f / scale;
        const float px = left + lg.x, py = baseline;
        c[0] = m.MultiplyPoint3x4(Vector3(px + (x0 + shearBottom) * inv, py + yBottom * inv, 0));
        c[1] = m.MultiplyPoint3x4(Vector3(px + (x0 + shearTop) * inv, py + yTop * inv, 0));
        c[2] = m.MultiplyPoint3x4(Vector3(px + (x1 + shearTop) * inv, py + yTop * inv, 0));
        c[3] = m.MultiplyPoint3x4(Vector3(px + (x1 + shearBottom) * inv, py + yBottom * inv, 0));
      }
      // Bitmaps are stored top row first: the top edge samples v0.
      Vector2 tc[4] = {{g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}};
      batch.Quad(c, tc, item.color);
    }
  }
}

// ---------------------------------------------------------------- [read-back]

bool GlBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) {
  State& s = *s_;
  if (width <= 0 || height <= 0) return true;
  std::memset(rgba, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const gl::GpuTarget* t = source ? s.resources.FindTarget(source) : (s.screen.fbo ? &s.screen : nullptr);
  if (!t) return true;  // never drawn: transparent black
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
  if (x1 <= x0 || y1 <= y0) return true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, width);
  std::uint8_t* dst = rgba + (static_cast<size_t>(y0 - y) * static_cast<size_t>(width) + static_cast<size_t>(x0 - x)) * 4;
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, dst);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

void GlBackend::ReleaseTarget(RenderTexture* target) {
  if (target) s_->resources.ReleaseTarget(target);
}

}  // namespace engine
