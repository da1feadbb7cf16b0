// The OpenGL backend (engine/render/gl/GlBackend.h): draws frame descriptions.
//
// Sections: [state] [frame] [cameras] [meshes] [quads] [outlines] [read-back]
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/internal/GlCore.h"

namespace engine {

// ---------------------------------------------------------------- [state]

namespace {

// The key light: from above, left and in front (the camera's side of the stage).
const Vector3 kToLight = Vector3(-0.4f, 0.75f, -0.55f).normalized();

}  // namespace

// What lives as long as the backend: the context, the GPU-side helpers and the flags and counts of
// the frame being drawn. The drawing methods pass GL state on to one another, so each leaves set
// what the next one counts on.
struct GlBackend::State {
  std::shared_ptr<GlContext> context;
  gl::Programs programs;
  gl::Resources resources;
  gl::SpriteBatch batch;
  gl::GlyphAtlas atlas;
  gl::GpuTarget screen;
  // Set once from the shader load. While false, DrawCamera and the overlay are skipped, but
  // DrawFrame still clears the screen to black.
  bool ready = false;
  // True only inside DrawFrame. It decides whether DrawMesh may reuse a baked pose and whether a
  // single camera has to sweep dead resources itself.
  bool inFrame = false;
  bool reportedError = false;
  // DrawFrame fills current and copies it to last at its end, so lastFrameStats never shows a
  // half-counted frame. Counts from a camera drawn between frames go into current and are dropped
  // when the next frame resets it.
  FrameStats current, last;
  // Skinned renderers bake once a frame, however many cameras or slots draw them.
  std::vector<std::pair<Renderer*, Mesh*>> baked;
  // Must match the blend function set in GL, because SetQuadBlend skips the GL call when the mode
  // looks unchanged. Whoever sets the function for quads directly sets this too.
  BlendMode quadBlend = BlendMode::Alpha;  // of the quads being batched

  Mesh* DrawMesh(Renderer* r);
  void EnsureScreen(int width, int height);
  void BindTarget(const CameraFrame& camera, int* width, int* height);
  void DrawCamera(const CameraFrame& camera);
  void DrawMeshItem(const MeshItem& item);
  void DrawOutline(const OutlineItem& outline, const Matrix4x4& viewProj);
  void BeginWorldQuads(const Matrix4x4& viewProj);
  void EndWorldQuads();
  void DrawBatches(const QuadList& list, int begin, int end);
  void DrawParticles(const CameraFrame& camera, const Matrix4x4& viewProj);
  void DrawOverlay(const QuadList& overlay);
  GLuint QuadTextureFor(const QuadState& state);
  void SetQuadBlend(BlendMode blend);
  // The glyph from the atlas; a full atlas starts over (after the batch has drawn what still
  // samples it). Null when the glyph cannot be placed at all.
  const gl::GlyphAtlas::Glyph* Glyph(const GlyphKey& key);
};

// Takes a share of the context and makes it current before any helper loads, since loading needs a
// current context. Only the shader load decides ready.
GlBackend::GlBackend(std::shared_ptr<GlContext> context) : s_(std::make_unique<State>()) {
  assert(context && "GlBackend needs a GL context: open one with GlContext::Open (or use the null backend)");
  s_->context = std::move(context);
  s_->context->MakeCurrent();
  s_->ready = s_->programs.Load();
  s_->resources.Load();
  s_->batch.Load();
  s_->atlas.Load();
  if (!s_->ready) Log::Error("gl: the shaders could not be made; frames stay empty");
}

// The GL objects can be deleted only while their context is current and alive. So everything is
// unloaded here by hand, before the state and its share of the context go.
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
void GlBackend::Finish() { glFinish(); }

// ---------------------------------------------------------------- [frame]

void GlBackend::State::EnsureScreen(int width, int height) {
  // A minimised or empty window may ask for size 0; at least 1 x 1 keeps the framebuffer valid.
  width = std::max(1, width);
  height = std::max(1, height);
  // Remade only on a new size, so a steady screen costs nothing here.
  if (screen.fbo && screen.width == width && screen.height == height) return;
  gl::MakeFramebuffer(screen, width, height, 24);
}

// Draws in a fixed order: release dead resources, size and clear the screen, the cameras in list
// order, then the overlay on top. The result stays in the screen framebuffer until Present or
// ReadPixels fetches it.
void GlBackend::DrawFrame(const FrameDescription& frame) {
  State& s = *s_;
  s.inFrame = true;
  // Cleared at both ends of the frame: poses must be baked anew each frame, and the raw renderer
  // and mesh pointers must not outlive it.
  s.baked.clear();
  s.current = {};
  s.batch.ResetCounts();
  s.resources.Sweep();
  s.EnsureScreen(frame.screenWidth, frame.screenHeight);
  // What no camera covers is black.
  glBindFramebuffer(GL_FRAMEBUFFER, s.screen.fbo);
  glViewport(0, 0, s.screen.width, s.screen.height);
  // glClear obeys the scissor box and the colour and depth masks. All are reset first, or state
  // left by earlier drawing would keep parts of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const CameraFrame& camera : frame.cameras) s.DrawCamera(camera);

  // The batch keeps one running count for the frame, so the overlay's share is the difference.
  // With 12 calls before and 15 after, uiDrawCalls is 3, and those 3 also join the total.
  const int before = s.batch.drawCalls();
  if (s.ready) s.DrawOverlay(frame.overlay);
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

void GlBackend::DrawCamera(const CameraFrame& camera) {
  // A camera drawn by hand (a capture) between frames: headless, there may be no frame at all to
  // release what died since the last one.
  if (!s_->inFrame) s_->resources.Sweep();
  s_->DrawCamera(camera);
}

// Only copies into framebuffer 0; showing it is left to the context's Swap. Before a first frame
// there is no screen framebuffer and the window just turns black.
void GlBackend::Present(int drawableWidth, int drawableHeight) {
  State& s = *s_;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!s.screen.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
  // Equal sizes copy pixel for pixel; otherwise the picture is stretched with linear filtering,
  // without keeping its aspect ratio.
  glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                    s.screen.width == drawableWidth && s.screen.height == drawableHeight ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---------------------------------------------------------------- [cameras]

void GlBackend::State::BindTarget(const CameraFrame& camera, int* width, int* height) {
  if (camera.target) {
    gl::GpuTarget& t = resources.TargetFor(camera.target);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    *width = t.width;
    *height = t.height;
  } else {
    EnsureScreen(camera.targetWidth, camera.targetHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    *width = screen.width;
    *height = screen.height;
  }
}

// Clears the camera's rect, then draws its runs in list order, its particles and last its
// outlines. Mesh uniforms that hold for the whole camera are set once here, and the item methods
// rely on them.
void GlBackend::State::DrawCamera(const CameraFrame& camera) {
  if (!ready || !camera.camera) return;
  int tw = 0, th = 0;
  BindTarget(camera, &tw, &th);
  ++current.cameras;
  // The camera's rect within its target, cut to the target.
  int x0 = std::clamp(camera.x, 0, tw), y0 = std::clamp(camera.y, 0, th);
  int x1 = std::clamp(camera.x + camera.width, 0, tw), y1 = std::clamp(camera.y + camera.height, 0, th);
  if (x1 <= x0 || y1 <= y0) return;
  // The viewport keeps the uncut rect so the projection is not squeezed; only the scissor is cut
  // to the target. With x = -10, width = 100 and a target 64 wide, the viewport spans -10 to 90
  // and the scissor 0 to 64.
  glViewport(camera.x, camera.y, camera.width, camera.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // Skybox clears to the background colour just like SolidColor. Depth keeps the colours already
  // there, so this camera draws over earlier ones, and any other flag clears nothing.
  GLbitfield clear = 0;
  if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (camera.clearFlags == CameraClearFlags::Depth) {
    clear = GL_DEPTH_BUFFER_BIT;
  }
  if (clear) {
    glClearDepth(1.0);
    glClear(clear);
  }

  // The starting state for the mesh runs. Each mesh item sets its own culling, blending, depth
  // writing and winding again, so items do not depend on what was drawn before them.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // a later queue at the same depth (a garment over its base) wins
  glFrontFace(GL_CW);      // the engine's front faces are clockwise
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const Matrix4x4 viewProj = camera.projection * camera.view;
  const gl::MeshProgram& p = programs.mesh;
  glUseProgram(p.id);
  gl::SetMatrix(p.viewProj, viewProj);
  glUniform3f(p.lightDir, kToLight.x, kToLight.y, kToLight.z);
  glUniform3f(p.cameraPos, camera.position.x, camera.position.y, camera.position.z);
  // DrawMeshItem never sets inflate, so it has to be 0 before the first item. A mask channel of -1
  // stands for no paint.
  glUniform1f(p.inflate, 0.0f);
  glUniform1i(p.maskChannel, -1);
  glActiveTexture(GL_TEXTURE0);
  const int callsBefore = batch.drawCalls();
  // Runs keep meshes and world quads in the order the frame description gives. begin and end index
  // the mesh list or the batch list, depending on the kind of run, and end is exclusive.
  for (const DrawRun& run : camera.runs) {
    if (!run.quads) {
      for (int i = run.begin; i < run.end; ++i) DrawMeshItem(camera.meshes[static_cast<size_t>(i)]);
      continue;
    }
    BeginWorldQuads(viewProj);
    DrawBatches(camera.world, run.begin, run.end);
    EndWorldQuads();
  }
  // Mesh items add to current.drawCalls themselves; only the batch's calls are added here, as a
  // difference, so nothing counts twice.
  current.drawCalls += batch.drawCalls() - callsBefore;

  DrawParticles(camera, viewProj);

  // Outlines over the camera's own items: the scene's depth hides a hull where the object (or
  // anything in front of it) is; hulls write none, so outlines never hide one another.
  if (!camera.outlines.empty()) {
    glDepthMask(GL_FALSE);
    for (const OutlineItem& o : camera.outlines) DrawOutline(o, viewProj);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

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
  // Swapping the indices of the inverse transposes it, and out is filled row by row. A scale of
  // (2, 1, 1) gives a diagonal of 0.5, 1, 1, so the results are not unit length in general.
  Matrix4x4 inv = model.inverse();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = inv.m[c][r];
}

// A mirroring transform (negative scale) turns the windings around.
void ApplyWinding(const Matrix4x4& m) {
  // Determinant of the upper 3x3, whose sign tells mirroring. A scale of (-1, 1, 1) gives -1, so
  // counter-clockwise becomes the front and culling still removes the right side; mirroring two
  // axes gives +1 and changes nothing.
  float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
              m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
              m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
  glFrontFace(det < 0 ? GL_CCW : GL_CW);
}

// The mesh program must be in use, because glUniform calls write to the current program. This also
// sets the front face, so it is called for every mesh and hull.
void SetModel(const gl::MeshProgram& p, const Matrix4x4& model) {
  float normal[9];
  NormalMatrix(model, normal);
  ApplyWinding(model);
  gl::SetMatrix(p.model, model);
  // GL_TRUE has GL transpose the matrix, since NormalMatrix wrote it in rows and GL expects
  // columns.
  glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, normal);
}

// The mode names the side that is removed. Which side counts as front comes from ApplyWinding.
void ApplyCull(CullMode cull) {
  if (cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);
  }
}

// Blending of a non-opaque draw: straight alpha, or added light; the target's alpha accumulates
// coverage either way.
void ApplyBlendFunc(BlendMode blend) {
  // Additive leaves the target's alpha as it was. Alpha blending builds it up: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 × 0.5 = 0.75.
  if (blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Needs the mesh's vertex array bound, as that holds the index buffer. GL wants the start as a
// byte offset: index 6 becomes 24.
void DrawRange(const gl::GpuMesh::Range& range) {
  glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(range.start) * sizeof(std::uint32_t)));
}

}  // namespace

// Draws one submesh with its resolved surface. It expects DrawCamera's program, view and light
// uniforms, and texture unit 0 active.
void GlBackend::State::DrawMeshItem(const MeshItem& item) {
  if (!item.renderer) return;
  const gl::GpuMesh* g = resources.MeshFor(DrawMesh(item.renderer));
  if (!g || g->subMeshes.empty()) return;
  // An out-of-range submesh falls to the nearest one: with two submeshes, 5 becomes 1 and -1
  // becomes 0. The check above guarantees that there is at least one.
  const gl::GpuMesh::Range range = g->subMeshes[static_cast<size_t>(std::clamp(item.subMesh, 0, static_cast<int>(g->subMeshes.size()) - 1))];
  if (range.count <= 0) return;

  const gl::MeshProgram& p = programs.mesh;
  const SurfaceState& s = item.surface;
  SetModel(p, item.model);
  gl::SetColor(p.color, s.color);
  gl::SetColor(p.hColor, s.highlight);
  gl::SetColor(p.sColor, s.shadow);
  gl::SetColor(p.specColor, s.specular);
  glUniform3f(p.ramp, s.rampThreshold, s.rampSmooth, s.shininess);
  glUniform1i(p.mode, s.shading == Shading::Unlit ? gl::kUnlit : gl::kToon);
  glUniform1f(p.cutoff, s.cutoff);
  glUniform4f(p.texST, s.mainTextureST.x, s.mainTextureST.y, s.mainTextureST.z, s.mainTextureST.w);
  glBindTexture(GL_TEXTURE_2D, resources.TextureFor(s.mainTexture));
  const bool paint = item.paintMask != nullptr;
  if (paint) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources.TextureFor(item.paintMask));  // uploads on a new version only
    // Unit 0 is made active again because the next item binds its main texture without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE0);
  }
  glUniform1i(p.maskChannel, paint ? item.paintChannel : -1);

  ApplyCull(s.cull);
  // Blended surfaces are still depth tested but write no depth, so they do not hide what is drawn
  // behind them later.
  if (s.blend != BlendMode::Opaque) {
    glEnable(GL_BLEND);
    ApplyBlendFunc(s.blend);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  glBindVertexArray(g->vao);
  DrawRange(range);
  glBindVertexArray(0);
  if (paint) glUniform1i(p.maskChannel, -1);
  ++current.drawCalls;
  current.triangles += range.count / 3;
}

// ---------------------------------------------------------------- [quads]

void GlBackend::State::BeginWorldQuads(const Matrix4x4& viewProj) {
  batch.Begin(programs.sprite, viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);  // tested against the scene, hiding nothing behind
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  quadBlend = BlendMode::Alpha;
  ApplyBlendFunc(quadBlend);
}

void GlBackend::State::EndWorldQuads() {
  // End comes first, so gathered quads are drawn while depth writing is still off.
  batch.End();
  glEnable(GL_SCISSOR_TEST);  // the batch drops it; the camera's rect is still set
  glDepthMask(GL_TRUE);
  // The program object kept the uniforms DrawCamera gave it, so making it current again is enough
  // for the next mesh run.
  glUseProgram(programs.mesh.id);
}

GLuint GlBackend::State::QuadTextureFor(const QuadState& state) {
  switch (state.source) {
    case QuadTexture::Given: return resources.TextureFor(state.texture);
    case QuadTexture::SoftDisc: return resources.softDisc();
    case QuadTexture::Glyphs: return atlas.texture();
  }
  return resources.white();
}

void GlBackend::State::SetQuadBlend(BlendMode blend) {
  if (blend == quadBlend) return;
  // The flush must precede the new blend function, because gathered quads are drawn with whatever
  // function is set at that moment.
  batch.Flush();  // what was gathered blends the old way
  quadBlend = blend;
  ApplyBlendFunc(blend);
}

// Looks the glyph up and, if that fails, empties the atlas and tries once more. A second failure
// returns null, and DrawBatches then skips that quad. Without a font set no text is drawn.
const gl::GlyphAtlas::Glyph* GlBackend::State::Glyph(const GlyphKey& key) {
  const FontSet* fonts = FontSet::Default();
  if (!fonts || key.face < 0) return nullptr;
  const Font& font = fonts->faceAt(key.face);
  if (const gl::GlyphAtlas::Glyph* g = atlas.Find(key, font)) return g;
  batch.Flush();  // what was gathered still samples the old atlas
  atlas.Reset();
  return atlas.Find(key, font);
}

// Feeds the batches from begin up to, but not including, end to the sprite batch. The caller must
// have called batch.Begin and set the starting blend mode.
void GlBackend::State::DrawBatches(const QuadList& list, int begin, int end) {
  for (int b = begin; b < end; ++b) {
    const QuadList::Batch& qb = list.batches[static_cast<size_t>(b)];
    // Blend comes before the texture state, so a change of blend first flushes the quads of the
    // previous batch under their own state.
    SetQuadBlend(qb.state.blend);
    const bool glyphs = qb.state.source == QuadTexture::Glyphs;
    batch.SetState(QuadTextureFor(qb.state), glyphs, qb.state.clipped, qb.state.clip);
    for (int i = qb.begin; i < qb.end; ++i) {
      const Quad& q = list.quads[static_cast<size_t>(i)];
      if (glyphs) {
        const gl::GlyphAtlas::Glyph* g = Glyph(q.glyph);
        if (!g || g->empty) continue;
        // Bitmaps are stored top row first: the top edge samples v0.
        const Vector2 uv[4] = {{g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}};
        batch.Quad(q.corners, uv, q.color);
      } else if (q.triangle) {
        batch.Triangle(q.corners, q.uv, q.color);
      } else {
        batch.Quad(q.corners, q.uv, q.color);
      }
    }
  }
}

// Draws all particle batches after the camera's runs, tested against the scene's depth but writing
// none. Like world quads, they start in Alpha mode and hand back to the mesh program.
void GlBackend::State::DrawParticles(const CameraFrame& camera, const Matrix4x4& viewProj) {
  if (camera.particles.batches.empty()) return;
  const int before = batch.drawCalls();
  batch.Begin(programs.sprite, viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  quadBlend = BlendMode::Alpha;
  ApplyBlendFunc(quadBlend);
  DrawBatches(camera.particles, 0, static_cast<int>(camera.particles.batches.size()));
  batch.End();
  current.drawCalls += batch.drawCalls() - before;
  glDepthMask(GL_TRUE);
  glUseProgram(programs.mesh.id);
}

// Draws the UI into the screen framebuffer over the full size, after the cameras. One unit is one
// pixel, with (0, 0) at the bottom left.
void GlBackend::State::DrawOverlay(const QuadList& overlay) {
  if (overlay.batches.empty()) return;
  const int width = screen.width, height = screen.height;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  glViewport(0, 0, width, height);
  // Without a depth test the list order alone decides what covers what.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  quadBlend = BlendMode::Alpha;
  ApplyBlendFunc(quadBlend);
  // Screen pixels.
  Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -100000, 100000);
  batch.Begin(programs.sprite, ortho);
  DrawBatches(overlay, 0, static_cast<int>(overlay.batches.size()));
  batch.End();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------- [outlines]

// An inverted hull: the back faces of the renderer, pushed out along the normals, in a flat colour.
void GlBackend::State::DrawOutline(const OutlineItem& o, const Matrix4x4& viewProj) {
  if (!o.renderer) return;
  if (o.color.a < 1.0f) {
    glEnable(GL_BLEND);
    ApplyBlendFunc(BlendMode::Alpha);
  } else {
    glDisable(GL_BLEND);
  }
  const gl::GpuMesh* g = resources.MeshFor(DrawMesh(o.renderer));
  if (!g || g->subMeshes.empty()) return;
  const gl::MeshProgram& p = programs.mesh;
  glUseProgram(p.id);
  gl::SetMatrix(p.viewProj, viewProj);
  SetModel(p, o.model);
  glUniform1f(p.inflate, o.inflate);
  gl::SetColor(p.color, o.color);
  glUniform1i(p.mode, gl::kUnlit);
  glUniform1f(p.cutoff, -1.0f);
  glUniform1i(p.maskChannel, -1);
  // Scale 1, offset 0 and the white texture leave the outline colour as the only input.
  glUniform4f(p.texST, 1, 1, 0, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resources.white());
  // With front faces removed, the pushed-out far side shows only where it sticks out past the
  // object, which makes the rim.
  ApplyCull(CullMode::Front);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(g->vao);
  for (const gl::GpuMesh::Range& range : g->subMeshes) {
    if (range.count <= 0) continue;
    DrawRange(range);
    ++current.drawCalls;
    current.triangles += range.count / 3;
  }
  glBindVertexArray(0);
  // Back to 0, the value ordinary mesh items rely on.
  glUniform1f(p.inflate, 0.0f);
}

// ---------------------------------------------------------------- [read-back]

bool GlBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) {
  State& s = *s_;
  if (width <= 0 || height <= 0) return true;
  std::memset(rgba, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Only looks the target up and makes none, so reading a target that was never drawn creates no
  // GPU object.
  const gl::GpuTarget* t = source ? s.resources.FindTarget(source) : (s.screen.fbo ? &s.screen : nullptr);
  if (!t) return true;  // never drawn: transparent black
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
  if (x1 <= x0 || y1 <= y0) return true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Rows in the buffer are the full requested width apart, even when the clipped block is
  // narrower.
  glPixelStorei(GL_PACK_ROW_LENGTH, width);
  // Moves to where the clipped block starts in the buffer. With x = -2, y = 0 and width = 4, x0 is
  // 0 and the first pixel lands at byte 8.
  std::uint8_t* dst = rgba + (static_cast<size_t>(y0 - y) * static_cast<size_t>(width) + static_cast<size_t>(x0 - x)) * 4;
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, dst);
  // Pack state is global to the context, so the row length goes back to its default for later
  // reads.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

void GlBackend::ReleaseTarget(RenderTexture* target) {
  if (target) s_->resources.ReleaseTarget(target);
}

}  // namespace engine
