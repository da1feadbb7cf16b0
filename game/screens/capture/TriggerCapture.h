#pragma once
// TriggerCapture: an authoring tool that takes a thumbnail of what the main camera sees on the
// screenshot layers, as a transparent PNG in "ItemsThumbnails" under the working folder, named
// after the thing shown and the time ("<name>_HH-mm-ss-fff.png"). No game flow calls it: the
// items tool and the developer options do.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class TriggerCapture : public engine::Component {
  ATELIER_OBJECT(TriggerCapture, engine::Component)
 public:
  static constexpr const char* kFolder = "ItemsThumbnails";

  // The main camera draws the screenshot layers only for the capture (its mask is given back
  // afterwards). Returns the file written, empty when none was (the reason is logged).
  std::string TakeNewScreenshot(const std::string& name);

  // Designer fields.
  int32_t screenshotLayer = -1;  // layer mask
  int32_t SizeX = 512;
  int32_t SizeY = 512;
  bool UseSimple = false;  // one render over transparent black instead of the two-pass method
};
