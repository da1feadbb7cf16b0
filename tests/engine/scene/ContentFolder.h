#pragma once
// A small content folder inside the test's temporary directory, made the engine's content folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/ContentDir.h"
#include "tests/support/TestWorld.h"

namespace scenetest {

class ContentFolder {
 public:
  explicit ContentFolder(atelier::test::TestWorld& world, const std::string& name = "content")
      : dir_(world.Path(name)) {
    std::filesystem::create_directories(dir_);
    engine::ContentDir::SetCurrent(dir_);
  }
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(dir_) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace scenetest
