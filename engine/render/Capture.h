#pragma once
// Capture: pictures of what a camera sees, or of the screen, as textures in memory. A camera is
// rendered once into a temporary off-screen target of the asked size (24-bit depth), through the
// current backend, and read back; the photo of the end of a level and the authoring thumbnails use
// it. The GL backend gives the real picture (offscreen too); the null backend reads back the
// clear colour.
#include <memory>
#include <optional>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class RenderTexture;

namespace Capture {

// Renders `camera` into a temporary width × height target (sizes below 1 count as 1) and reads it
// into a new texture of `format` (RGB24 keeps alpha at 1), bottom row first. With `background` the
// camera clears to that colour for this render only. The camera's own target, clear flags and
// background, and the active render target, are as before afterwards; its enabled flag is not
// touched. Null when the backend cannot read.
std::unique_ptr<Texture> RenderCamera(Camera& camera, int width, int height, TextureFormat format,
                                      std::optional<Color> background = std::nullopt);

// The whole of a target as the backend last drew it, into a new texture of `format`, bottom row
// first. Null when the backend cannot read.
std::unique_ptr<Texture> ReadTarget(RenderTexture& target, TextureFormat format);

// The screen as the backend last drew it, opaque (RGB24). Null when the backend cannot read it.
std::unique_ptr<Texture> ReadScreen();

}  // namespace Capture
}  // namespace engine
