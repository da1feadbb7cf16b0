/*
 * Sets up drawing for a run without a window. OpenHeadless installs the font measurer, tries for
 * an offscreen OpenGL context and gives Rendering a matching backend; the front end it returns
 * records which one was chosen.
 */
#include "engine/app/Headless.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(bool gl) : gl_(gl) {}
  const char* name() const override { return gl_ ? "offscreen" : "null"; }

 private:
  bool gl_;
};

}  // namespace

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<FrontEnd> OpenHeadless(const FrontEndOptions& options) {
  UISystem::InstallFontMeasurer();
  std::string error;
  std::shared_ptr<GlContext> context =
      GlContext::Open(GlContext::Kind::Offscreen, options.width, options.height, options.title, &error);
  // Lacking OpenGL does not stop the run: the null backend takes over and the caller still gets a
  // front end.
  if (!context) {
    Log::Warning("headless: no OpenGL context (" + error + "); drawing nothing (null backend)");
    Rendering::SetBackend(std::make_unique<NullBackend>());
    return std::make_unique<HeadlessFrontEnd>(false);
  }
  // Logged before the move below, which leaves context empty.
  Log::Info("headless: drawing offscreen with " + context->rendererName());
  Rendering::SetBackend(std::make_unique<GlBackend>(std::move(context)));
  return std::make_unique<HeadlessFrontEnd>(true);
}

}  // namespace engine
