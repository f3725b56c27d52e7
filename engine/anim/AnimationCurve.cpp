/*
 * Builds keyframe curves and samples them with cubic Hermite interpolation. The constructor and
 * AddKey keep the keys sorted by time, which the binary searches rely on. Evaluate has WrapTime
 * bring the time into the range of the keys, then blends the two keys around it.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Inner tangents equal to the slope make the cubic a straight line: from (0, 0) to (2, 4) both
  // are 2.
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // A key at an already used time goes after the existing ones. Indices of later keys move up by
  // one.
  auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  auto at = keys.insert(it, key);
  return static_cast<int>(at - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < Length()) keys.erase(keys.begin() + index);
}

float AnimationCurve::WrapTime(float time) const {
  float start = StartTime(), end = EndTime(), span = end - start;
  if (span <= 0) return start;
  WrapMode mode = time < start ? preWrapMode : time > end ? postWrapMode : WrapMode::Clamp;
  switch (mode) {
    case WrapMode::Clamp:
      return std::clamp(time, start, end);
    case WrapMode::Loop: {
      float t = std::fmod(time - start, span);
      // fmod keeps the sign of its input. With keys from 1 to 3, time 0.5 gives -0.5, then 1.5,
      // and returns 2.5.
      if (t < 0) t += span;
      return start + t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(time - start, 2 * span);
      if (t < 0) t += 2 * span;
      // The second half of the double span runs backwards: with keys from 0 to 2, time 3 returns
      // 1.
      return start + (t <= span ? t : 2 * span - t);
    }
  }
  return time;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  float t = WrapTime(time);
  auto hi =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  if (hi == keys.begin()) return keys.front().value;
  if (hi == keys.end()) return keys.back().value;
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // An infinite tangent makes a step, as editors use for constant segments.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes over time while s runs from 0 to 1, hence the factor dt below. At s = 0.5
  // the weights are 0.5, 0.125, 0.5 and -0.125.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
