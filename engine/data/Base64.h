#pragma once
// Base64, standard alphabet with padding.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::Base64 {
std::string Encode(const std::vector<uint8_t>& bytes);
std::string Encode(const uint8_t* data, size_t size);
// False (and `error` set) on a character outside the alphabet, bad padding or a bad length; never
// reads outside the input.
bool Decode(const std::string& text, std::vector<uint8_t>* out, std::string* error = nullptr);
}  // namespace engine::Base64
