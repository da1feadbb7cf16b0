#pragma once
// Content validation (`atelier --validate`): reads every scene, prefab and data asset of a content
// folder and the build list, without running any game code (nothing is awoken), and lists every
// error as "file: JSON path: message": malformed JSON, unknown types or fields, values of the wrong
// kind, dangling references, missing files, objects nested too deep, an empty build list. Modules
// after this one add the files they read themselves (layers.json), and the game its own rules for
// components of level scenes (a level needs steps), through the two registrations below.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
struct TypeInfo;

// Empty when the content is valid. Uses a scratch engine of its own; the current one is untouched.
std::vector<std::string> ValidateContent(const std::string& contentDir);

// A content file that is not a scene, prefab or asset (`contentPath` under the content folder):
// when it exists, `check` gets its full path and returns its errors, each a whole line
// "file: JSON path: message". Registered once, at start-up.
void RegisterContentFileCheck(const std::string& contentPath, std::function<std::vector<std::string>(const std::string&)> check);
// A rule for the components of `type` (and its subtypes) in scene files, run once the scene is
// built (overrides applied, nothing awoken): returns what is wrong, empty when nothing is. The
// error is reported at the JSON path of the component's object (or the prefab instance it is in).
void RegisterComponentCheck(const TypeInfo& type, std::function<std::string(const Component&)> check);

}  // namespace engine
