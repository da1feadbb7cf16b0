#pragma once
// PaintHitScreen: turns finger strokes on the screen into stamps of the mesh-painting service. It
// sits in a scene and acts on its own: the screen-hit base reads the fingers each frame and calls
// HandleFingerUpdate / HandleFingerUp; this class decides when and where along a stroke a stamp
// goes (`frequency`, `interval`), and the base does the ray cast and the painting in texture space.
//
// Each finger has a Link: a point trailing the finger by one pixel (the drawing direction), the
// stroke's stamped points and the length not stamped yet.
#include <memory>
#include <vector>

#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"
#include "engine/platform/painting/PaintHitScreenBase.h"

enum class FrequencyType {
  PixelInterval = 0,        // a smooth stroke, one stamp every `interval` screen pixels
  ScaledPixelInterval = 1,  // the same, `interval` in reference-canvas pixels
  TimeInterval = 2,         // one stamp every `interval` seconds while held
  OnceOnRelease = 3,        // previews while held, one stamp where the finger lifts
  OnceOnPress = 4,          // one stamp where the finger goes down
  OnceEveryFrame = 5,       // one stamp every update
};
ATELIER_ENUM(FrequencyType)

// One finger's stroke state.
struct Link {
  engine::PaintFinger finger;
  bool hasFinger = false;  // false: free for the next finger
  float Age = 0.0f;        // seconds since the last timed stamp
  bool Down = false;       // the press has laid a real stamp (undo states stored before it)
  // 0 new, 1 one position seen, 2 moved once, 3 moved more.
  int State = 0;
  float Distance = 0.0f;  // pixels of stroke not stamped yet
  engine::Vector2 ScreenDelta;
  engine::Vector2 ScreenOld;  // trails the finger by one pixel
  std::vector<engine::Vector2> History;  // screen points stamped so far

  void Clear();
};

class PaintHitScreen : public engine::PaintHitScreenBase {
  ATELIER_OBJECT(PaintHitScreen, engine::PaintHitScreenBase)
 public:
  PaintHitScreen();
  ~PaintHitScreen() override;

  // ---- designer fields
  FrequencyType frequency = FrequencyType::OnceEveryFrame;
  float interval = 10.0f;

  // One per finger seen since it went down (a released link is cleared and reused).
  std::vector<std::unique_ptr<Link>> links;

  FrequencyType Frequency() const { return frequency; }
  void SetFrequency(FrequencyType value) { frequency = value; }
  float Interval() const { return interval; }
  void SetInterval(float value) { interval = value; }

  void HandleFingerUpdate(const engine::PaintFinger& finger, bool down, bool up) override;
  void HandleFingerUp(const engine::PaintFinger& finger) override;
  void ClearHitCache();
  void ResetConnections();

  // The link of a finger index, null when it has none.
  Link* FindLink(int fingerIndex) const;

  void OnEnable() override;

 protected:
  // Whether the brush draws along a direction: such a brush waits until the finger has moved
  // once, and that move counts as the press. Round brushes (all of ours) have none.
  virtual bool BrushNeedsAngle() const { return false; }
  // Runs when a finger lifts, before its link is cleared.
  virtual void OnFingerReleased(Link& /*link*/) {}

  // Appends `screenNew` to the history and paints there, the link owning the stamp.
  void RecordAndPaintAt(Link& link, engine::Vector2 screenNew, engine::Vector2 screenOld, bool preview,
                        float pressure);
  // A stroke along the finger's move since the last update, one stamp every `spacing` pixels.
  void PaintSmooth(Link& link, bool newPress, float spacing);

 private:
  Link& LinkFor(const engine::PaintFinger& finger, bool down);
  static void MoveLink(Link& link, engine::Vector2 screen);
  // A real (not preview) stamp at the finger.
  void PaintSingle(Link& link);
};
