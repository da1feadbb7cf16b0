// The sprite batch (UI and particles) and the glyph atlas.
#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/gl/internal/GlCore.h"

namespace engine::gl {

// ---------------------------------------------------------------- sprite batch

void SpriteBatch::Load() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the pointers are set: each glVertexAttribPointer call records the current
  // array buffer in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
}

// capacity_ goes back to 0 because a buffer made by a later Load has no storage, and the next
// Flush must allocate it.
void SpriteBatch::Unload() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
  capacity_ = 0;
}

// Keeps a pointer to `program`, which must outlive the run up to End. The cached state and the GL
// state are reset together, since SetState skips whatever the cache says is already set. Vertices
// left from before are dropped, not drawn.
void SpriteBatch::Begin(const SpriteProgram& program, const Matrix4x4& mvp) {
  program_ = &program;
  glUseProgram(program.id);
  SetMatrix(program.mvp, mvp);
  // Flush binds its texture without choosing a unit, and the sprite sampler reads unit 0.
  glActiveTexture(GL_TEXTURE0);
  texture_ = 0;
  alphaOnly_ = false;
  glUniform1i(program.alphaOnly, 0);
  clipped_ = false;
  glDisable(GL_SCISSOR_TEST);
  vertices_.clear();
}

void SpriteBatch::End() {
  Flush();
  // A scissor left on would also cut later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  program_ = nullptr;
}

// Call only between Begin and End, as it writes through program_. Sorting draws by texture and
// clip keeps the number of flushes down.
void SpriteBatch::SetState(GLuint texture, bool alphaOnly, bool clipped, const Rect& clip) {
  // The rectangle counts only while clipping is on; two unclipped states match whatever their
  // rectangles hold.
  bool sameClip = clipped == clipped_ && (!clipped || clip == clip_);
  if (texture == texture_ && alphaOnly == alphaOnly_ && sameClip) return;
  // The gathered vertices belong to the old state, so they must be drawn before any of it changes.
  Flush();
  if (alphaOnly != alphaOnly_) glUniform1i(program_->alphaOnly, alphaOnly ? 1 : 0);
  if (!sameClip) {
    if (clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outward so that partly covered pixels stay: a clip from 10.4 to 20.2 starts at 10
      // and is 21 - 10 = 11 wide. An inverted rectangle becomes size 0, since glScissor rejects
      // negative sizes.
      int x0 = static_cast<int>(std::floor(clip.xMin())), y0 = static_cast<int>(std::floor(clip.yMin()));
      int x1 = static_cast<int>(std::ceil(clip.xMax())), y1 = static_cast<int>(std::ceil(clip.yMax()));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  texture_ = texture;
  alphaOnly_ = alphaOnly;
  clipped_ = clipped;
  clip_ = clip;
}

namespace {
// Clamping comes first because an out-of-range value would wrap: 1.2 would give 306, stored as 50.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void SpriteBatch::Push(Vector3 p, Vector2 uv, const std::uint8_t rgba[4]) {
  vertices_.push_back({p.x, p.y, p.z, uv.x, uv.y, {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

// Splits into triangles 0-1-2 and 0-2-3 along the shared diagonal, so the corners must run around
// the edge in order.
void SpriteBatch::Quad(const Vector3 c[4], const Vector2 uv[4], Color color) {
  const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  Push(c[0], uv[0], rgba);
  Push(c[1], uv[1], rgba);
  Push(c[2], uv[2], rgba);
  Push(c[0], uv[0], rgba);
  Push(c[2], uv[2], rgba);
  Push(c[3], uv[3], rgba);
}

void SpriteBatch::Triangle(const Vector3 p[3], const Vector2 uv[3], Color color) {
  const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  for (int i = 0; i < 3; ++i) Push(p[i], uv[i], rgba);
}

void SpriteBatch::Flush() {
  // Lets state changes with nothing gathered cost no draw call.
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (bytes > capacity_) {
    // At least doubles, so a growing batch reallocates rarely: with 2400 bytes held and 2424
    // needed, it takes 4800.
    capacity_ = std::max<GLsizeiptr>(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  // Bound here: uploads between two draws (a new texture, a new glyph) bind their own.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  vertices_.clear();
}

// ---------------------------------------------------------------- glyph atlas

void GlyphAtlas::Load() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Starts with zero coverage, so the gaps between glyphs sample as transparent.
  std::vector<std::uint8_t> zero(static_cast<size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlyphAtlas::Unload() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  glyphs_.clear();
}

// Only the bookkeeping is cleared; new bitmaps overwrite the old pixels. Glyph pointers from Find
// are invalid afterwards, and vertices not yet flushed would sample the wrong glyphs.
void GlyphAtlas::Reset() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Returned pointers survive later insertions, as unordered_map does not move its elements.
const GlyphAtlas::Glyph* GlyphAtlas::Find(const GlyphKey& glyphKey, const Font& font) {
  const auto quarter = static_cast<std::uint64_t>(glyphKey.quarterPixels);
  // Face in the top 8 bits, size in the next 24, glyph in the low 32: face 1, size 48, glyph 65
  // give 0x0100003000000041. Larger face or size values would make keys collide.
  std::uint64_t key = (static_cast<std::uint64_t>(glyphKey.face) << 56) | (quarter << 32) |
                      static_cast<std::uint32_t>(glyphKey.glyph);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;

  Glyph g;
  int w = 0, h = 0, xo = 0, yo = 0;
  if (font.Rasterize(glyphKey.glyph, glyphKey.pixelsPerEm(), &scratch_, &w, &h, &xo, &yo)) {
    // Cached as empty rather than returned as null, because no Reset could ever make room for it.
    if (w + 2 > kSize || h + 2 > kSize) return &glyphs_.emplace(key, g).first->second;  // absurd size: skip
    // Opens a new shelf below the tallest glyph of this one: at x 1000, a width of 30 needs 1031
    // of 1024.
    if (shelfX_ + w + 1 > kSize) {
      shelfY_ += shelfHeight_ + 1;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    // Nothing is cached here, so asking again after Reset rasterises the glyph anew.
    if (shelfY_ + h + 1 > kSize) return nullptr;  // full
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed; with GL's default alignment of 4, a row 7 bytes wide would be read
    // as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Bitmaps come top row first: stored so, the quad's top edge samples v0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    g.empty = false;
    g.u0 = static_cast<float>(shelfX_) / kSize;
    g.v0 = static_cast<float>(shelfY_) / kSize;
    g.u1 = static_cast<float>(shelfX_ + w) / kSize;
    g.v1 = static_cast<float>(shelfY_ + h) / kSize;
    // The spare column keeps linear filtering from picking up the neighbouring glyph.
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
  }
  // A glyph that Rasterize returned false for is stored as empty too, so it is not tried again on
  // each use.
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::gl
