#pragma once
// PaintChannelCounter: how much of one channel of a paint mask is still unpainted, as a whole
// percentage in text ("37"), for a handler bound to OnCountText (the ironing step reads it as the
// crumples left). Remaining = counted texels whose channel is below `threshold`, over all counted
// texels (see PaintableTexture::SetCoverage). The share is rounded up, so "0" means nothing at all
// is left, and any texel left shows as at least "1".
//
// The mask keeps its histogram up to date as stamps land, so a count costs 256 additions, not a
// rescan. The text is sent at start and then in LateUpdate whenever the number changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/painting/PaintBrush.h"

namespace engine {

class PaintableTexture;

class PaintChannelCounter : public Component {
  ATELIER_OBJECT(PaintChannelCounter, Component)
 public:
  PaintChannelCounter();
  ~PaintChannelCounter() override;

  // Null: the PaintableTexture beside the counter.
  PaintableTexture* paintableTexture() const;
  void SetPaintableTexture(PaintableTexture* t) { texture_.Reset(t); }
  PaintChannel channel = PaintChannel::R;
  // 0..1: a texel counts as painted once its channel reaches this.
  float threshold = 0.5f;

  // 0..1 and the rounded-up percentage; 1 and 100 without a mask.
  float remainingRatio() const;
  int remainingPercent() const;

  // The percentage as text, raised when it changes (and once at start).
  Event<std::string> OnCountText;
  // Sends the text now if it changed since the last one sent (force: send anyway).
  void Refresh(bool force = false);
  int lastReported() const { return last_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<PaintableTexture> texture_;
  int last_ = -1;
};

}  // namespace engine
