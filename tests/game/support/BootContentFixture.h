#pragma once
// A small content folder for the boot tests, written into the test's temporary directory and made
// the current content folder: the boot scene (Remote, a loading bar, the CustomEntryLoader) and
// marker level scenes, two tutorial scenes and three looping ones:
//   build list: Boot, Tuto A, Tuto B, Game 15, Game 16, Game 17
//   pipeline:   TutorialScenes [Tuto A, Tuto B], LoopingScenes [Game 15, Game 16, Game 17]
#include <string>

#include "tests/support/TestWorld.h"

namespace atelier::test {

struct BootContentOptions {
  bool reloadSameScene = false;
  // Extra JSON members of the boot scene's CustomEntryLoader (", \"_firstSceneIndex\": 2").
  std::string loaderFields;
  // Objects of the boot scene besides the loader and the bar (the Remote by default).
  std::string bootObjects = R"({"name": "Remote", "components": [{"type": "Remote"}]},)";
  // Extra objects of "Game 15" (after its marker).
  std::string game15Objects;
};

class BootContent {
 public:
  BootContent(TestWorld& world, const BootContentOptions& options = {});
  ~BootContent();
  const std::string& dir() const { return dir_; }
  void Write(const std::string& contentPath, const std::string& text) const;

  static constexpr const char* kVariables = "data/Vars.asset.json";

 private:
  std::string dir_;
};

// The name of the active scene ("" when none).
std::string ActiveSceneName();

}  // namespace atelier::test
