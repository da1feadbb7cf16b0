// contentgen: writes the game's procedural meshes (glTF 2.0 binaries) into a folder.
//   contentgen --out DIR [--sprites DIR] [--sounds DIR] [--list]
// --list prints one line per file: primitives (material names), morph targets, vertex count and
// the objective vertices of garments. --sprites also writes the world, interface and chat sprites
// (PNG) there, the shop's item pictures and the pattern pictures under its items/ folder, the
// garments' pattern textures under its patterns/ folder and the avatar thumbnails under its
// avatars/ folder; --sounds the sound effects (WAV). Exit 0 on success, 1 when a file cannot be
// written, 2 on bad arguments.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/contentgen/Generators.h"
#include "tools/contentgen/GltfWriter.h"

namespace {

// Builds the listing from parallel arrays: index i picks a name in m.materials and its geometry in
// m.prims, so prims needs at least as many entries as materials.
void PrintFile(const std::string& file, const contentgen::MeshData& m) {
  std::printf("%s: mesh \"%s\", %d vertices%s\n", file.c_str(), m.name.c_str(), m.vertexCount(),
              m.skinned ? ", skinned" : "");
  // Triangles are index triples, so a primitive with 36 indices is listed with 12 triangles
  // however many vertices they share.
  for (size_t i = 0; i < m.materials.size(); ++i)
    std::printf("  primitive %zu: %s (%zu vertices, %zu triangles)\n", i, m.materials[i].name.c_str(),
                m.prims[i].pos.size(), m.prims[i].idx.size() / 3);
  for (size_t i = 0; i < m.targetNames.size(); ++i) std::printf("  shape %zu: %s\n", i, m.targetNames[i].c_str());
  // Each objective's line is put together from up to three prints. The bracket opened in the first
  // is closed only by the last, so the optional extra part has to stay between them.
  for (const contentgen::Objective& o : m.objectives) {
    std::printf("  objective %s: vertex %d (too far %s, correction %s", o.shape.c_str(), o.vertex, o.tooFar.c_str(),
                o.correct.c_str());
    if (!o.extra.empty()) std::printf(", %s %s", o.extraKind.c_str(), o.extra.c_str());
    std::printf(")\n");
  }
  // Four decimals are kept, so a value of 0.01234 is listed as 0.0123.
  for (const auto& [key, value] : m.numbers) std::printf("  %s = %.4f\n", key.c_str(), value);
}

}  // namespace

// Meshes come first and stay in memory where the picture writers need them; sprites follow, then
// sounds. Each failure returns at once, leaving the files already written in place and skipping
// the later stages.
int main(int argc, char** argv) {
  std::string out, sprites, sounds;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The i + 1 < argc test keeps ++i inside argv. An option given last without its value fails
    // the test, matches no other branch and ends in the usage message. When an option is repeated,
    // the last value wins.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--sprites" && i + 1 < argc) sprites = argv[++i];
    else if (a == "--sounds" && i + 1 < argc) sounds = argv[++i];
    else if (a == "--list") list = true;
    else {
      std::fprintf(stderr, "usage: contentgen --out DIR [--sprites DIR] [--sounds DIR] [--list]\n");
      return 2;
    }
  }
  // Catches a missing --out as well as one given an empty string.
  if (out.empty()) {
    std::fprintf(stderr, "usage: contentgen --out DIR [--sprites DIR] [--sounds DIR] [--list]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  // With an error_code, create_directories reports failure here instead of throwing, and a folder
  // that already exists is no error. The same ec serves the later calls, each of which resets it.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "contentgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  int written = 0;
  // Exceptions derived from std::exception, such as a failed allocation in a generator, become a
  // message and exit code 1.
  try {
    using Family = contentgen::Files (*)();
    contentgen::Files accessories;  // kept for the shop's item pictures
    contentgen::Files garments;     // kept for the pattern pictures
    contentgen::Files avatars;      // kept for the avatar thumbnails
    contentgen::Files rooms;        // kept for the meta's item pictures
    for (Family family : {contentgen::MakeMannequin, contentgen::MakeAvatars, contentgen::MakeGarments,
                          contentgen::MakeAccessories, contentgen::MakeProps, contentgen::MakeTools, contentgen::MakeRooms,
                          contentgen::MakeEnvironments}) {
      // Not const, because the whole list may be moved out after the loop below.
      contentgen::Files files = family();
      for (const auto& [file, mesh] : files) {
        std::string error;
        const std::filesystem::path path = std::filesystem::path(out) / file;
        std::filesystem::create_directories(path.parent_path(), ec);  // levels/<level>/
        // ec is tested first, so WriteGlb is not called without its folder. In that case error is
        // still empty and gets its text below.
        if (ec || !contentgen::WriteGlb(path.string(), mesh, &error)) {
          if (ec) error = "cannot create " + path.parent_path().string() + ": " + ec.message();
          std::fprintf(stderr, "contentgen: %s\n", error.c_str());
          return 1;
        }
        if (list) PrintFile(file, mesh);
        ++written;
      }
      // The move has to wait until the loop has written and listed the meshes. The family's
      // function pointer decides which list is kept; at most one test matches, so files is never
      // moved twice.
      if (family == contentgen::MakeAccessories) accessories = std::move(files);
      if (family == contentgen::MakeGarments) garments = std::move(files);
      if (family == contentgen::MakeAvatars) avatars = std::move(files);
      if (family == contentgen::MakeRooms) rooms = std::move(files);
    }
    if (!sprites.empty()) {
      std::filesystem::create_directories(sprites, ec);
      std::string error;
      // The chain stops at the first negative result, so error holds the message of the writer
      // that failed.
      if (ec || contentgen::WriteSprites(sprites, &error) < 0 || contentgen::WriteChatSprites(sprites, &error) < 0 ||
          contentgen::WriteFeedSprites(sprites, &error) < 0 || contentgen::WriteEndScreenSprites(sprites, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
      std::filesystem::create_directories(sprites + "/items", ec);
      if (ec || contentgen::WriteItemIcons(sprites + "/items", accessories, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
      // WritePatterns receives the sprites root, not the subfolder made here, unlike the item,
      // avatar and room icon writers.
      std::filesystem::create_directories(sprites + "/patterns", ec);
      if (ec || contentgen::WritePatterns(sprites, garments, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
      std::filesystem::create_directories(sprites + "/poses", ec);
      if (ec || contentgen::WriteCaptureSprites(sprites, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
      std::filesystem::create_directories(sprites + "/avatars", ec);
      if (ec || contentgen::WriteAvatarIcons(sprites + "/avatars", avatars, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
      std::filesystem::create_directories(sprites + "/meta", ec);
      if (ec || contentgen::WriteRoomIcons(sprites + "/meta", rooms, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
    }
    // Independent of --sprites: either option works without the other.
    if (!sounds.empty()) {
      std::filesystem::create_directories(sounds, ec);
      std::string error;
      if (ec || contentgen::WriteSounds(sounds, &error) < 0) {
        std::fprintf(stderr, "contentgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  // The time covers sprites and sounds too, while the count printed with it covers meshes only.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("contentgen: %d meshes written to %s in %.0f ms\n", written, out.c_str(), ms);
  return 0;
}
