// One libFuzzer program per target: ATELIER_FUZZ_TARGET names its entry of the table. A property
// that does not hold stops the program like a crash, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  atelier::fuzz::KeepContentFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const atelier::fuzz::Target* target = [] {
    const atelier::fuzz::Target* t = atelier::fuzz::FindTarget(ATELIER_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "fuzz: no target named %s in fuzz/FuzzTargets.cpp\n", ATELIER_FUZZ_TARGET);
      std::abort();
    }
    return t;
  }();
  const std::string broken = target->run(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "fuzz %s: %s\n", target->name, broken.c_str());
    std::abort();
  }
  return 0;
}
