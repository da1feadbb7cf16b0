// The UI's overlay quads (engine/ui/internal/UIQuads.h).
#include "engine/ui/internal/UIQuads.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FrameDescription.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace engine::internal {

namespace {

// Corners and UVs run lower left, upper left, upper right, lower right; the two arrays must keep
// the same order or the picture turns or flips.
Quad MakeQuad(const Vector3 corners[4], const Vector2 uv[4], Color color) {
  Quad q;
  std::copy(corners, corners + 4, q.corners);
  std::copy(uv, uv + 4, q.uv);
  q.color = color;
  return q;
}

}  // namespace

void UIQuads::Append(const std::vector<UIDrawItem>& items, QuadList& overlay) {
  for (const UIDrawItem& item : items) {
    // The item's alpha already includes the canvas groups above it, so a group faded to zero drops
    // all its graphics here.
    if (item.maskOnly || item.color.a <= 0.0f || !item.graphic) continue;
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) AddImage(*image, item, overlay);
    else if (auto* label = dynamic_cast<const TextLabel*>(item.graphic)) AddText(*label, item, overlay);
  }
}

void UIQuads::AddImage(const Image& image, const UIDrawItem& item, QuadList& overlay) {
  RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // An empty rect shows nothing, and a zero height would divide by zero in the aspect test below.
  if (r.width == 0 || r.height == 0) return;
  const Matrix4x4 m = rt->localToWorldMatrix();
  Sprite* sprite = image.sprite();
  Texture* texture = sprite ? sprite->texture() : nullptr;
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  QuadState state;
  state.texture = texture;
  state.clipped = item.clipped;
  state.clip = item.clipRect;

  // Shrinks the rect to the sprite's proportions and centres it. A 200 by 100 sprite has aspect 2;
  // in a 300 by 100 rect the ratio 3 is wider, so the width becomes 200 and x moves in by 50.
  // Sliced images skip this because their middle parts are meant to stretch.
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
    // The border holds left, bottom, right, top in sprite pixels. At 200 pixels per unit the
    // factor is 0.5, so a 20 pixel border takes 10 canvas units.
    float l = border.x * unit, b = border.y * unit, rr = border.z * unit, t = border.w * unit;
    // Opposite borders that don't fit shrink together instead of overlapping: 30 + 30 in a width
    // of 40 scales by 2/3 to 20 each, leaving no middle column.
    float sx = l + rr > r.width ? r.width / (l + rr) : 1.0f, sy = b + t > r.height ? r.height / (b + t) : 1.0f;
    l *= sx, rr *= sx, b *= sy, t *= sy;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Texture cuts use the unshrunk border, so a squeezed corner still shows its whole piece of
    // the sprite.
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Skips slices without area, such as the side of a zero border or a middle squeezed away.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        Vector3 c[4] = {world(xs[i], ys[j]), world(xs[i], ys[j + 1]), world(xs[i + 1], ys[j + 1]), world(xs[i + 1], ys[j])};
        Vector2 tc[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
        overlay.Add(state, MakeQuad(c, tc, item.color));
      }
    return;
  }

  if (image.type() != ImageType::Filled) {
    Vector3 c[4] = {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()),
                    world(r.xMax(), r.yMin())};
    Vector2 tc[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    overlay.Add(state, MakeQuad(c, tc, item.color));
    return;
  }
  // Filled: a fan over the visible part, texture mapped as the whole rect would be.
  std::vector<Vector2> shape = image.fillShape();
  if (shape.size() < 3) return;
  auto point = [&](Vector2 n, Vector3* p, Vector2* t) {
    *p = world(r.x + n.x * r.width, r.y + n.y * r.height);
    *t = {uv.x + n.x * uv.width, uv.y + n.y * uv.height};
  };
  Quad fan;
  fan.triangle = true;
  fan.color = item.color;
  // Every triangle shares point 0, so n points give n - 2 triangles: five points make three. This
  // covers the shape exactly only while its points go round in order and point 0 sees all of them,
  // as in a convex shape.
  for (size_t i = 1; i + 1 < shape.size(); ++i) {
    point(shape[0], &fan.corners[0], &fan.uv[0]);
    point(shape[i], &fan.corners[1], &fan.uv[1]);
    point(shape[i + 1], &fan.corners[2], &fan.uv[2]);
    overlay.Add(state, fan);
  }
}

void UIQuads::AddText(const TextLabel& label, const UIDrawItem& item, QuadList& overlay) {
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
  // Text scaled to nothing is dropped here, before the division by scale further down.
  if (scale <= 1e-6f) return;
  const float pixelsPerEm = label.fontSize() * scale;
  // True only without rotation, skew or mirroring in the plane; only then can glyphs be placed
  // straight in screen pixels.
  const bool axisAligned = std::fabs(m.m[0][1]) < 1e-4f && std::fabs(m.m[1][0]) < 1e-4f && m.m[0][0] > 0 && m.m[1][1] > 0;

  TextLayout::Layout(font, label.text(), label.fontSize(), label.lineSpacing(), label.wrap() ? r.width : -1, &layout_);
  const TextAnchor align = label.alignment();
  // Y grows upwards, so the text block hangs down from yMax: 40 units of text in a height of 100
  // leave 60 free, and middle alignment starts 30 below the top.
  const float top = r.yMax() - (r.height - layout_.height) * AnchorFromTop(align);
  QuadState state;
  state.source = QuadTexture::Glyphs;
  state.clipped = item.clipped;
  state.clip = item.clipRect;
  Quad quad;
  quad.color = item.color;

  for (size_t li = 0; li < layout_.lines.size(); ++li) {
    const TextLayoutResult::Line& line = layout_.lines[li];
    // Extra line spacing is split evenly above and below each line: a line height of 30 where the
    // font's own is 24 lowers the baseline by 3.
    const float baseline = top - layout_.ascent - static_cast<float>(li) * layout_.lineHeight -
                           (layout_.lineHeight - font.lineHeight() * label.fontSize()) * 0.5f;
    // Each line is aligned by its own width, so centred lines of different lengths start at
    // different places.
    const float left = r.xMin() + (r.width - line.width) * AnchorAlongX(align);
    for (int gi = line.begin; gi < line.end; ++gi) {
      const TextLayoutResult::Glyph& lg = layout_.glyphs[static_cast<size_t>(gi)];
      quad.glyph = GlyphKey::At(face, lg.glyph, pixelsPerEm);
      // The box is looked up with the key's own size, not pixelsPerEm, so the quad matches the
      // glyph the key names.
      const GlyphBox& g = font.Box(quad.glyph.glyph, quad.glyph.quarterPixels);
      // Skipping needs no pen step, since lg.x is already the glyph's place in its line.
      if (g.empty()) continue;
      const float x0 = static_cast<float>(g.xOffset), x1 = static_cast<float>(g.xOffset + g.width);
      // Box offsets count downwards from the baseline and are negated here: an offset of -10 with
      // height 12 gives a top at 10 and a bottom at -2.
      const float yTop = static_cast<float>(-g.yOffset), yBottom = static_cast<float>(-g.yOffset - g.height);
      // The slant shifts each edge in proportion to its height over the baseline, so parts below
      // it lean the other way and the baseline stays put.
      const float shearTop = slant ? yTop * FontSet::kSlant : 0.0f, shearBottom = slant ? yBottom * FontSet::kSlant : 0.0f;
      Vector3* c = quad.corners;
      if (axisAligned) {
        // Whole pixels: glyph bitmaps land on the pixel grid they were rasterised for.
        Vector3 pen = m.MultiplyPoint3x4(Vector3(left + lg.x, baseline, 0));
        float px = std::round(pen.x), py = std::round(pen.y);
        c[0] = {px + x0 + shearBottom, py + yBottom, pen.z};
        c[1] = {px + x0 + shearTop, py + yTop, pen.z};
        c[2] = {px + x1 + shearTop, py + yTop, pen.z};
        c[3] = {px + x1 + shearBottom, py + yBottom, pen.z};
      } else {
        // Box sizes are in pixels but the matrix takes canvas units, so they are divided by the
        // scale first: at scale 2, 8 pixels go in as 4 units and come out as 8 again.
        const float inv = 1.0f / scale;
        const float px = left + lg.x, py = baseline;
        c[0] = m.MultiplyPoint3x4(Vector3(px + (x0 + shearBottom) * inv, py + yBottom * inv, 0));
        c[1] = m.MultiplyPoint3x4(Vector3(px + (x0 + shearTop) * inv, py + yTop * inv, 0));
        c[2] = m.MultiplyPoint3x4(Vector3(px + (x1 + shearTop) * inv, py + yTop * inv, 0));
        c[3] = m.MultiplyPoint3x4(Vector3(px + (x1 + shearBottom) * inv, py + yBottom * inv, 0));
      }
      overlay.Add(state, quad);
    }
  }
}

}  // namespace engine::internal
