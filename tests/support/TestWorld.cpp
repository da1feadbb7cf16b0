/*
 * Gives a test its own engine, scene and settings file in a temporary directory. PlayerPrefs gets
 * only a raw store pointer, so it is detached before the store closes. Teardown deletes the
 * directory last.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/data/DataDir.h"

namespace atelier::test {

std::string MakeTempDir(const std::string& prefix) {
  // mkdtemp overwrites the X's in place, so the path needs a writable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
  return tmpl;
}

void RemoveTree(const std::string& dir) {
  // With an error code, a failed removal is ignored instead of throwing out of ~TestWorld.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TestWorld::TestWorld(float frameTime) {
  dir_ = MakeTempDir();
  echo_ = engine::Log::Echo();
  if (!std::getenv("ATELIER_TEST_LOG")) engine::Log::SetEcho(false);
  log_ = std::make_unique<engine::LogCapture>();
  engine::Engine::Config config;
  config.fixedFrameTime = frameTime;
  engine_ = std::make_unique<engine::Engine>(config);
  scene_ = engine_->CreateScene("Test", "scenes/Test.scene.json", 0);
  engine::DataDir::SetCurrent(dir_);
  store_ = engine::SettingsStore::Open(Path("settings.db"));
  engine::PlayerPrefs::SetStore(store_.get());
}

void TestWorld::ReopenStore() {
  engine::PlayerPrefs::SetStore(nullptr);
  // Closed before the file is opened again, so values come from disk, not from the old store.
  store_.reset();
  store_ = engine::SettingsStore::Open(Path("settings.db"));
  engine::PlayerPrefs::SetStore(store_.get());
}

TestWorld::~TestWorld() {
  engine::PlayerPrefs::SetStore(nullptr);
  store_.reset();
  engine_.reset();
  log_.reset();
  engine::Log::SetEcho(echo_);
  RemoveTree(dir_);
}

engine::GameObject* TestWorld::Object(const std::string& name) { return engine::GameObject::CreateInScene(name, scene_); }

}  // namespace atelier::test
