// One RGBA pixel as four single-precision lanes, the unit of the resampling and blur filters
// (the compiler maps it onto one SIMD register).
#pragma once

#include <cstdint>

namespace vz::pixel {

typedef float Px __attribute__((vector_size(16)));

inline Px load(const std::uint8_t* p) {
  return Px{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
            static_cast<float>(p[3])};
}

inline std::uint8_t to_byte(float v) {
  // Round half up after clamping; NaN cannot occur (finite weights on finite bytes).
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v + 0.5f);
}

inline void store(std::uint8_t* p, Px v) {
  p[0] = to_byte(v[0]);
  p[1] = to_byte(v[1]);
  p[2] = to_byte(v[2]);
  p[3] = to_byte(v[3]);
}

inline Px splat(float w) { return Px{w, w, w, w}; }

}  // namespace vz::pixel
