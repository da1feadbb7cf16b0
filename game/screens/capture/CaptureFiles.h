#pragma once
// Where the authoring capture tools write their pictures: PNG files in a folder under the working
// folder (the process's current folder unless a test sets another). Folder and file names come
// from content (object names, designer fields), so each must be a plain name: a file can never
// leave its folder.
#include <chrono>
#include <string>

namespace engine {
class Texture;
}

namespace CaptureFiles {

// A name that may stand as one file or folder name: not empty, no separator ('/' or '\'), no
// "..", no NUL.
bool IsSafeName(const std::string& name);

// The working folder: the current folder, or the one set for tests (empty: back to the current).
std::string WorkingFolder();
void SetWorkingFolder(const std::string& folder);

// `folder` under the working folder, made when missing. Empty, with an error logged that names
// `owner`, when the name is not safe or the folder cannot be made.
std::string EnsureFolder(const std::string& folder, const std::string& owner);

// `file` inside `folderPath`; empty, with an error logged that names `owner`, when the file name
// is not safe.
std::string FileIn(const std::string& folderPath, const std::string& file, const std::string& owner);

// Local time of day as "HH-mm-ss-fff".
std::string TimeStamp(std::chrono::system_clock::time_point when);

// Writes the picture as PNG and logs "Capture: wrote " + path; false with the error logged.
bool WritePng(const engine::Texture& picture, const std::string& path);

}  // namespace CaptureFiles
