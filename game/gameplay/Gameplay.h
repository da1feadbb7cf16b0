#pragma once
// One designer-authored step of a level: what it asks and which garment meshes appear and
// disappear when it begins.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "game/gameplay/GameplayAction.h"

namespace engine {
class SkinnedMeshRenderer;
}

struct Gameplay {
  GameplayAction action = GameplayAction::Adjust;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshesToShow;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> meshesToHide;

  Gameplay() = default;
  Gameplay(GameplayAction p_action, std::vector<engine::Ref<engine::SkinnedMeshRenderer>> p_meshesToShow,
           std::vector<engine::Ref<engine::SkinnedMeshRenderer>> p_meshesToHide)
      : action(p_action), meshesToShow(std::move(p_meshesToShow)), meshesToHide(std::move(p_meshesToHide)) {}

  ATELIER_RECORD(Gameplay)
};
