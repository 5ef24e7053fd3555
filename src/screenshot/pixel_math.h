// One RGBA pixel as four single-precision lanes, the unit of the resampling and blur filters
// (the compiler maps it onto one SIMD register, and the conversions onto its pack/unpack forms).
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vz::pixel {

typedef float Px __attribute__((vector_size(16)));
typedef std::uint8_t Bytes4 __attribute__((vector_size(4)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

// Eight lanes: two pixels, for loops that run along a row.
typedef float F8 __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// A function built twice, for AVX2 and for the baseline, and chosen when the program loads.
#define VZ_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VZ_WIDE_CLONES
#endif

inline Px splat(float w) { return Px{w, w, w, w}; }

inline Px load(const std::uint8_t* p) {
#if defined(__SSE2__)
  // Widen the four bytes in registers rather than lane by lane.
  std::int32_t word;
  std::memcpy(&word, p, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
  return reinterpret_cast<Px>(_mm_cvtepi32_ps(wide));
#else
  Bytes4 b;
  std::memcpy(&b, p, 4);
  return __builtin_convertvector(b, Px);
#endif
}

// Each lane held to the byte range 0–255.
inline Px clamp(Px v) {
  const Px lo = splat(0.0f), hi = splat(255.0f);
  v = v < lo ? lo : v;
  return v > hi ? hi : v;
}

// Rounds half up after clamping; NaN cannot occur (finite weights on finite bytes).
inline void store(std::uint8_t* p, Px v) {
  const Int4 rounded = __builtin_convertvector(clamp(v) + splat(0.5f), Int4);
  const Bytes4 b = __builtin_convertvector(rounded, Bytes4);
  std::memcpy(p, &b, 4);
}

}  // namespace vz::pixel
