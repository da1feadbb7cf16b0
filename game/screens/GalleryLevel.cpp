/*
 * Registers the gallery's level asset and cell with the reflection system under string names, and
 * holds the one piece of cell behaviour, the star display. The remaining parts of a cell are plain
 * references that code outside the class switches.
 */
#include "game/screens/GalleryLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/screens/GalleryLevelScriptable.h"

// Each string is the name a field is reached by through reflection, so renaming a member here
// leaves data alone only while its string stays the same.
ATELIER_REFLECT(GalleryLevelScriptable) {
  b.Field("worldIndex", &GalleryLevelScriptable::worldIndex)
      .Field("theme", &GalleryLevelScriptable::theme)
      .Field("thumbnailLocked", &GalleryLevelScriptable::thumbnailLocked)
      .Field("thumbnailUnlocked", &GalleryLevelScriptable::thumbnailUnlocked)
      .Field("isBonus", &GalleryLevelScriptable::isBonus);
}

ATELIER_REFLECT(GalleryLevel) {
  b.Field("openHolder", &GalleryLevel::openHolder)
      .Field("openBackground", &GalleryLevel::openBackground)
      .Field("completedHolder", &GalleryLevel::completedHolder)
      .Field("completedBackground", &GalleryLevel::completedBackground)
      .Field("completedBackgroundBonus", &GalleryLevel::completedBackgroundBonus)
      .Field("levelSprite", &GalleryLevel::levelSprite)
      .Field("lockSprite", &GalleryLevel::lockSprite)
      .Field("numText", &GalleryLevel::numText)
      .Field("stars", &GalleryLevel::stars)
      .Field("star1", &GalleryLevel::star1)
      .Field("star1Full", &GalleryLevel::star1Full)
      .Field("star2", &GalleryLevel::star2)
      .Field("star2Full", &GalleryLevel::star2Full)
      .Field("star3", &GalleryLevel::star3)
      .Field("star3Full", &GalleryLevel::star3Full)
      .Field("rv", &GalleryLevel::rv);
}

// Turns the star row on, then sets each full star from the score: score 2 lights the first two and
// switches the third off, and 0 or less leaves all three off. An unset reference is skipped.
void GalleryLevel::ShowStars(int score) {
  if (engine::GameObject* g = stars.get()) g->SetActive(true);
  const engine::Ref<engine::GameObject>* full[] = {&star1Full, &star2Full, &star3Full};
  for (int k = 1; k <= 3; ++k)
    if (engine::GameObject* g = full[k - 1]->get()) g->SetActive(score >= k);
}
