#pragma once
// The authoring capture tools as developer options, run on the level of the stored progress once
// it is set up (it waits kSettleFrames more frames so that the model stands in its pose):
//   "ItemsScreenshots"  each accessory holder of the character, alone, from its shop camera spot,
//                       two-pass transparent: ItemsThumbnails/<holder>_<time>.png
//   "LevelScreenshot"   what the main camera sees of the level, simple transparent:
//                       ItemsThumbnails/<level design name>_<time>.png
//   "Thumbnail"         the screen: Thumbnails/Thumbnail.png (or Thumbnail(n).png)
// Files go under the working folder (CaptureFiles). The scene is given back as it was found.
// Lives among the objects that survive scene loads until its run is over.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class DeveloperCapture : public engine::Component {
  ATELIER_OBJECT(DeveloperCapture, engine::Component)
 public:
  enum class Tool { Items, Level, Thumbnail };
  static constexpr int kSettleFrames = 10;
  // The layer the items are drawn on alone (no content uses it).
  static constexpr int kCaptureLayer = 31;

  // Makes one among the surviving objects.
  static void Request(Tool tool);
  // Registers the three options with the developer console.
  static void RegisterOptions();

  void Start() override;

  // The tools, on the current scene; each logs what it wrote.
  static void TakeItemThumbnails();
  static void TakeLevelScreenshot();

 private:
  engine::Routine Run();
  Tool _tool = Tool::Items;
};
