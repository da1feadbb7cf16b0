// Test helper: writes keys to a settings store in a loop and acknowledges each on stdout once its
// write has returned, so a test can kill it at any moment and check what survived.
//   store_writer PATH COUNT ROUND [SAVE_EVERY]
// Index i writes "int.<i>" = ROUND * 1000000 + i and "str.<i>" = "r<ROUND>-v<i>", then prints i.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: store_writer PATH COUNT ROUND [SAVE_EVERY]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int count = std::atoi(argv[2]);
  const int round = std::atoi(argv[3]);
  const int saveEvery = argc > 4 ? std::atoi(argv[4]) : 0;
  auto store = engine::SettingsStore::Open(path);
  if (!store->movedAsidePath().empty()) return 3;  // the test never hands us a bad file
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  for (int i = 0; i < count; ++i) {
    store->SetInt("int." + std::to_string(i), round * 1000000 + i);
    store->SetString("str." + std::to_string(i), "r" + std::to_string(round) + "-v" + std::to_string(i));
    if (saveEvery > 0 && i % saveEvery == saveEvery - 1) store->Save();
    std::printf("%d\n", i);
  }
  return 0;
}
