#pragma once
// Post records of the photo feed as the game stores them, for tests that seed a player's store.
#include <string>

namespace atelier::test {

// {"level":…,"data":"<base64 JPEG>","likes":…} with a real 48 × 48 JPEG photo whose colour follows
// the level. Needs an engine (a TestWorld) for the codecs.
std::string FeedPostRecord(int level, int likes);

}  // namespace atelier::test
