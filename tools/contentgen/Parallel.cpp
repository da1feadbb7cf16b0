/*
 * Spreads the calls for a range of indices over up to eight threads, caller included, each
 * claiming its next index from a shared atomic counter.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tools/contentgen/Generators.h"

namespace contentgen {

void ParallelFor(size_t count, const std::function<void(size_t)>& fn) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) fn(i);
  };
  // hardware_concurrency may return 0 when unknown; the clamp then leaves the caller working
  // alone.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace contentgen
