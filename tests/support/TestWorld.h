#pragma once
// The test world: a fresh engine with a fixed frame time, captured log lines (quiet on stderr), a
// temporary data directory removed afterwards, and helpers to advance frames or seconds.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

namespace atelier::test {

class TestWorld {
 public:
  explicit TestWorld(float frameTime = 1.0f / 60.0f);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return *log_; }
  engine::Scene* scene() const { return scene_; }

  void Frames(int n) { engine_->RunFrames(n); }
  void Seconds(float s) { engine_->RunSeconds(s); }
  void Frame() { engine_->Step(); }

  // Temporary directory of this test (the data directory).
  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Creates an object at the root of the test scene.
  engine::GameObject* Object(const std::string& name = "Object");

  // The settings store at dir()/settings.db, installed for PlayerPrefs.
  engine::SettingsStore& store() { return *store_; }
  // Closes and reopens the same file, to see what was really stored.
  void ReopenStore();

 private:
  std::string dir_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Scene* scene_ = nullptr;
  bool echo_ = true;
  std::unique_ptr<engine::SettingsStore> store_;
};

// A fresh temporary directory (removed by the caller).
std::string MakeTempDir(const std::string& prefix = "atelier-test");
void RemoveTree(const std::string& dir);

}  // namespace atelier::test
