/*
 * Turns names that come from content into paths under the working folder and writes pictures
 * there. A caller gets its folder from EnsureFolder, passes that to FileIn and hands the resulting
 * path to WritePng; an empty string from either of the first two means stop, with the reason
 * already logged. The working folder override is the one piece of state, shared by the whole
 * process.
 */
#include "game/screens/capture/CaptureFiles.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the order in which source files initialise
// does not matter.
std::string& WorkingFolderOverride() {
  static std::string folder;
  return folder;
}

}  // namespace

namespace CaptureFiles {

bool IsSafeName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  // The explicit length 3 keeps the NUL in the set; without it the string would end after the
  // backslash.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string WorkingFolder() {
  if (!WorkingFolderOverride().empty()) return WorkingFolderOverride();
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  return ec ? std::string(".") : current.string();
}

void SetWorkingFolder(const std::string& folder) { WorkingFolderOverride() = folder; }

std::string EnsureFolder(const std::string& folder, const std::string& owner) {
  if (!IsSafeName(folder)) {
    engine::Log::Error(owner + ": the folder name '" + folder +
                       "' is not a plain name (no separators, no \"..\"); nothing written");
    return {};
  }
  const fs::path path = fs::path(WorkingFolder()) / folder;
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories also returns false for a folder that already exists, so success is judged
  // by the error code and is_directory.
  if (ec || !fs::is_directory(path, ec)) {
    engine::Log::Error(owner + ": cannot make the folder '" + path.string() + "' (" + ec.message() + ")");
    return {};
  }
  return path.string();
}

std::string FileIn(const std::string& folderPath, const std::string& file, const std::string& owner) {
  if (!IsSafeName(file)) {
    engine::Log::Error(owner + ": the file name '" + file +
                       "' is not a plain name (no separators, no \"..\"); nothing written");
    return {};
  }
  return (fs::path(folderPath) / file).string();
}

std::string TimeStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  char text[16];
  // For example "09-05-07-042": 12 characters and the NUL, within the 16 bytes.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d-%03d", local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
  return text;
}

bool WritePng(const engine::Texture& picture, const std::string& path) {
  if (!engine::ImageCodec::WriteTextureFile(picture, path)) return false;
  engine::Log::Info("Capture: wrote " + path);
  return true;
}

}  // namespace CaptureFiles
