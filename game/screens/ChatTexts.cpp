/*
 * Loads a text resource whole and cuts it into entries. Read does the file access and error
 * logging, and Split works on any string.
 */
#include "game/screens/ChatTexts.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/ContentDir.h"

namespace ChatTexts {

std::string ContentPath(const std::string& name) { return "text/" + name + ".txt"; }

std::vector<std::string> Split(const std::string& text) {
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  std::vector<std::string> entries;
  // Skips a leading UTF-8 byte order mark, which would otherwise become part of the first entry.
  size_t begin = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    // The last line may lack a line feed; `begin` then passes the size and the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only tests for blankness: a kept line retains its leading and trailing spaces.
    if (line.find_first_not_of(" \t") != std::string::npos) entries.push_back(std::move(line));
    begin = end + 1;
  }
  return entries;
}

std::vector<std::string> Read(const std::string& name) {
  const std::string path = ContentPath(name);
  std::ifstream in(engine::ContentDir::File(path), std::ios::binary);
  if (!in) {
    engine::Log::Error("Chat: cannot read the text resource " + path);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> entries = Split(text.str());
  if (entries.empty()) engine::Log::Error("Chat: the text resource " + path + " has no entries");
  return entries;
}

}  // namespace ChatTexts
