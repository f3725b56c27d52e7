#pragma once
// Plays an animator controller on an object's tree: parameters, states, cross-fades, clip events
// (named operations on the object) and an IK pass. Updated after Update and its routines, before
// LateUpdate, so late code sees this frame's pose and may override it.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
// The bones game code asks for; an avatar maps them to child paths.
enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorUpdateMode> {
  static constexpr std::string_view names[] = {"Normal", "AnimatePhysics", "UnscaledTime"};
};
template <>
struct engine::EnumNames<engine::HumanBodyBones> {
  static constexpr std::string_view names[] = {
      "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
      "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
      "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
};

namespace engine {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;  // "Layer.State"
  int tagHash = 0;
  float normalizedTime = 0;  // whole part counts loops
  float length = 0;          // seconds of the state's clip
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
  AnimationClip* clip = nullptr;
  float weight = 0;
};

struct HumanBone {
  HumanBodyBones bone = HumanBodyBones::Head;
  std::string path;
  template <class V>
  void Fields(V& v) {
    v("bone", bone);
    v("path", path);
  }
};

class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  static int StringToHash(std::string_view name);

  AnimatorController* Controller() const { return controller; }
  void SetController(AnimatorController* value);
  bool ApplyRootMotion() const { return applyRootMotion; }
  void SetApplyRootMotion(bool value) { applyRootMotion = value; }
  AnimatorUpdateMode UpdateMode() const { return updateMode; }
  void SetUpdateMode(AnimatorUpdateMode value);
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

  // Parameters, by name or by hash. Unknown names log a warning once and read as defaults.
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  // Damped: moves toward the value with a critically damped spring of `dampTime` seconds.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(int hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  bool HasParameter(int hash) const;

  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // Jumps to a state (layer -1: the first layer that has it) at a normalised time (kept: from 0).
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fades over a duration in the current state's normalised time, or in seconds.
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                 float normalizedTime = 0);
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                            float normalizedTime = 0);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  // Name of the current state's clip on a layer ("" when none).
  std::string CurrentClipName(int layer = 0) const;
  int LayerCount() const;
  int GetLayerIndex(std::string_view name) const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Advances by `deltaTime` now (the frame loop calls it with the frame's delta).
  void Update(float deltaTime);
  using Behaviour::Update;  // the frame hook stays callable beside the stepping overload
  // Back to the default states and parameters.
  void Rebind();

  // Root motion of the last update (world space), and the IK pass.
  Vector3 DeltaPosition() const { return deltaPosition; }
  Quaternion DeltaRotation() const { return deltaRotation; }
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  void SetLookAtPosition(const Vector3& position) { lookAtPosition = position; }
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  // Layers whose index is listed here run the IK pass (OnAnimatorIK on the object's behaviours).
  void SetIKPass(int layer, bool on);
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  // Which child path each human bone is (what the "bones" field holds in data).
  void SetBoneMap(std::vector<HumanBone> map) { bones = std::move(map); }

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("applyRootMotion", applyRootMotion);
    v("updateMode", updateMode);
    v("speed", speed);
    v("bones", bones);
    v("ikLayers", ikLayers);
  }

 private:
  struct Parameter;
  struct LayerState;
  struct PoseAccumulator;

  void Build();
  Parameter* Find(int hash);
  const Parameter* Find(int hash) const;
  void Tick();
  void UpdateLayer(int index, float dt, PoseAccumulator& pose);
  bool TryTransitions(int index);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void StartState(int layer, int state, float normalizedTime, float duration, bool fixedDuration);
  bool Locate(int hash, int layer, int& outLayer, int& outState);
  struct TargetEntry {
    Ref<Transform> ref;
    Vector3 restPosition;
    Quaternion restRotation = Quaternion::identity;
    Vector3 restScale = Vector3::one;
  };

  void FireEvents(const AnimatorState& state, double from, double to, bool inclusiveStart);
  // Lays a state's pose over `pose` by `weight`; `rootWeight` (-1: the same) scales its root motion.
  void Sample(const AnimatorState& state, double time, double previous, float weight, int layer,
              PoseAccumulator& pose, float rootWeight = -1);
  void SampleClip(const AnimationClip& clip, double time, double previous, float weight,
                  const AnimatorLayer& def, int layer, PoseAccumulator& pose, float rootWeight = -1);
  void AddRootMotion(const AnimationClip& clip, const TransformTrack& track, double previous, double time,
                     float weight, PoseAccumulator& pose);
  const TargetEntry* Target(const std::string& path);
  AnimatorStateInfo Info(int layer, int state, double time) const;
  float StateSpeed(const AnimatorState& s) const;
  float StateTimeUnit(const AnimatorState& s) const;
  float StateSeconds(const AnimatorState& s) const;
  bool StateLoops(const AnimatorState& s) const;
  double Advance(const AnimatorState& s, float dt) const;
  void BlendWeights(const BlendTree& tree, std::vector<float>& out) const;
  float CurrentFloat(int hash) const;
  void SolveIKGoals();
  void ApplyLookAt();

  AnimatorController* controller = nullptr;
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;
  std::vector<HumanBone> bones;
  std::vector<int> ikLayers;

  std::vector<Parameter> parameters;
  std::vector<LayerState> layers;
  std::unordered_map<std::string, TargetEntry> targets;
  mutable std::vector<float> scratchWeights;
  std::vector<float> sampleWeights;
  std::unique_ptr<PoseAccumulator> blendScratch;  // a blend tree's children, reused
  AnimatorController* builtFor = nullptr;
  Subscription tick;
  Vector3 deltaPosition;
  Quaternion deltaRotation = Quaternion::identity;
  struct IKGoal {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    float positionWeight = 0, rotationWeight = 0;
  };
  IKGoal ik[4];
  Vector3 lookAtPosition;
  float lookAtWeight = 0, lookAtBody = 0, lookAtHead = 1;
  std::vector<int> warnedHashes;
};

}  // namespace engine
