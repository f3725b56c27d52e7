#include "engine/base/Mathf.h"

#include <array>
#include <bit>
#include <cstdint>

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial fit of exp(-x), good for the x a frame step produces.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // Would pass the target: stop on it. Velocity is zeroed directly so a zero deltaTime cannot make NaN.
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// Saturates at 2^30, the largest power of two an int holds.
int NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  if (value > (1 << 30)) return 1 << 30;
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}

// Ties (e.g. 3, 6) go to the larger power.
int ClosestPowerOfTwo(int value) {
  const int next = NextPowerOfTwo(value);
  if (next <= 1) return next;
  const int previous = next >> 1;
  return value - previous < next - value ? previous : next;
}

namespace {

// Lattice permutation: a fixed-seed Fisher-Yates shuffle of 0..255, doubled to skip index wrapping.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 512> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
    const std::uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
  return p;
}
constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Eight gradients: the axes and the diagonals.
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Wrap in float first so huge inputs cannot overflow the int conversion.
  const int xi = static_cast<int>(fx - std::floor(fx / 256.0f) * 256.0f) & 255;
  const int yi = static_cast<int>(fy - std::floor(fy / 256.0f) * 256.0f) & 255;
  x -= fx;
  y -= fy;
  const float u = Fade(x);
  const float v = Fade(y);
  const auto& p = kPermutation;
  const int aa = p[p[xi] + yi];
  const int ab = p[p[xi] + yi + 1];
  const int ba = p[p[xi + 1] + yi];
  const int bb = p[p[xi + 1] + yi + 1];
  const float bottom = LerpUnclamped(Gradient(aa, x, y), Gradient(ba, x - 1.0f, y), u);
  const float top = LerpUnclamped(Gradient(ab, x, y - 1.0f), Gradient(bb, x - 1.0f, y - 1.0f), u);
  // The raw value lies within [-1, 1].
  return Clamp01(0.5f + 0.5f * LerpUnclamped(bottom, top, v));
}

}  // namespace engine::Mathf
