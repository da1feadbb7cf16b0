#include "engine/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine::Files {

bool WriteAtomically(const std::string& path, const std::uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "'" + path + "': " + why;
    return false;
  };
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return fail("cannot write the file");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return fail("cannot replace the file (" + ec.message() + ")");
  }
  return true;
}

}  // namespace engine::Files
