/*
 * Answers whether the pointer is over the interface and whether two colours match. The named
 * IsOverUI casts no ray: it reads the control stored by the plain one, which must run first for a
 * current answer.
 */
#include "game/gameplay/CustomTools.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace CustomTools {

namespace {
// The topmost control of the last IsOverUI() cast (null when it hit nothing).
engine::Ref<engine::GameObject>& LastTopControl() {
  static engine::Ref<engine::GameObject> top;
  return top;
}
}  // namespace

bool IsOverUI() {
  engine::Vector3 pointer = engine::Input::mousePosition();
  std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(engine::Vector2(pointer.x, pointer.y));
  LastTopControl() = hits.empty() ? engine::Ref<engine::GameObject>() : hits.front().gameObject;
  return !hits.empty();
}

bool IsOverUI(const std::string& name) {
  engine::GameObject* top = LastTopControl().get();
  return top && top->name() == name;
}

bool IsEquals(engine::Color a, engine::Color b) {
  // Truncation, not rounding: 0.501 and 0.509 both become 50 and match, while 0.499 becomes 49 and
  // differs from 0.501.
  auto same = [](float x, float y) { return static_cast<int>(x * 100.0f) == static_cast<int>(y * 100.0f); };
  return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a);
}

}  // namespace CustomTools
