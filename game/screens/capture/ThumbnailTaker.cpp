/*
 * Saves the rendered screen as a numbered PNG from a routine that spans several frames.
 * TakeScreenshots raises _running and starts Run, which lowers it on each way out: while it is
 * set, new runs are refused and DeveloperCapture keeps waiting.
 */
#include "game/screens/capture/ThumbnailTaker.h"

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "game/screens/capture/CaptureFiles.h"

ATELIER_REFLECT(ThumbnailTaker) { b.Field("m_Directory", &ThumbnailTaker::m_Directory); }

std::string ThumbnailTaker::FreeFileName(const std::string& folder) {
  std::error_code ec;
  std::string name = std::string(kBaseName) + ".png";
  // With "Thumbnail.png" and "Thumbnail(1).png" present the result is "Thumbnail(2).png". If the
  // check itself fails, exists returns false and the current name is taken.
  for (int n = 1; std::filesystem::exists(std::filesystem::path(folder) / name, ec); ++n)
    name = std::string(kBaseName) + "(" + std::to_string(n) + ").png";
  return name;
}

void ThumbnailTaker::TakeScreenshots() {
  if (_running) return;
  _running = true;
  StartRoutine(Run());
}

engine::Routine ThumbnailTaker::Run() {
  // Cleared first, so a run that fails does not report the file of an earlier one.
  _lastFile.clear();
  const std::string owner = "ThumbnailTaker '" + gameObject()->name() + "'";
  if (!engine::Camera::main()) {
    engine::Log::Warning(kNoCameraWarning);
    _running = false;
    co_return;
  }
  const std::string folder = CaptureFiles::EnsureFolder(m_Directory, owner);
  if (folder.empty()) {
    _running = false;
    co_return;
  }
  co_await engine::EndOfFrame();
  // Headless runs draw only their last frame: this one is drawn now to be read.
  if (!engine::Rendering::autoRender()) engine::Rendering::RenderFrame();
  std::unique_ptr<engine::Texture> shot = engine::Capture::ReadScreen();
  const std::string path = CaptureFiles::FileIn(folder, FreeFileName(folder), owner);
  if (!shot) engine::Log::Error(owner + ": the render backend cannot read the screen; nothing written");
  else if (!path.empty() && CaptureFiles::WritePng(*shot, path)) _lastFile = path;
  // _running stays set for one more frame; whoever waits on it finds lastFile already filled.
  co_await engine::NextFrame();
  engine::Log::Info(owner + ": screenshots in " + folder);
  _running = false;
}
