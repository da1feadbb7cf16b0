/*
 * Renders a camera's view into a texture with alpha and hands it to CaptureFiles::WritePng. The
 * simple route keeps the alpha of a single render; the two-pass route renders the view twice in
 * direct succession, so that the scene is the same in both, and lets CombineTwoPass derive the
 * alpha.
 */
#include "game/screens/capture/CaptureScreenshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Texture.h"
#include "game/screens/capture/CaptureFiles.h"

using engine::Color;
using engine::TextureFormat;

namespace {

bool Unread(const std::string& path) {
  engine::Log::Error("CaptureScreenshot: the render backend cannot read the picture back; '" + path + "' not written");
  return false;
}

}  // namespace

bool CaptureScreenshot::SimpleCaptureTransparentScreenshot(engine::Camera& camera, int width, int height,
                                                           const std::string& path) {
  auto picture = engine::Capture::RenderCamera(camera, width, height, TextureFormat::RGBA32, Color(0, 0, 0, 0));
  if (!picture) return Unread(path);
  return CaptureFiles::WritePng(*picture, path);
}

bool CaptureScreenshot::CaptureTransparentScreenshot(engine::Camera& camera, int width, int height,
                                                     const std::string& path) {
  auto overBlack = engine::Capture::RenderCamera(camera, width, height, TextureFormat::RGBA32, Color(0, 0, 0, 1));
  auto overWhite = engine::Capture::RenderCamera(camera, width, height, TextureFormat::RGBA32, Color(1, 1, 1, 1));
  if (!overBlack || !overWhite) return Unread(path);
  auto picture = CombineTwoPass(*overBlack, *overWhite);
  return picture && CaptureFiles::WritePng(*picture, path);
}

// Over black a pixel holds colour times alpha; over white it also holds 255 - alpha, so the
// difference gives the alpha. Example: black.r 100 and white.r 227 give alpha 128, and red becomes
// (100 * 255 + 64) / 128 = 199.
std::unique_ptr<engine::Texture> CaptureScreenshot::CombineTwoPass(const engine::Texture& overBlack,
                                                                   const engine::Texture& overWhite) {
  if (overBlack.width() != overWhite.width() || overBlack.height() != overWhite.height()) return nullptr;
  const std::vector<std::uint8_t>& b = overBlack.pixels();
  const std::vector<std::uint8_t>& w = overWhite.pixels();
  std::vector<std::uint8_t> out(b.size());
  for (size_t i = 0; i + 3 < b.size(); i += 4) {
    // In bytes: alpha = black.r - white.r + 255.
    const int alpha = std::clamp(int{b[i]} - int{w[i]} + 255, 0, 255);
    // Alpha comes from red alone, so green or blue over black may exceed it: min keeps them at
    // 255. Adding alpha / 2 rounds to the nearest value, and the test for 0 prevents a division by
    // zero.
    for (size_t c = 0; c < 3; ++c)
      out[i + c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (int{b[i + c]} * 255 + alpha / 2) / alpha));
    out[i + 3] = static_cast<std::uint8_t>(alpha);
  }
  auto picture = std::make_unique<engine::Texture>();
  picture->SetPixels(overBlack.width(), overBlack.height(), std::move(out));
  return picture;
}
