#pragma once
// A curve of Hermite segments between keys with in and out tangents, as editors author them.
#include <string_view>
#include <vector>

#include "engine/scene/FieldJson.h"

namespace engine {

enum class WrapMode { Clamp, Loop, PingPong };

}  // namespace engine

template <>
struct engine::EnumNames<engine::WrapMode> {
  static constexpr std::string_view names[] = {"Clamp", "Loop", "PingPong"};
};

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (value per second)
  float outTangent = 0;  // slope leaving the key

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: a smooth step from start to end.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for an empty curve; the single key's value for a one-key curve.
  float Evaluate(float time) const;

  // Keeps the keys sorted by time; returns the new key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  void RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return keys; }
  int Length() const { return static_cast<int>(keys.size()); }
  WrapMode PreWrapMode() const { return preWrapMode; }
  WrapMode PostWrapMode() const { return postWrapMode; }
  void SetPreWrapMode(WrapMode m) { preWrapMode = m; }
  void SetPostWrapMode(WrapMode m) { postWrapMode = m; }
  // Time of the first and last keys (0 when empty).
  float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("preWrapMode", preWrapMode);
    v("postWrapMode", postWrapMode);
  }

 private:
  float WrapTime(float time) const;

  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;
};

}  // namespace engine
