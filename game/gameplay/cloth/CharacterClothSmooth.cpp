/*
 * Runs the ironing of one garment, from locked painting to the finished signal. Awake finds the
 * paintable and the counter, and OnEnable can subscribe only to a counter that is known by then.
 * Activate unlocks painting and gives the overlay a collider; from there each counter report
 * passes through HandleClearCompletion, which calls Complete once few enough crumples are left.
 * The _active flag ties these together: it stops Start from locking a running step and makes
 * reports outside the step count for nothing but history.
 */
#include "game/gameplay/cloth/CharacterClothSmooth.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/platform/painting/PaintableMesh.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/leveling/LevelTuning.h"

using engine::PaintableMesh;
using engine::PaintableTexture;
using engine::Vector3;

ATELIER_REFLECT(CharacterClothSmooth) {
  b.Field("_renderer", &CharacterClothSmooth::_renderer)
      .Field("_clothRenderer", &CharacterClothSmooth::_clothRenderer)
      .Field("_targetValue", &CharacterClothSmooth::_targetValue)
      .Field("_counter", &CharacterClothSmooth::_counter);
}

CharacterClothSmooth::CharacterClothSmooth() = default;
CharacterClothSmooth::~CharacterClothSmooth() = default;

namespace {

void SetTexturesEnabled(PaintableMesh* paintable, bool enabled) {
  for (PaintableTexture* texture : paintable->textures()) texture->SetEnabled(enabled);
}

// The whole text as an integer, blanks around it allowed.
bool ParseCount(const std::string& text, int* value) {
  // Blanks are trimmed at both ends first, so " 12 \n" reads as 12, while empty or all-blank text
  // fails.
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  if (begin == end) return false;
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  if (*begin == '+') ++begin;
  // Parsing has to reach the end of the text: "12.5" stops at the point and "12%" at the sign, so
  // both are refused, as is a number too large for int.
  auto [ptr, ec] = std::from_chars(begin, end, *value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// A counter set by the designer wins over the one on the overlay. The outline may still be null
// afterwards; ShowOutline then adds one.
void CharacterClothSmooth::Awake() {
  if (engine::SkinnedMeshRenderer* overlay = _renderer.get()) {
    _paintable = overlay->GetComponent<PaintableMesh>();
    if (!_counter) _counter = overlay->GetComponent<engine::PaintChannelCounter>();
  }
  if (engine::SkinnedMeshRenderer* cloth = _clothRenderer.get()) _outline = cloth->GetComponent<engine::Outline>();
}

void CharacterClothSmooth::OnEnable() {
  // The handler captures this, so the subscription is held in a member and dropped in OnDisable.
  if (engine::PaintChannelCounter* counter = _counter.get())
    _counterSubscription = counter->OnCountText.Subscribe([this](const std::string& text) { HandleClearCompletion(text); });
}

void CharacterClothSmooth::OnDisable() { _counterSubscription.Reset(); }

void CharacterClothSmooth::Start() {
  // No painting before the step (unless the step already began: a garment made during it).
  if (_active) return;
  if (PaintableMesh* paintable = _paintable.get()) {
    // Undoes, in reverse order, the three calls Activate makes on the paintable.
    paintable->Deactivate();
    SetTexturesEnabled(paintable, false);
    paintable->SetEnabled(false);
  }
}

Vector3 CharacterClothSmooth::point() const { return transform()->position(); }

Vector3 CharacterClothSmooth::SetupCamera(engine::GameObject* camera) {
  if (camera) {
    engine::Tween::Move(camera->transform(), transform()->position(), 1.0f);
    engine::Tween::Rotate(camera->transform(), transform()->eulerAngles(), 1.0f);
  }
  // The tweens have only just begun here, so the caller gets the marker's position, not the
  // camera's; a null camera gets the same answer.
  return point();
}

void CharacterClothSmooth::Activate() {
  if (PaintableMesh* paintable = _paintable.get()) {
    paintable->SetEnabled(true);
    SetTexturesEnabled(paintable, true);
    paintable->Activate();
  }
  // Set before the overlay check, so counter reports are judged even when there is no overlay to
  // bake.
  _active = true;
  // The stricter value wins: a target of 20 under a tuning maximum of 10 becomes 10. It is fixed
  // here, so later tuning changes do not move the goal of a running step.
  _levelTargetValue = std::min(static_cast<float>(_targetValue), LevelTuning::Current().smoothMaxTargetValue);

  engine::SkinnedMeshRenderer* overlay = _renderer.get();
  if (!overlay) return;
  // The iron's ray meets the overlay as it is shaped now (blend shapes and skinning baked in).
  auto baked = std::make_unique<engine::Mesh>();
  baked->SetName(overlay->gameObject()->name() + " (baked)");
  // Ownership moves to RuntimeAssets, so only the returned pointer may be used from here on.
  engine::Mesh* mesh = engine::RuntimeAssets::Keep(std::move(baked));
  overlay->BakeMesh(mesh);
  // A collider the scene already placed is reused: the paintable reads the first one beside it.
  engine::MeshCollider* collider = overlay->GetComponent<engine::MeshCollider>();
  if (!collider) collider = overlay->gameObject()->AddComponent<engine::MeshCollider>();
  if (!collider) return;
  collider->SetEnabled(true);
  collider->SetSharedMesh(mesh);
  // Remembered so that Complete can switch the collider off again.
  _collider = collider;
  // Only texels the overlay's uv layout covers can be ironed away: count just those. A mesh
  // without a uv layout would cover nothing and hold the counter at 100 for good.
  const bool mapped = mesh->vertexCount() > 0 && mesh->uv().size() == static_cast<size_t>(mesh->vertexCount()) &&
                      !mesh->triangles().empty();
  if (PaintableMesh* paintable = _paintable.get(); paintable && mapped) paintable->BuildCoverage();
}

// Looks the outline up again rather than relying on Awake, as one may have been added since. The
// global switch goes on even without a clean garment.
void CharacterClothSmooth::ShowOutline() {
  if (engine::SkinnedMeshRenderer* cloth = _clothRenderer.get()) {
    engine::Outline* outline = cloth->GetComponent<engine::Outline>();
    if (!outline) outline = cloth->gameObject()->AddComponent<engine::Outline>();
    else outline->SetEnabled(true);
    _outline = outline;
  }
  engine::OutlineService::SetEnabled(true);
}

// Touches only this garment's outline and leaves the global switch alone; it does nothing until an
// outline is known.
void CharacterClothSmooth::SetOutline(bool enable) {
  if (engine::Outline* outline = _outline.get()) outline->SetEnabled(enable);
}

// Unlike Complete, this raises no event and leaves _active and the outline as they are.
void CharacterClothSmooth::Hide() {
  if (engine::SkinnedMeshRenderer* overlay = _renderer.get()) overlay->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

void CharacterClothSmooth::SetBlock(const engine::MaterialPropertyBlock& block) {
  // A block without a visible "_Color" is dropped whole, so the overlay keeps the look it had.
  if (!block.HasColor("_Color") || block.GetColor("_Color").a <= 0) return;
  if (engine::SkinnedMeshRenderer* overlay = _renderer.get()) overlay->SetPropertyBlock(block);
}

void CharacterClothSmooth::HandleClearCompletion(const std::string& text) {
  int left = 0;
  // Unreadable text is logged and leaves _lastReported alone, so the next good report is still
  // compared with the last good one.
  if (!ParseCount(text, &left)) {
    engine::Log::Error("CharacterClothSmooth \"" + gameObject()->name() + "\": the crumple counter sent \"" + text +
                       "\", not a whole percentage; check the counter bound to it");
    return;
  }
  const int previous = _lastReported;
  // Stored before the _active check, so a report from before the step can serve as the previous
  // value for the first one in it.
  _lastReported = left;
  if (!_active) return;
  // 0 alone is the report of an empty mask and means nothing; 0 right after a value above the
  // target is a last stroke that took every crumple at once.
  const float target = _levelTargetValue;
  // With target 5, a report of 4 completes, and so does 12 followed by 0. A first report of 0 does
  // not, because the previous value is still -1. With target 0 only a drop from above 0 to 0
  // completes.
  const bool done = (left > 0 && left <= target) || (left == 0 && previous > target);
  if (done) Complete();
}

// Listeners are called first, while _active is still true and nothing here has been hidden yet.
// Clearing _active then makes later reports fall through, and the marker's own object goes off
// last.
void CharacterClothSmooth::Complete() {
  OnSmoothDone.Invoke(point());
  _active = false;
  if (PaintableMesh* paintable = _paintable.get()) paintable->SetEnabled(false);
  if (engine::MeshCollider* collider = _collider.get()) collider->SetEnabled(false);
  if (engine::SkinnedMeshRenderer* overlay = _renderer.get()) overlay->gameObject()->SetActive(false);
  if (engine::Outline* outline = _outline.get()) outline->SetEnabled(false);
  engine::OutlineService::SetEnabled(false);
  gameObject()->SetActive(false);
}
