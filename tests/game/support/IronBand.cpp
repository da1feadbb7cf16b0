/*
 * Sweeps the iron row by row across a smoothing marker and reads what is left. The overlay, the
 * marker and the painting tool are switched on before the first stroke.
 */
#include "tests/game/support/IronBand.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/painting/PaintAlongTool.h"
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"

namespace atelier::test {

int IronTheWholeBand(engine::GameObject* iron, CharacterClothSmooth* marker) {
  marker->_renderer->gameObject()->SetActive(true);
  marker->Activate();
  iron->SetActive(true);
  auto* painter = iron->GetComponent<engine::PaintAlongTool>();
  painter->SetEnabled(true);
  const engine::Vector3 camera = marker->transform()->position();
  // With the marker at y 2, z -13, a is 1: y runs from about 0.1 to 4.1, x from -1 to 1.
  const float a = std::fabs(camera.z) / 13.0f;
  for (float y = camera.y - 1.9f * a; y <= camera.y + 2.1f * a; y += 0.02f) {
    for (float x = -a; x <= a; x += 0.02f) {
      iron->transform()->SetPosition(engine::Vector3(x, y, -0.5f));
      painter->PaintNow();
    }
    // Lifts the tool before the iron jumps back to the left edge.
    painter->Lift();
  }
  // Refreshed first so the percentage covers the whole sweep.
  marker->_counter->Refresh(true);
  return marker->_counter->remainingPercent();
}

}  // namespace atelier::test
