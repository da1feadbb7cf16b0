#pragma once
// Small string helpers shared by the engine and the game (file extensions, name matching).
#include <cctype>  // Required for: std::tolower
#include <string>

namespace engine {

// `s` with its ASCII letters in lower case; other bytes (UTF-8 included) are left as they are.
inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace engine
