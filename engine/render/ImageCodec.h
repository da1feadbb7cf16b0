#pragma once
// Image files: PNG (libpng) and JPEG (libjpeg-turbo) to and from textures. Bytes that do not
// decode are an error returned to the caller, never a crash; the file functions also log it with
// the file's path. The asset database loads "png" and "jpg" files through LoadTextureFile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

namespace ImageCodec {

inline constexpr int kDefaultJpegQuality = 75;

enum class ImageKind { Unknown, Png, Jpeg };
// Told by the first bytes.
ImageKind Detect(const std::uint8_t* data, size_t size);

// Decoded pictures come out bottom row first, as textures keep them. A PNG or JPEG without alpha
// gives an RGB24 texture; one with alpha an RGBA32 texture.
bool DecodePng(const std::uint8_t* data, size_t size, Texture* out, std::string* error);
bool DecodeJpeg(const std::uint8_t* data, size_t size, Texture* out, std::string* error);
// The same, decoded at the smallest scale of 1/8, 1/4, 1/2 and 1 whose picture is still at least
// `minSide` pixels on its shorter side: a picture shown small decodes faster and takes less memory,
// with no visible loss at that size. 0 (or a picture already smaller) gives the full size.
bool DecodeJpeg(const std::uint8_t* data, size_t size, Texture* out, std::string* error, int minSide);
std::vector<std::uint8_t> EncodePng(const Texture& texture, std::string* error = nullptr);
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = kDefaultJpegQuality, std::string* error = nullptr);

// Null (with the error logged and set) when the file is missing or does not decode. The texture is
// named after the file without directory and extension.
std::unique_ptr<Texture> LoadTextureFile(const std::string& path, std::string* error = nullptr);
// Writes PNG or JPEG after the file's extension (".jpg"/".jpeg" JPEG, else PNG), to a temporary
// file renamed into place. False (with the error logged) on failure.
bool WriteTextureFile(const Texture& texture, const std::string& path, int jpegQuality = kDefaultJpegQuality);

}  // namespace ImageCodec
}  // namespace engine
