#pragma once
// GlContext: an SDL window with an OpenGL 3.3 core context, current on the calling thread. Either
// a real window on the display, or a hidden one of SDL's offscreen driver (EGL, on Mesa's software
// rasteriser where there is no GPU), which needs no display at all. The GL backend draws into its
// own framebuffers and only copies the finished frame to the window, so both kinds render the same.
//
// Shared ownership: the GL backend keeps its context alive until its GPU objects are freed.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlContext {
 public:
  enum class Kind { Window, Offscreen };

  // Null with `error` set when SDL, the window or a 3.3 core context cannot be had.
  static std::shared_ptr<GlContext> Open(Kind kind, int width, int height, const std::string& title,
                                         std::string* error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  Kind kind() const { return kind_; }
  SDL_Window* window() const { return window_; }
  void MakeCurrent();
  // Shows the window's back buffer (nothing for offscreen contexts).
  void Swap();
  // The window's size in pixels (can exceed its size in points on high-density displays).
  void DrawableSize(int* width, int* height) const;
  // "Mesa llvmpipe …": the GL renderer string.
  const std::string& rendererName() const { return renderer_; }

 private:
  GlContext() = default;
  Kind kind_ = Kind::Offscreen;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::string renderer_;
};

}  // namespace engine
