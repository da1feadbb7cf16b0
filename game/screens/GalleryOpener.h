#pragma once
// Opens the gallery once a level scene is set up (the "Gallery" developer option): kept across
// scene loads until then, it goes with the load.
#include "engine/core/Component.h"

class GalleryOpener : public engine::Component {
  ATELIER_OBJECT(GalleryOpener, engine::Component)
 public:
  static void Request();
  void Update() override;
};
