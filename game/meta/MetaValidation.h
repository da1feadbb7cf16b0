#pragma once
// The meta's checks of a content folder (atelier --validate): the configuration of the meta root
// (rooms, items, layers, prices, colours) and each room's scene: it exists, has a camera and one
// item object for every configured item, and no object for an unknown item. Nothing is awoken.
#include <string>
#include <vector>

namespace Quillon::Meta {

// One "file: message" line per problem; empty when the meta content is sound.
std::vector<std::string> ValidateMetaContent(const std::string& contentDir);

}  // namespace Quillon::Meta
