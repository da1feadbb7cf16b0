#pragma once
// Writing a file so that it is either whole or absent under its name: the bytes go to a temporary
// file beside it, which is renamed into place once written (a crash or a full disk leaves no
// half-written file under the final name). Used for pictures the player keeps. And reading a
// file's bytes in one go.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace engine::Files {
// False with `error` set (naming the file) when the temporary file cannot be written or renamed;
// the temporary file is removed then.
bool WriteAtomically(const std::string& path, const std::uint8_t* data, size_t size, std::string* error = nullptr);
// The rest of a stream opened in binary mode: one read of the remaining size where the stream can
// seek (a file), byte by byte otherwise.
std::vector<std::uint8_t> ReadRest(std::istream& in);
}  // namespace engine::Files
