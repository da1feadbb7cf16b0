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

// The content folder of one engine, when set.
struct ContentDirModule : EngineModule {
  std::string dir;
};

// Set before any engine exists (the application's --content), or the default.
std::string& ProcessDir() {
  static std::string dir;
  return dir;
}

}  // namespace

namespace ContentDir {

std::string Default() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "content";
  return (exe.parent_path() / "content").string();
}

const std::string& Current() {
  if (Engine* e = Engine::TryCurrent())
    if (auto* m = e->FindModule<ContentDirModule>(); m && !m->dir.empty()) return m->dir;
  std::string& p = ProcessDir();
  if (p.empty()) p = Default();
  return p;
}

void SetCurrent(const std::string& dir) {
  if (Engine* e = Engine::TryCurrent()) e->Module<ContentDirModule>().dir = dir;
  else ProcessDir() = dir;
}

std::string File(const std::string& contentPath) { return Current() + "/" + contentPath; }

}  // namespace ContentDir

namespace scene_internal {

void Errors::Add(const std::string& file, const std::string& path, const std::string& message) {
  lines_.push_back(file + ": " + path + ": " + message);
}

void Errors::LogAll() const {
  for (const std::string& l : lines_) Log::Error(l);
}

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

std::string Member(const std::string& path, const std::string& key) {
  bool plain = !key.empty() && (std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_');
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
  if (plain) return path + "." + key;
  return path + "[" + Json(key).dump() + "]";
}

std::string Index(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

}  // namespace scene_internal
}  // namespace engine
