/*
 * Keeps an outline component listed in the engine's outline module while it is enabled. Colour,
 * width and renderer are looked up when a frame is marked, so changing them needs no new
 * registration.
 */
#include "engine/platform/outline/Outline.h"

#include "engine/core/Reflection.h"
#include "engine/platform/outline/internal/OutlineModule.h"
#include "engine/render/Renderer.h"

namespace engine {

ATELIER_REFLECT(Outline) { b.Field("color", &Outline::color).Field("width", &Outline::width); }

Renderer* Outline::renderer() const { return GetComponent<Renderer>(); }

void Outline::OnEnable() { Engine::Current().Module<OutlineModule>().Add(this); }

void Outline::OnDisable() {
  // The engine may already be tearing its modules down.
  if (Engine* e = Engine::TryCurrent())
    if (OutlineModule* m = e->FindModule<OutlineModule>()) m->Remove(this);
}

}  // namespace engine
