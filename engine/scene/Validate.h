#pragma once
// Content validation (`atelier --validate`): reads every scene, prefab and data asset of a content
// folder and the build list, without running any game code (nothing is awoken), and lists every
// error as "file: JSON path: message": malformed JSON, unknown types or fields, values of the wrong
// kind, dangling references, missing files.
#include <string>
#include <vector>

namespace engine {

// Empty when the content is valid. Uses a scratch engine of its own; the current one is untouched.
std::vector<std::string> ValidateContent(const std::string& contentDir);

}  // namespace engine
