#pragma once
// What the fuzz targets share: a quiet log that the target can read back, a scratch folder per
// process, a fresh engine per input for the readers that need one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace atelier::fuzz {

// The bytes as a string, as a file reader would hold them.
std::string Text(const std::uint8_t* data, size_t size);

// A folder of this process under the temporary directory, made on first use, removed at exit.
const std::string& ScratchDir();
// Writes `bytes` to `path` (a scratch file); false when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

// One input's world: a fresh engine with a fixed frame time and the scratch folder as data
// directory, the log quiet and captured.
class FuzzWorld {
 public:
  FuzzWorld();
  ~FuzzWorld();
  FuzzWorld(const FuzzWorld&) = delete;
  FuzzWorld& operator=(const FuzzWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return log_; }
  // Whether an error line mentions `fragment` (a file name, a key).
  bool ErrorNames(const std::string& fragment) const { return log_.Has(engine::LogLevel::Error, fragment); }

 private:
  bool echo_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace atelier::fuzz
