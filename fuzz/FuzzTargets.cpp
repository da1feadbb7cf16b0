// The table of fuzz targets and what they share (scratch folder, quiet log, a fresh engine).
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/data/DataDir.h"
#include "fuzz/internal/FuzzWorld.h"
#include "fuzz/internal/TargetList.h"

namespace atelier::fuzz {

const std::vector<Target>& Targets() {
  // Static, so the pointers FindTarget hands out stay valid for the whole process; the fuzz
  // program keeps one between inputs.
  static const std::vector<Target> targets = {
      {"json", "a record of every kind through the JSON utility", &ReadJsonRecord},
      {"stored_records", "a stored JSON record as the game reads it: currency amount, feed post with its photo, meta progress", &ReadStoredRecords},
      {"base64", "base64 text", &ReadBase64},
      {"png", "a PNG file", &ReadPng},
      {"jpeg", "a JPEG file", &ReadJpeg},
      {"gltf", "a glTF mesh file (binary or JSON)", &ReadGltf},
      {"input_script", "an input script (--script)", &ReadInputScript},
      {"remote_values", "the remote values file (remote.json)", &ReadRemoteValues},
      {"scene", "a scene, prefab or data asset file among the game's content, and the content's lists", &ReadSceneFiles},
  };
  return targets;
}

const Target* FindTarget(const std::string& name) {
  for (const Target& t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

std::string ContentFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("ATELIER_FUZZ_CONTENT"); dir && *dir) return dir;
  return ATELIER_FUZZ_CONTENT_DIR;
}

namespace {
bool g_keepContentFiles = false;
}  // namespace

void KeepContentFiles() { g_keepContentFiles = true; }
bool ContentFilesKept() { return g_keepContentFiles; }

std::string Text(const std::uint8_t* data, size_t size) {
  // Empty input may come with a null pointer, so the data is not touched when the size is zero.
  return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

namespace {
std::string MakeScratchDir() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "atelier-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "fuzz: cannot make a scratch folder %s\n", pattern.c_str());
    std::abort();
  }
  return pattern;
}
}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string made = MakeScratchDir();
    // The exit handler can't capture, and dir is destroyed before it runs because its
    // initialisation ends after the handler is registered. This copy is constructed before
    // registration, so it outlives the handler. An abort skips the handler and leaves the folder
    // behind.
    static std::string removed;
    removed = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    return made;
  }();
  return dir;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing first brings out write errors still waiting in the buffer; a file that failed to open
  // also gives false.
  return static_cast<bool>(out.flush());
}

FuzzWorld::FuzzWorld() : echo_(engine::Log::Echo()) {
  // ATELIER_FUZZ_LOG=1 shows what the readers log (to see why an input fails).
  if (!std::getenv("ATELIER_FUZZ_LOG")) engine::Log::SetEcho(false);
  engine::Engine::Config config;
  config.fixedFrameTime = 1.0f / 60.0f;
  engine_ = std::make_unique<engine::Engine>(config);
  // The folder is shared by every world of the process, and nothing here empties it between
  // inputs, so a target must overwrite the files it reads.
  engine::DataDir::SetCurrent(ScratchDir());
}

FuzzWorld::~FuzzWorld() {
  // The engine goes first, while the echo setting of this world still holds, so its shutdown
  // messages stay quiet too.
  engine_.reset();
  engine::Log::SetEcho(echo_);
}

}  // namespace atelier::fuzz
