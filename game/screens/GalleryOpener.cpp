/*
 * Waits, as a component on an object of its own, until the game manager reports a level as set up,
 * then opens the gallery once.
 */
#include "game/screens/GalleryOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/screens/Gallery.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(GalleryOpener) {}

void GalleryOpener::Request() {
  engine::GameObject* go =
      engine::GameObject::CreateInScene("GalleryOpener", engine::Engine::Current().dontDestroyOnLoadScene());
  go->AddComponent<GalleryOpener>();
}

void GalleryOpener::Update() {
  GameManager* game = GameManager::Instance();
  if (!game || !game->IsLevelSetup) return;
  engine::Log::Info("Developer option: opening the gallery");
  // The opener is destroyed before the load is requested, since its object would otherwise outlive
  // the scene change.
  engine::Object::Destroy(gameObject());
  Gallery::Open();
}
