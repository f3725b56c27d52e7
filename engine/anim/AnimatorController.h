#pragma once
// An animator's state machine as data: parameters, layers of states with clips, and transitions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BlendTree.h"
#include "engine/scene/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatorLayerBlendingMode { Override, Additive };

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorParameterType> {
  static constexpr std::string_view names[] = {"Float", "Int", "Bool", "Trigger"};
};
template <>
struct engine::EnumNames<engine::AnimatorLayerBlendingMode> {
  static constexpr std::string_view names[] = {"Override", "Additive"};
};
template <>
struct engine::EnumNames<engine::AnimatorConditionMode> {
  static constexpr std::string_view names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

namespace engine {

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

struct AnimatorTransition {
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalised time of the source state
  float duration = 0.1f;             // cross-fade length
  bool fixedDuration = true;         // duration in seconds, else in the source's normalised time
  bool canTransitionToSelf = false;  // only for "Any"
  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("fixedDuration", fixedDuration);
    v("canTransitionToSelf", canTransitionToSelf);
  }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  AnimationClip* clip = nullptr;  // none: the state holds the pose
  float speed = 1;
  std::string speedParameter;  // multiplies speed when set
  BlendTree blendTree;         // with children, plays instead of `clip`
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("tag", tag);
    v("clip", clip);
    v("speed", speed);
    v("speedParameter", speedParameter);
    v("blendTree", blendTree);
  }
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  float defaultWeight = 1;
  std::string defaultState;  // first state when empty
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Additive: the layer adds its clips' change from their first key onto the layers below.
  AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
  // Paths the layer may animate; a path covers everything below it. Empty: every track.
  std::vector<std::string> mask;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("defaultWeight", defaultWeight);
    v("defaultState", defaultState);
    v("states", states);
    v("transitions", transitions);
    v("blendingMode", blendingMode);
    v("mask", mask);
  }
  // True when the mask leaves `path` out.
  bool Excludes(const std::string& path) const;
};

class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  void OnLoaded() override;

  template <class V>
  void Fields(V& v) {
    v("parameters", parameters);
    v("layers", layers);
  }
};

}  // namespace engine
