#pragma once
// ThumbnailTaker: an authoring tool that saves what the screen shows as a PNG in its folder under
// the working folder: "Thumbnail.png", or "Thumbnail(n).png" with the first free n from 1 when that
// file exists. One run at a time; each run waits for the end of the frame to read the screen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ThumbnailTaker : public engine::Component {
  ATELIER_OBJECT(ThumbnailTaker, engine::Component)
 public:
  static constexpr const char* kNoCameraWarning = "You have to be in Play Mode with an active camera to take screenshots.";
  static constexpr const char* kBaseName = "Thumbnail";

  // Starts a run unless one is running.
  void TakeScreenshots();
  void OnDisable() override { _running = false; }
  bool running() const { return _running; }
  // The file of the last run (empty when it wrote none).
  const std::string& lastFile() const { return _lastFile; }

  // The first free file name in `folder`: "Thumbnail.png", then "Thumbnail(1).png", …
  static std::string FreeFileName(const std::string& folder);

  // Designer field: a plain folder name.
  std::string m_Directory = "Thumbnails";

 private:
  engine::Routine Run();
  bool _running = false;
  std::string _lastFile;
};
