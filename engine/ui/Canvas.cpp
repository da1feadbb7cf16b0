/*
 * Fits a root canvas to the screen and works out how many pixels one canvas unit covers. Waking,
 * enabling and changes to the reference resolution or match value all lead to ApplyScreenSize,
 * which writes the rect transform only on a root canvas. scaleFactor takes its settings from
 * rootCanvas on each call, so a nested canvas reports the root's scale even if its own settings
 * differ.
 */
#include "engine/core/CachedCast.h"
#include "engine/core/CachedCast.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ATELIER_REFLECT(Canvas) {
  b.Field("sortingOrder", &Canvas::sortingOrder_)
      .Field("overrideSorting", &Canvas::overrideSorting_)
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::Awake() {
  EnsureRectTransform(gameObject());
  UISystem::Attach();
  ApplyScreenSize();
}

void Canvas::OnEnable() { ApplyScreenSize(); }

void Canvas::SetReferenceResolution(Vector2 v) {
  referenceResolution_ = v;
  ApplyScreenSize();
}

void Canvas::SetMatchWidthOrHeight(float v) {
  matchWidthOrHeight_ = std::clamp(v, 0.0f, 1.0f);
  ApplyScreenSize();
}

RectTransform* Canvas::rectTransform() const { return gameObject() ? CachedCast<RectTransform>(transform()) : nullptr; }

// Disabled or inactive canvases above are skipped, so this answer can change when an ancestor
// canvas is switched on or off.
bool Canvas::isRootCanvas() const {
  if (!gameObject()) return true;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  if (!gameObject()) return const_cast<Canvas*>(root);
  // Keeps overwriting root on the way up, so the topmost active canvas wins, not the nearest.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) root = c;
  return const_cast<Canvas*>(root);
}

float Canvas::ComputeScaleFactor(Vector2 reference, Vector2 screen, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space makes opposite ratios cancel: width ×2 and height ×0.5 at match 0.5 give
  // log 1 and -1, blended to 0, so the scale is 1; a linear blend would give 1.25.
  float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return ComputeScaleFactor(root->referenceResolution_, screen, root->matchWidthOrHeight_);
}

void Canvas::ApplyScreenSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  float s = ComputeScaleFactor(referenceResolution_, screen, matchWidthOrHeight_);
  // With reference 1080 × 1920, screen 540 × 1200 and match 0, s is 0.5 and the size 1080 × 2400
  // units, which scales back to exactly the screen.
  Vector2 size = screen / s;
  // Each property is compared first, so a repeated call on an unchanged screen writes nothing to
  // the transform.
  if (!(rt->anchorMin() == Vector2{}) || !(rt->anchorMax() == Vector2{})) rt->SetAnchors({}, {});
  if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
  if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
  Vector3 center{screen.x * 0.5f, screen.y * 0.5f, 0};
  if (!(rt->position() == center)) rt->SetPosition(center);
  if (!(rt->rotation() == Quaternion::identity())) rt->SetRotation(Quaternion::identity());
  Vector3 scale{s, s, s};
  if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() { UISystem::UpdateCanvases(); }

}  // namespace engine
