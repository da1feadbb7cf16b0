#pragma once
// ChatTexts: the chat's text resources, plain UTF-8 files under the content folder's text/
// ("text/namelist.txt"), one entry a line. Lines end at a line feed; a carriage return before it
// is dropped, and blank lines are skipped, so a list written on any system reads the same and no
// entry is empty.
#include <string>
#include <vector>

namespace ChatTexts {

// The content path of a resource: "text/" + name + ".txt".
std::string ContentPath(const std::string& name);
// The entries of a resource text.
std::vector<std::string> Split(const std::string& text);
// The entries of the resource `name`; none, with a logged error naming the file, when it cannot
// be read or holds none.
std::vector<std::string> Read(const std::string& name);

}  // namespace ChatTexts
