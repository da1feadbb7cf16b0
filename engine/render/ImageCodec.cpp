/*
 * Turns PNG and JPEG bytes into textures and back, and registers picture files with the asset
 * database. A file load is size-checked, read whole and passed to Texture::LoadImage, which picks
 * the decoder from the leading bytes and fills a scratch texture first. Decoded pixels are four
 * bytes each with the bottom row first, whatever the source held; the texture format records
 * whether alpha counts. Failures come back as false, null or an empty vector, with the reason in
 * an optional string.
 */
#include "engine/render/ImageCodec.h"

#include <png.h>         // libpng's simplified API: no setjmp across our frames
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {
namespace ImageCodec {

namespace {

// Larger pictures are refused before anything is allocated (a forged header cannot ask for gigabytes).
constexpr unsigned kMaxSide = 8192;
// 41,943,040 pixels, or 160 MiB at four bytes each. This is tighter than the side limit alone:
// 8192 x 5120 just passes, 8192 x 8192 does not.
constexpr unsigned long long kMaxPixels = 40ull << 20;

bool SizeAllowed(unsigned w, unsigned h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<unsigned long long>(w) * h <= kMaxPixels;
}
// Limits the compressed file, tested before its bytes are read into memory; the pixel limits above
// apply once the header is known.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Sole owner of a TurboJPEG handle, so every early return in the codecs releases it. Copying is
// deleted because two owners would destroy the same handle. `h` is null when the init call failed,
// so test it before use.
struct TjHandle {
  tjhandle h;
  explicit TjHandle(tjhandle handle) : h(handle) {}
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

// A null handle means init itself failed and there is nothing to query, hence the fixed text. The
// message is copied into a string, so it outlives the handle.
std::string TjError(tjhandle h) { return h ? tjGetErrorStr2(h) : "cannot start the JPEG codec"; }

}  // namespace

// Goes by content, not file name, so a JPEG saved as "a.png" still decodes. The length is tested
// before the bytes are read; null or short data gives Unknown.
ImageKind Detect(const std::uint8_t* data, size_t size) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageKind::Png;
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

// ---------------------------------------------------------------- PNG

bool DecodePng(const std::uint8_t* data, size_t size, Texture* out, std::string* error) {
  if (!data || size == 0) {
    SetError(error, "PNG: no data");
    return false;
  }
  png_image image;
  // libpng's simplified API expects a zeroed struct with only the version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return false;
  }
  // Only the header has been read here, so an oversized picture is refused before the pixel buffer
  // exists.
  if (!SizeAllowed(image.width, image.height)) {
    SetError(error, "PNG: unsupported size " + std::to_string(image.width) + " x " + std::to_string(image.height));
    png_image_free(&image);
    return false;
  }
  // Must be read before the next line overwrites `format`, which until then describes the file's
  // own pixels.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Makes libpng convert grey, palette and RGB sources to RGBA. The size and stride macros below
  // depend on this value, so it has to be set first.
  image.format = PNG_FORMAT_RGBA;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A negative stride stores the rows bottom-up, as textures keep them.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)), nullptr)) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  // `out` is touched only after a complete decode. RGB24 marks the picture as opaque; the buffer
  // still holds four bytes per pixel.
  out->SetFormat(alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
  out->SetPixels(w, h, std::move(rgba));
  return true;
}

std::vector<std::uint8_t> EncodePng(const Texture& texture, std::string* error) {
  if (texture.width() <= 0 || texture.height() <= 0) {
    SetError(error, "PNG: the texture is empty");
    return {};
  }
  const bool rgb = texture.format() == TextureFormat::RGB24;
  const std::vector<std::uint8_t>& px = texture.pixels();
  std::vector<std::uint8_t> packed;
  const std::uint8_t* source = px.data();
  // RGB24 textures drop the alpha byte: pixel 2 moves from bytes 8-10 of `px` to bytes 6-8 of
  // `packed`. The loop is bounded by `px` while `packed` is sized from width and height, so the
  // pixel buffer must hold exactly width x height x 4 bytes.
  if (rgb) {
    packed.resize(static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 3);
    for (size_t i = 0, j = 0; i < px.size(); i += 4, j += 3) {
      packed[j] = px[i];
      packed[j + 1] = px[i + 1];
      packed[j + 2] = px[i + 2];
    }
    source = packed.data();
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // Negative because texture rows run bottom-up and PNG rows top-down. The macro uses width and
  // format, so both are set above: 100 RGB pixels give -300.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t bytes = 0;
  // With a null buffer libpng only reports the size needed in `bytes`; the second call does the
  // writing.
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, source, stride, nullptr)) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> out(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, source, stride, nullptr)) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return {};
  }
  png_image_free(&image);
  // The second call stores the count actually written, so the vector is trimmed to it.
  out.resize(bytes);
  return out;
}

// ---------------------------------------------------------------- JPEG

bool DecodeJpeg(const std::uint8_t* data, size_t size, Texture* out, std::string* error) {
  return DecodeJpeg(data, size, out, error, 0);
}

// A positive `minSide` allows a reduced decode whose shorter side is still at least that long;
// zero keeps full size.
bool DecodeJpeg(const std::uint8_t* data, size_t size, Texture* out, std::string* error, int minSide) {
  if (!data || size == 0) {
    SetError(error, "JPEG: no data");
    return false;
  }
  TjHandle tj(tjInitDecompress());
  if (!tj.h) {
    SetError(error, "JPEG: " + TjError(nullptr));
    return false;
  }
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colorspace) != 0) {
    SetError(error, "JPEG: " + TjError(tj.h));
    return false;
  }
  // Tests the size in the header, before any reduction, so `minSide` does not let a larger picture
  // through.
  if (w <= 0 || h <= 0 || !SizeAllowed(static_cast<unsigned>(w), static_cast<unsigned>(h))) {
    SetError(error, "JPEG: unsupported size " + std::to_string(w) + " x " + std::to_string(h));
    return false;
  }
  // Tries the strongest reduction first. For 4000 x 3000 and minSide 500, 1/8 gives 500 x 375, too
  // short, so 1/4 is taken: 1000 x 750. If even 1/2 is too small, full size stays.
  if (minSide > 0) {
    // Halving scales only: the decoder's other scales take nearly as long as the full size.
    for (int denom : {8, 4, 2}) {
      const tjscalingfactor f{1, denom};
      const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
      if (std::min(sw, sh) < minSide) continue;
      w = sw;
      h = sh;
      break;
    }
  }
  // Sized from the reduced `w` and `h`; the same values tell the decoder which scale to use.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // A truncated stream decodes with a warning; only real errors fail.
  if (tjDecompress2(tj.h, data, static_cast<unsigned long>(size), rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_BOTTOMUP) != 0 &&
      tjGetErrorCode(tj.h) == TJERR_FATAL) {
    SetError(error, "JPEG: " + TjError(tj.h));
    return false;
  }
  out->SetFormat(TextureFormat::RGB24);
  out->SetPixels(w, h, std::move(rgba));
  return true;
}

std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality, std::string* error) {
  if (texture.width() <= 0 || texture.height() <= 0) {
    SetError(error, "JPEG: the texture is empty");
    return {};
  }
  // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 150 becomes 100.
  quality = std::clamp(quality, 1, 100);
  TjHandle tj(tjInitCompress());
  if (!tj.h) {
    SetError(error, "JPEG: " + TjError(nullptr));
    return {};
  }
  // Starting from null lets TurboJPEG allocate the output itself, so it must be released with
  // tjFree, after the bytes are copied out.
  unsigned char* buffer = nullptr;
  unsigned long bytes = 0;
  if (tjCompress2(tj.h, texture.pixels().data(), texture.width(), 0, texture.height(), TJPF_RGBA, &buffer, &bytes,
                  TJSAMP_420, quality, TJFLAG_BOTTOMUP) != 0) {
    SetError(error, "JPEG: " + TjError(tj.h));
    if (buffer) tjFree(buffer);
    return {};
  }
  std::vector<std::uint8_t> out(buffer, buffer + bytes);
  tjFree(buffer);
  return out;
}

// ---------------------------------------------------------------- files

namespace {
// Reads and decodes a file; `error` without the path (the callers name the file their own way).
std::unique_ptr<Texture> ReadTextureFile(const std::string& path, std::string* error) {
  // The error_code overload reports a missing file as a message instead of throwing.
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    SetError(error, "cannot read the file (" + ec.message() + ")");
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    SetError(error, "the file is too large (" + std::to_string(size) + " bytes)");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open the file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes = Files::ReadRest(in);
  auto texture = std::make_unique<Texture>();
  if (!texture->LoadImage(bytes, error)) return nullptr;
  // "art/ring.png" is named "ring".
  texture->SetName(std::filesystem::path(path).stem().string());
  return texture;
}
}  // namespace

std::unique_ptr<Texture> LoadTextureFile(const std::string& path, std::string* error) {
  // The reason is collected locally because it is logged even when the caller passes no `error`.
  std::string why;
  std::unique_ptr<Texture> texture = ReadTextureFile(path, &why);
  if (!texture) {
    why = "Texture '" + path + "': " + why;
    Log::Error(why);
    SetError(error, why);
  }
  return texture;
}

// The extension, in any case, picks the format: ".jpg" and ".jpeg" give JPEG, everything else PNG,
// where `jpegQuality` has no effect. Encoding finishes before the file is touched, so a failed
// encode leaves an existing file alone.
bool WriteTextureFile(const Texture& texture, const std::string& path, int jpegQuality) {
  std::string ext = Lower(std::filesystem::path(path).extension().string());
  std::string error;
  std::vector<std::uint8_t> bytes =
      ext == ".jpg" || ext == ".jpeg" ? EncodeJpeg(texture, jpegQuality, &error) : EncodePng(texture, &error);
  if (bytes.empty()) {
    Log::Error("Texture file '" + path + "': " + error);
    return false;
  }
  if (!Files::WriteAtomically(path, bytes.data(), bytes.size(), &error)) {
    Log::Error("Texture file " + error);
    return false;
  }
  return true;
}

}  // namespace ImageCodec

// ---------------------------------------------------------------- Texture members

std::vector<std::uint8_t> Texture::EncodeToPNG() const { return ImageCodec::EncodePng(*this); }

// Neither encode wrapper passes an error string, so failure shows only as an empty vector.
std::vector<std::uint8_t> Texture::EncodeToJPG(int quality) const { return ImageCodec::EncodeJpeg(*this, quality); }

bool Texture::LoadImage(const std::uint8_t* data, size_t size, std::string* error) {
  // Decode into a scratch texture so a failure leaves this one as it was.
  Texture decoded;
  std::string why;
  bool ok = false;
  switch (ImageCodec::Detect(data, size)) {
    case ImageCodec::ImageKind::Png: ok = ImageCodec::DecodePng(data, size, &decoded, &why); break;
    case ImageCodec::ImageKind::Jpeg: ok = ImageCodec::DecodeJpeg(data, size, &decoded, &why); break;
    case ImageCodec::ImageKind::Unknown: why = "not a PNG or JPEG image"; break;
  }
  if (!ok) {
    if (error) *error = why;
    return false;
  }
  format_ = decoded.format();
  return SetPixels(decoded.width(), decoded.height(), decoded.pixels());
}

namespace {
// Registration happens in the constructor of the namespace-scope object below, during static
// initialization. One loader serves all three extensions because the content decides the decoder.
struct RegisterImageLoaders {
  RegisterImageLoaders() {
    auto loader = [](const std::string& file, std::string* error) -> std::unique_ptr<Object> {
      // The asset database reports the failure with the content path.
      return ImageCodec::ReadTextureFile(file, error);
    };
    AssetDatabase::RegisterLoader("png", loader);
    AssetDatabase::RegisterLoader("jpg", loader);
    AssetDatabase::RegisterLoader("jpeg", loader);
    // A picture named where a sprite is wanted ("sprite": {"asset": "sprites/ring.png"}).
    AssetDatabase::RegisterConversion("Texture", "Sprite", [](Object& asset) -> std::unique_ptr<Object> {
      auto* texture = dynamic_cast<Texture*>(&asset);
      // An asset that is not a Texture yields null, not a sprite.
      return texture ? Sprite::Create(texture) : nullptr;
    });
  }
} g_registerImageLoaders;
}  // namespace

}  // namespace engine
