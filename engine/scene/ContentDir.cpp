// The content folder setting and the reading of content files (paths, JSON, error lines).
#include <unistd.h>  // Required for: readlink() to find the program's directory

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/internal/Content.h"

namespace engine {

namespace {

// The content folders of one engine, when set.
struct ContentDirModule : EngineModule {
  // An empty string means "not set" for both folders, here and in ProcessFolders.
  std::string dir;
  std::string assembled;
};

// The same folders set before any engine exists (the application's --content), or the defaults.
struct ProcessFolders {
  std::string dir;
  std::string assembled;
};
ProcessFolders& Process() {
  static ProcessFolders folders;
  return folders;
}

// One folder setting: the current engine's when set there, else the process-wide one, else the
// folder beside the program.
template <std::string ContentDirModule::*InEngine, std::string ProcessFolders::*InProcess>
const std::string& Folder() {
  if (Engine* e = Engine::TryCurrent())
    if (auto* m = e->FindModule<ContentDirModule>(); m && !(m->*InEngine).empty()) return m->*InEngine;
  std::string& p = Process().*InProcess;
  // The default is worked out on first use and stored, which gives the returned reference
  // something lasting to refer to. Setting the process-wide folder to an empty string makes the
  // next read work it out again.
  if (p.empty()) p = ContentDir::Default();
  return p;
}

template <std::string ContentDirModule::*InEngine, std::string ProcessFolders::*InProcess>
void SetFolder(const std::string& dir) {
  // With a current engine only that engine changes; an empty `dir` there uncovers the process-wide
  // setting again.
  if (Engine* e = Engine::TryCurrent()) e->Module<ContentDirModule>().*InEngine = dir;
  else Process().*InProcess = dir;
}

// The folders contentgen writes into the assembled content folder.
constexpr const char* kGeneratedFolders[] = {"meshes/", "sprites/", "sounds/"};

}  // namespace

namespace ContentDir {

// For a program at /opt/app/game this gives /opt/app/content. If the link cannot be read, the
// result is a "content" folder relative to the working directory.
std::string Default() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "content";
  return (exe.parent_path() / "content").string();
}

const std::string& Current() { return Folder<&ContentDirModule::dir, &ProcessFolders::dir>(); }
void SetCurrent(const std::string& dir) { SetFolder<&ContentDirModule::dir, &ProcessFolders::dir>(dir); }
const std::string& Assembled() { return Folder<&ContentDirModule::assembled, &ProcessFolders::assembled>(); }
void SetAssembled(const std::string& dir) { SetFolder<&ContentDirModule::assembled, &ProcessFolders::assembled>(dir); }

// Only a match at position 0 counts: "meshes/a.glb" is generated, "data/meshes/a.glb" is not.
bool IsGenerated(const std::string& contentPath) {
  for (const char* folder : kGeneratedFolders)
    if (contentPath.rfind(folder, 0) == 0) return true;
  return false;
}

std::string File(const std::string& contentPath) {
  std::string own = Current() + "/" + contentPath;
  if (!IsGenerated(contentPath)) return own;
  std::error_code ec;
  if (std::filesystem::exists(own, ec)) return own;
  std::string assembled = Assembled() + "/" + contentPath;
  // When neither folder has the file, the current folder's path is returned, so messages name the
  // place where it was first looked for.
  return std::filesystem::is_regular_file(assembled, ec) ? assembled : own;
}

}  // namespace ContentDir

namespace scene_internal {

void Errors::Add(const std::string& file, const std::string& path, const std::string& message) {
  lines_.push_back(file + ": " + path + ": " + message);
}

void Errors::LogAll() const {
  for (const std::string& l : lines_) Log::Error(l);
}

// An empty result means the path is refused. "data/../scenes/a.json" becomes "scenes/a.json",
// while "../a.json", absolute paths, backslashes and a trailing slash are refused. The check works
// on the text alone and does not follow symbolic links. It also refuses names that merely begin
// with two dots.
std::string NormalizeContentPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return {};
  std::string norm = std::filesystem::path(path).lexically_normal().generic_string();
  if (norm.empty() || norm == "." || norm.rfind("..", 0) == 0 || norm.back() == '/') return {};
  return norm;
}

bool ContentFileExists(const std::string& contentPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(ContentDir::File(contentPath), ec);
}

// Turns the JSON library's exceptions into an error line and a null result, so callers only test
// the pointer.
std::shared_ptr<Json> ParseJsonText(const std::string& text, const std::string& file, Errors& errors) {
  try {
    return std::make_shared<Json>(Json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: …" without the prefix.
    std::string what = e.what();
    size_t cut = what.find("] ");
    errors.Add(file, "$", "malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    return nullptr;
  }
}

std::shared_ptr<Json> ReadJsonFile(const std::string& contentPath, Errors& errors, ReadStatus* status) {
  std::ifstream in(ContentDir::File(contentPath), std::ios::binary);
  // Opening is not proof enough, since a directory can open as a stream; the second test insists
  // on a regular file. This branch adds no error line, so the caller has to look at `status` or
  // the null result.
  if (!in || !ContentFileExists(contentPath)) {
    *status = ReadStatus::Missing;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::shared_ptr<Json> json = ParseJsonText(ss.str(), contentPath, errors);
  *status = json ? ReadStatus::Ok : ReadStatus::Malformed;
  return json;
}

// Extends a JSON path by one key. "$" with "type" gives $.type; a key such as "my key" or "1st" is
// put in brackets as a quoted JSON string, so the path stays readable.
std::string Member(const std::string& path, const std::string& key) {
  // The casts matter: the character tests are undefined for negative values, which plain char can
  // have for non-ASCII bytes.
  bool plain = !key.empty() && (std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_');
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
  if (plain) return path + "." + key;
  return path + "[" + Json(key).dump() + "]";
}

std::string Index(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

}  // namespace scene_internal
}  // namespace engine
