#pragma once
// A level scene holding the main menu as a designer lays it out, written as scene-file text: the
// state, leveling and game managers, the ads, an inventory with one shop item (a 100-coin hat, for the
// shop's badge), a UI manager with the menu (level label, tap-to-play text, play area, story
// label, the side group with the avatar button and its alert, the shop button with its badge and
// coming-soon tag, the meta group with the meta button, its currency and the gallery button) and
// the avatar chooser (nickname input, a horizontal scroll view with its bar over the entry
// template, DONE), and after the menu the photo feed (three "DAY" cells; the menu's FEED button in the
// side group opens it) and its single post. The avatars are the test's: each an item asset data/avatars/<label>.asset.json
// or none (free).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/economy/AvatarManagerUI.h"
#include "game/economy/AvatarUI.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

struct AvatarSpec {
  std::string label;  // empty: no item (free)
  int price = 0;
  std::string kind = "Currency";
};

struct MenuSceneOptions {
  int coins = 300;
  int level = 0;                      // stored "LEVEL_ID"
  bool firstLaunch = false;           // "AvatarStartFirstOpened" left at its default
  bool galleryMode = false;           // _showGalleryButtonsGroup
};

class MenuScene {
 public:
  MenuScene(TestWorld& world, std::vector<AvatarSpec> avatars, MenuSceneOptions options = {});
  // Loads the scene (again): a fresh level scene of the same content.
  void Load();

  AvatarUI* Entry(int index) const;
  ItemObject* Item(const std::string& label) const;
  bool Shown(const char* objectName) const;  // an object of the menu by name is active (itself)
  bool Visible(const char* objectName) const;  // and all its parents
  // Waits until a rewarded video is ready (the ads load one in a few frames).
  void WaitForVideo();

  TestWorld& world;
  scenetest::ContentFolder content;
  std::vector<AvatarSpec> avatars;
  MenuSceneOptions options;
  CustomMainMenuView* menu = nullptr;
  AvatarManagerUI* chooser = nullptr;
  CustomGameManager* game = nullptr;
  GlobalStateManager* states = nullptr;
};

}  // namespace atelier::test
