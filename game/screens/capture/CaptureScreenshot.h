#pragma once
// CaptureScreenshot: the authoring tools' transparent pictures of what a camera sees, written as
// PNG. The simple method renders once over a transparent background; the two-pass method renders
// over black and over white and works the alpha out of the difference, which keeps soft edges and
// see-through materials right.
#include <memory>
#include <string>

namespace engine {
class Camera;
class Texture;
}  // namespace engine

class CaptureScreenshot {
 public:
  // One render into an RGBA target cleared to (0, 0, 0, 0). False (logged) when nothing was written.
  static bool SimpleCaptureTransparentScreenshot(engine::Camera& camera, int width, int height, const std::string& path);
  // Renders over (0, 0, 0, 1) and over (1, 1, 1, 1) and combines them (CombineTwoPass).
  static bool CaptureTransparentScreenshot(engine::Camera& camera, int width, int height, const std::string& path);

  // Per pixel: alpha = black.r - white.r + 1; colour = black.rgb / alpha (0 where alpha is 0).
  // Null when the two pictures differ in size.
  static std::unique_ptr<engine::Texture> CombineTwoPass(const engine::Texture& overBlack, const engine::Texture& overWhite);
};
