// Sort keys and quad batches of the frame description (engine/render/FrameDescription.h).
#include "engine/render/FrameDescription.h"

namespace engine {

bool DrawsBefore(const SortKey& a, const SortKey& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.order != b.order) return a.order < b.order;
  // Only the first item's queue is tested, since both are equal by now.
  return a.queue > RenderQueue::kAlphaTest ? a.distance > b.distance : a.distance < b.distance;
}

void QuadList::Add(const QuadState& state, const Quad& quad) {
  // A new batch starts empty at the current end, and the push below extends it by one, so the
  // batches cover the quads without gaps.
  if (!open_ || batches.empty() || !(batches.back().state == state)) {
    const int at = static_cast<int>(quads.size());
    batches.push_back({state, at, at});
    open_ = true;
  }
  quads.push_back(quad);
  batches.back().end = static_cast<int>(quads.size());
}

void QuadList::Clear() {
  quads.clear();
  batches.clear();
  open_ = false;
}

bool CameraFrame::Sees(int layer) const {
  // The range test comes first because shifting by 32 or more is undefined. Mask 5 shows layers 0
  // and 2.
  return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
}

void CameraFrame::ClearItems() {
  meshes.clear();
  world.Clear();
  runs.clear();
  particles.Clear();
  outlines.clear();
}

}  // namespace engine
