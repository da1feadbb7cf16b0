#include "engine/render/gl/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>  // GL entry points for GLX and EGL contexts alike

#if defined(__SANITIZE_ADDRESS__)
#define ATELIER_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ATELIER_LEAK_CHECKED 1
#endif
#endif

#if ATELIER_LEAK_CHECKED
#include <dlfcn.h>  // Required for: dlopen() to keep the GL driver loaded

// The GL driver keeps a few allocations to the end of the process and is unloaded before the leak
// check at exit, which would then report them under no module name. The driver is kept loaded
// (KeepGlDriverNamed) so that its name is on them, and these are the suppressions that name it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\nleak:libglapi.so\n";
}
#endif

namespace engine {

namespace {
// Under the leak checker only: marks the loaded Mesa driver as never unloaded.
void KeepGlDriverNamed() {
#if ATELIER_LEAK_CHECKED
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib64/dri/", "/usr/lib/dri/"})
    for (const char* name : {"swrast_dri.so", "kms_swrast_dri.so"})
      dlopen((std::string(dir) + name).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

std::shared_ptr<GlContext> GlContext::Open(Kind kind, int width, int height, const std::string& title,
                                           std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<GlContext> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (kind == Kind::Offscreen) {
    // Beats SDL_VIDEODRIVER from the environment: offscreen means no display, whatever is set.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Headless runs pump no events: leave Ctrl+C to the default handler.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");

  std::shared_ptr<GlContext> c(new GlContext());
  c->kind_ = kind;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The frame is drawn into the backend's own framebuffer; the window only receives a copy.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | (kind == Kind::Window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
  c->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!c->window_) {
    auto r = fail("SDL window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return r;
  }
  c->context_ = SDL_GL_CreateContext(c->window_);
  if (!c->context_) return fail("OpenGL 3.3 core context");  // the destructor closes the window
  SDL_GL_MakeCurrent(c->window_, c->context_);
  KeepGlDriverNamed();
  if (kind == Kind::Window) SDL_GL_SetSwapInterval(1);  // vsync paces the window's frames
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is not available (have " + std::to_string(epoxy_gl_version()) + ")";
    return nullptr;
  }
  const GLubyte* name = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  c->renderer_ = std::string(name ? reinterpret_cast<const char*>(name) : "?") + ", OpenGL " +
                 (version ? reinterpret_cast<const char*>(version) : "?");
  return c;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlContext::Swap() {
  if (kind_ == Kind::Window) SDL_GL_SwapWindow(window_);
}

void GlContext::DrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

}  // namespace engine
