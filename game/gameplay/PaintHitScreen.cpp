/*
 * Turns finger updates into stamps. HandleFingerUpdate finds or makes the finger's Link, moves its
 * trailing point, then lets `frequency` choose between spaced stamps (PaintSmooth) and single ones
 * (PaintSingle). Both go through RecordAndPaintAt, which extends the link's history and prepares
 * undo once per press. Previews call PaintAt directly and so leave that history alone.
 * HandleFingerUp breaks the joins and frees the link for the next finger.
 */
#include "game/gameplay/PaintHitScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/painting/PaintStates.h"

using engine::PaintFinger;
using engine::Vector2;

ATELIER_REFLECT_ENUM(FrequencyType) {
  e.Value("PixelInterval", FrequencyType::PixelInterval)
      .Value("ScaledPixelInterval", FrequencyType::ScaledPixelInterval)
      .Value("TimeInterval", FrequencyType::TimeInterval)
      .Value("OnceOnRelease", FrequencyType::OnceOnRelease)
      .Value("OnceOnPress", FrequencyType::OnceOnPress)
      .Value("OnceEveryFrame", FrequencyType::OnceEveryFrame);
}

ATELIER_REFLECT(PaintHitScreen) {
  b.Field("frequency", &PaintHitScreen::frequency).Field("interval", &PaintHitScreen::interval);
}

namespace {
// Slack for a stroke's length built from many float segments (35 one-pixel steps must make 35).
constexpr float kSpacingSlack = 1e-4f;
}  // namespace

// Also marks the link as free, so LinkFor has to set hasFinger again after each call.
void Link::Clear() {
  finger = PaintFinger{};
  hasFinger = false;
  Age = 0.0f;
  Down = false;
  State = 0;
  Distance = 0.0f;
  ScreenDelta = Vector2::zero();
  ScreenOld = Vector2::zero();
  History.clear();
}

PaintHitScreen::PaintHitScreen() = default;
PaintHitScreen::~PaintHitScreen() = default;

void PaintHitScreen::OnEnable() {
  PaintHitScreenBase::OnEnable();
  for (auto& link : links) link->Clear();
  connector().ResetConnections();
}

Link* PaintHitScreen::FindLink(int fingerIndex) const {
  for (const auto& link : links)
    if (link->hasFinger && link->finger.index == fingerIndex) return link.get();
  return nullptr;
}

Link& PaintHitScreen::LinkFor(const PaintFinger& finger, bool down) {
  Link* link = FindLink(finger.index);
  if (link && down) {
    // A press on a link that never saw its release (the hover finger, dropped while a touch was
    // down): start the stroke afresh rather than join it to the old one.
    connector().BreakJoins(link);
    link->Clear();
    link->hasFinger = true;
  }
  if (!link) {
    auto free = std::find_if(links.begin(), links.end(), [](const auto& l) { return !l->hasFinger; });
    if (free == links.end()) {
      // Links are held by pointer, so growing the vector does not move those whose addresses were
      // already passed to the connector.
      links.push_back(std::make_unique<Link>());
      free = links.end() - 1;
    }
    link = free->get();
    link->Clear();
    link->hasFinger = true;
  }
  link->finger = finger;
  return *link;
}

void PaintHitScreen::MoveLink(Link& link, Vector2 screen) {
  if (link.State == 0) {
    link.ScreenOld = screen;
    link.State = 1;
    return;
  }
  const Vector2 toFinger = screen - link.ScreenOld;
  const float distance = toFinger.magnitude();
  // ScreenOld stops one pixel short of the finger: going from (0, 0) to (10, 0) it becomes (9, 0),
  // with ScreenDelta (9, 0). Smaller moves leave it in place, so slow motion adds up until it
  // reaches two pixels.
  if (distance >= 2.0f) {
    // Trail the finger by one pixel: the direction of the last move survives a pause.
    const Vector2 next = screen - toFinger * (1.0f / distance);
    link.ScreenDelta = next - link.ScreenOld;
    link.ScreenOld = next;
    link.State = std::min(link.State + 1, 3);
  } else if (link.State == 2) {
    // State 2 lasts a single update even if the finger rests, because HandleFingerUpdate takes it
    // as the press of a directional brush.
    link.State = 3;
  }
}

void PaintHitScreen::HandleFingerUpdate(const PaintFinger& finger, bool down, bool up) {
  Link& link = LinkFor(finger, down);
  MoveLink(link, finger.screenPosition);

  // Unless keyPressed is set, a hovering finger lays no real stamp, only a preview at zero
  // pressure when showPreview is on.
  if (finger.hover() && !keyPressed) {
    if (showPreview) PaintAt(connector(), finger.screenPosition, link.ScreenOld, true, 0.0f, &link);
    return;
  }

  bool newPress = down;
  if (BrushNeedsAngle()) {
    if (link.State < 2) return;
    newPress = link.State == 2;
  }

  switch (frequency) {
    case FrequencyType::PixelInterval:
      PaintSmooth(link, newPress, interval);
      break;
    case FrequencyType::ScaledPixelInterval:
      PaintSmooth(link, newPress, interval / ScreenScaleFactor());
      break;
    case FrequencyType::TimeInterval:
      // A full interval at the press makes the first stamp immediate: with interval 0.5 and a 0.02
      // s frame, Age reaches 0.52, one stamp is laid and 0.02 carries over.
      if (newPress) link.Age = interval;
      link.Age += engine::Time::deltaTime();
      if (link.Age >= interval) {
        // Keeping only the remainder means a long frame lays one stamp, not several. A zero
        // interval must not reach fmod, which would return NaN.
        link.Age = interval > 0.0f ? std::fmod(link.Age, interval) : 0.0f;
        PaintSingle(link);
      }
      break;
    case FrequencyType::OnceOnRelease:
      PaintAt(connector(), finger.screenPosition, link.ScreenOld, true, finger.pressure, &link);
      if (up) PaintSingle(link);
      break;
    case FrequencyType::OnceOnPress:
      if (newPress) PaintSingle(link);
      break;
    case FrequencyType::OnceEveryFrame:
      PaintSingle(link);
      break;
  }
}

void PaintHitScreen::HandleFingerUp(const PaintFinger& finger) {
  Link* link = FindLink(finger.index);
  if (!link) return;
  // The joins and the release hook need the stroke's data, so both come before Clear.
  connector().BreakJoins(link);
  OnFingerReleased(*link);
  link->Clear();
}

void PaintHitScreen::ClearHitCache() { connector().ClearHitCache(); }

void PaintHitScreen::ResetConnections() { connector().ResetConnections(); }

void PaintHitScreen::PaintSingle(Link& link) {
  RecordAndPaintAt(link, link.finger.screenPosition, link.ScreenOld, false, link.finger.pressure);
}

void PaintHitScreen::RecordAndPaintAt(Link& link, Vector2 screenNew, Vector2 screenOld, bool preview,
                                      float pressure) {
  // Runs once per press, before the first real stamp, so the stored states show the surface
  // without this stroke.
  if (!preview && !link.Down) {
    if (storeStates) engine::PaintStates::StoreStates();
    link.Down = true;
  }
  link.History.push_back(screenNew);
  PaintAt(connector(), screenNew, screenOld, preview, pressure, &link);
}

void PaintHitScreen::PaintSmooth(Link& link, bool newPress, float spacing) {
  const PaintFinger& finger = link.finger;
  // The check for an empty history guarantees that History.back() below has a point to return.
  if (newPress || link.History.empty()) PaintSingle(link);
  if (spacing <= 0.0f) return;

  // About one sample per pixel of travel; the minimum of 1 keeps moves below a pixel and avoids
  // dividing by zero.
  const int n = std::max(1, static_cast<int>(std::floor(finger.smoothScreenPositionDelta())));
  Vector2 current = finger.GetSmoothScreenPosition(0.0f);
  for (int i = 1; i <= n; ++i) {
    const Vector2 next = finger.GetSmoothScreenPosition(static_cast<float>(i) / static_cast<float>(n));
    const Vector2 segment = next - current;
    const float length = segment.magnitude();
    if (length > 0.0f) {
      const Vector2 direction = segment * (1.0f / length);
      // Distance carries the unstamped rest across segments. With spacing 10, a rest of 4 and a
      // segment of 20, floor(24 / 10) gives two stamps, at 6 and 16, and leaves a new rest of 4.
      const int stamps = static_cast<int>(std::floor((length + link.Distance) / spacing + kSpacingSlack));
      float along = 0.0f;
      for (int k = 0; k < stamps; ++k) {
        // The slack can count a stamp that falls a hair past the segment's end; the minimum pulls
        // it back onto the end.
        along = std::min(along + (spacing - link.Distance), length);
        const Vector2 point = current + direction * along;
        RecordAndPaintAt(link, point, link.History.back(), false, finger.pressure);
        link.Distance = 0.0f;
      }
      link.Distance += length - along;
    }
    current = next;
  }
}
