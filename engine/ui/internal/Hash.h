/*
 * Folds plain values byte by byte into one 64-bit number; each call returns the hash so calls
 * chain, and the same values added in another order give another digest.
 */
#pragma once
// FNV-1a digest of plain values (layout signatures).
#include <cstdint>
#include <cstring>

#include "engine/math/Vector.h"

namespace engine::internal {

class Hash {
 public:
  explicit Hash(std::uint64_t seed = 1469598103934665603ull) : h_(seed) {}
  Hash& Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    return *this;
  }
  Hash& Add(float v) { return Bytes(&v, sizeof v); }
  Hash& Add(int v) { return Bytes(&v, sizeof v); }
  Hash& Add(bool v) { return Add(v ? 1 : 0); }
  Hash& Add(Vector2 v) { return Add(v.x).Add(v.y); }
  // Hashes the address itself, so a change inside the pointed-to object goes unnoticed.
  Hash& Add(const void* p) { return Bytes(&p, sizeof p); }
  std::uint64_t value() const { return h_ ? h_ : 1; }  // 0 means "never arranged"

 private:
  std::uint64_t h_;
};

}  // namespace engine::internal
