/*
 * Takes one picture through the main camera, narrowed to the screenshot layers, and returns its
 * path. Camera, folder and names are checked before the camera is touched, so the early returns
 * leave its mask as it was.
 */
#include "game/screens/capture/TriggerCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/screens/capture/CaptureFiles.h"
#include "game/screens/capture/CaptureScreenshot.h"

ATELIER_REFLECT(TriggerCapture) {
  b.Field("screenshotLayer", &TriggerCapture::screenshotLayer)
      .Field("SizeX", &TriggerCapture::SizeX)
      .Field("SizeY", &TriggerCapture::SizeY)
      .Field("UseSimple", &TriggerCapture::UseSimple);
}

std::string TriggerCapture::TakeNewScreenshot(const std::string& name) {
  const std::string owner = "TriggerCapture '" + gameObject()->name() + "'";
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning(owner + ": no main camera; no thumbnail of '" + name + "'");
    return {};
  }
  const std::string folder = CaptureFiles::EnsureFolder(kFolder, owner);
  if (folder.empty()) return {};
  // The bare name is checked here because an empty one would pass in FileIn once the time and
  // ".png" are added.
  if (!CaptureFiles::IsSafeName(name)) {
    engine::Log::Error(owner + ": '" + name + "' is not a plain name (no separators, no \"..\"); no thumbnail");
    return {};
  }
  // "Hat" becomes, for example, "Hat_09-05-07-042.png".
  const std::string path =
      CaptureFiles::FileIn(folder, name + "_" + CaptureFiles::TimeStamp(std::chrono::system_clock::now()) + ".png", owner);
  if (path.empty()) return {};
  // No return may come between here and the restore below, or the main camera would keep drawing
  // the screenshot layers only.
  const int mask = camera->cullingMask();
  camera->SetCullingMask(screenshotLayer);
  const bool written = UseSimple ? CaptureScreenshot::SimpleCaptureTransparentScreenshot(*camera, SizeX, SizeY, path)
                                 : CaptureScreenshot::CaptureTransparentScreenshot(*camera, SizeX, SizeY, path);
  camera->SetCullingMask(mask);
  return written ? path : std::string();
}
