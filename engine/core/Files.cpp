/*
 * Saves a byte buffer by way of a sibling file and a rename, and drains a stream from its current
 * position whether or not it can seek.
 */
#include "engine/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    // Buffered bytes can fail as late as the flush, so the stream is tested after it; the end of
    // the block closes the file before the rename.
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

std::vector<std::uint8_t> ReadRest(std::istream& in) {
  std::vector<std::uint8_t> bytes;
  const std::istream::pos_type here = in.tellg();
  if (here != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    if (end != std::istream::pos_type(-1) && end >= here && in) {
      bytes.resize(static_cast<size_t>(end - here));
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // A short read delivers fewer bytes than were measured, so the zero-filled tail is cut off.
      bytes.resize(static_cast<size_t>(in.gcount()));
      return bytes;
    }
  }
  // A failed seek sets the fail bit; clearing it keeps that failure from outliving the fallback.
  in.clear();
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace engine::Files
