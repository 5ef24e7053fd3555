// One RGBA pixel as four single-precision lanes, the unit of the resampling and blur filters
// (the compiler maps it onto one SIMD register, and the conversions onto its pack/unpack forms).
#pragma once

#include <cstdint>
#include <cstring>

namespace vz::pixel {

typedef float Px __attribute__((vector_size(16)));
typedef std::uint8_t Bytes4 __attribute__((vector_size(4)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

inline Px splat(float w) { return Px{w, w, w, w}; }

inline Px load(const std::uint8_t* p) {
  Bytes4 b;
  std::memcpy(&b, p, 4);
  return __builtin_convertvector(b, Px);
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
