#pragma once
// The in-level HUD assembled in code as a designer lays it out: a full-screen view (transparency
// group and CustomGameView) and every object it names, each a plain rect in the top-left corner
// (the middle of the screen stays free for the game's presses): the level label, retry
// button and tap hand; the hints (the first-adjust hint with its two panels and dimmed background);
// the rotation controls with their arrows; the gauge (picture, target marker, cursor starting at
// kCursorStart); an item panel without rows and the finish button; the extra-coins panel; the story
// block; the "amazing" banner and a looping effect template (two systems under an empty root).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/CustomGameView.h"

class ItemSelection;
class MilestoneModel;

namespace atelier::test {

struct HudObjects {
  static constexpr float kCursorStart = 160.0f;
  static constexpr float kCursorHeight = 40.0f;

  CustomGameView* view = nullptr;
  engine::Text* levelLabel = nullptr;
  engine::Button* retry = nullptr;
  engine::Image* hand = nullptr;
  engine::GameObject* firstAdjust = nullptr;
  engine::Image* firstAdjustBackground = nullptr;
  engine::GameObject* smooth = nullptr;
  engine::GameObject* resize = nullptr;
  engine::GameObject* adjust = nullptr;
  engine::GameObject* rotation = nullptr;
  engine::GameObject* zoom = nullptr;
  engine::GameObject* texture = nullptr;
  engine::GameObject* group = nullptr;
  engine::GameObject* finishHint = nullptr;
  engine::GameObject* rotationUI = nullptr;
  engine::GameObject* rotationSecondaryUI = nullptr;
  engine::GameObject* gauge = nullptr;
  engine::Image* gaugePicture = nullptr;
  engine::RectTransform* marker = nullptr;
  engine::RectTransform* cursor = nullptr;
  engine::GameObject* itemPanel = nullptr;
  ItemSelection* itemSelection = nullptr;  // on itemPanel, without rows
  engine::GameObject* finishButton = nullptr;
  engine::GameObject* moneyPanel = nullptr;
  engine::Button* moneyButton = nullptr;
  engine::GameObject* moneyReward = nullptr;
  engine::GameObject* loading = nullptr;
  engine::Text* story = nullptr;
  engine::Text* keyword = nullptr;
  engine::Animator* storyBlock = nullptr;
  engine::GameObject* amazing = nullptr;
  engine::GameObject* fxTemplate = nullptr;  // under a switched-off holder

  // Every hint object, in a fixed order.
  std::vector<engine::GameObject*> Hints() const {
    return {firstAdjust, smooth, resize, adjust, rotation, zoom, texture, group, finishHint};
  }
  // The names of the hints showing, in that order ("RotationHint", "ZoomHint" …).
  std::vector<std::string> ShownHints() const {
    std::vector<std::string> out;
    for (engine::GameObject* hint : Hints())
      if (hint->activeSelf()) out.push_back(hint->name());
    return out;
  }
};

// Builds the HUD under `canvas` with `model` as its milestone model (may be null). The item panel
// and the extra-coins panel start active, every hint, the gauge, the rotation controls and
// the loading cover inactive.
HudObjects BuildHud(engine::Transform* canvas, MilestoneModel* model);

}  // namespace atelier::test
