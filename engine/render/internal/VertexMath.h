#pragma once
// Inner loops over packed vertex floats (x, y, z per vertex) shared by meshes and the bake.
#include <algorithm>
#include <cstddef>
#if defined(__SSE__)
#include <xmmintrin.h>  // four floats at a time
#endif

namespace engine::internal {

// out += delta × w over `count` floats.
inline void AddScaled(float* out, const float* delta, size_t count, float w) {
  size_t i = 0;
#if defined(__SSE__)
  const __m128 ws = _mm_set1_ps(w);
  for (; i + 8 <= count; i += 8) {
    __m128 a = _mm_add_ps(_mm_loadu_ps(out + i), _mm_mul_ps(_mm_loadu_ps(delta + i), ws));
    __m128 b = _mm_add_ps(_mm_loadu_ps(out + i + 4), _mm_mul_ps(_mm_loadu_ps(delta + i + 4), ws));
    _mm_storeu_ps(out + i, a);
    _mm_storeu_ps(out + i + 4, b);
  }
#endif
  for (; i < count; ++i) out[i] += delta[i] * w;
}

// out = base + delta × w over `count` floats.
inline void SetScaled(float* out, const float* base, const float* delta, size_t count, float w) {
  size_t i = 0;
#if defined(__SSE__)
  const __m128 ws = _mm_set1_ps(w);
  for (; i + 8 <= count; i += 8) {
    __m128 a = _mm_add_ps(_mm_loadu_ps(base + i), _mm_mul_ps(_mm_loadu_ps(delta + i), ws));
    __m128 b = _mm_add_ps(_mm_loadu_ps(base + i + 4), _mm_mul_ps(_mm_loadu_ps(delta + i + 4), ws));
    _mm_storeu_ps(out + i, a);
    _mm_storeu_ps(out + i + 4, b);
  }
#endif
  for (; i < count; ++i) out[i] = base[i] + delta[i] * w;
}

// Grows mn / mx (three floats each) by `n` vertices.
inline void GrowMinMax(const float* p, size_t n, float* mn, float* mx) {
  size_t i = 0;
#if defined(__SSE__)
  // Four vertices are three registers: (x y z x) (y z x y) (z x y z).
  // Two sets of accumulators (eight vertices a round) keep the min / max chains short.
  if (n >= 8) {
    __m128 a0 = _mm_loadu_ps(p), b0 = _mm_loadu_ps(p + 4), c0 = _mm_loadu_ps(p + 8);
    __m128 d0 = _mm_loadu_ps(p + 12), e0 = _mm_loadu_ps(p + 16), f0 = _mm_loadu_ps(p + 20);
    __m128 a1 = a0, b1 = b0, c1 = c0, d1 = d0, e1 = e0, f1 = f0;
    for (i = 8; i + 8 <= n; i += 8) {
      const float* q = p + i * 3;
      __m128 x = _mm_loadu_ps(q), y = _mm_loadu_ps(q + 4), z = _mm_loadu_ps(q + 8);
      a0 = _mm_min_ps(a0, x);
      b0 = _mm_min_ps(b0, y);
      c0 = _mm_min_ps(c0, z);
      a1 = _mm_max_ps(a1, x);
      b1 = _mm_max_ps(b1, y);
      c1 = _mm_max_ps(c1, z);
      x = _mm_loadu_ps(q + 12);
      y = _mm_loadu_ps(q + 16);
      z = _mm_loadu_ps(q + 20);
      d0 = _mm_min_ps(d0, x);
      e0 = _mm_min_ps(e0, y);
      f0 = _mm_min_ps(f0, z);
      d1 = _mm_max_ps(d1, x);
      e1 = _mm_max_ps(e1, y);
      f1 = _mm_max_ps(f1, z);
    }
    a0 = _mm_min_ps(a0, d0);
    b0 = _mm_min_ps(b0, e0);
    c0 = _mm_min_ps(c0, f0);
    a1 = _mm_max_ps(a1, d1);
    b1 = _mm_max_ps(b1, e1);
    c1 = _mm_max_ps(c1, f1);
    float la[4], lb[4], lc[4], ha[4], hb[4], hc[4];
    _mm_storeu_ps(la, a0);
    _mm_storeu_ps(lb, b0);
    _mm_storeu_ps(lc, c0);
    _mm_storeu_ps(ha, a1);
    _mm_storeu_ps(hb, b1);
    _mm_storeu_ps(hc, c1);
    mn[0] = std::min({mn[0], la[0], la[3], lb[2], lc[1]});
    mn[1] = std::min({mn[1], la[1], lb[0], lb[3], lc[2]});
    mn[2] = std::min({mn[2], la[2], lb[1], lc[0], lc[3]});
    mx[0] = std::max({mx[0], ha[0], ha[3], hb[2], hc[1]});
    mx[1] = std::max({mx[1], ha[1], hb[0], hb[3], hc[2]});
    mx[2] = std::max({mx[2], ha[2], hb[1], hc[0], hc[3]});
  }
#endif
  for (; i < n; ++i)
    for (size_t k = 0; k < 3; ++k) {
      float v = p[i * 3 + k];
      mn[k] = v < mn[k] ? v : mn[k];
      mx[k] = v > mx[k] ? v : mx[k];
    }
}

}  // namespace engine::internal
