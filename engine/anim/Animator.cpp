/*
 * Plays a controller's states on an object's transforms, one state machine per layer. An update
 * goes through the layers in index order; each advances its clocks, fires clip events, moves on a
 * fade or tests transitions, and samples into one shared working pose, so a higher layer blends
 * over what lower ones made. After the layers are done, the pose is written to the transforms,
 * curve values go to the float parameters, root motion is applied, and the IK and move callbacks
 * run. The runtime parameters and layers are copies made from the controller, matched to it by
 * index. They have to be rebuilt when the controller pointer changes, which is what the
 * comparisons with builtFor are for.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TwoBoneIK.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

// The runtime value of a controller parameter. The type decides which slot counts: f for floats, i
// for ints, and b for bools and triggers alike.
struct Animator::Parameter {
  int hash;
  std::string name;
  AnimatorParameterType type;
  float f = 0;
  int i = 0;
  bool b = false;
  // SmoothDamp carries its speed here from one damped SetFloat call to the next, so every
  // parameter eases on its own.
  float velocity = 0;  // for damped floats
};

// Playback of one layer. The indices state and next point into the controller layer's states, with
// -1 for none, and a fade is running exactly while next is 0 or more. For a blend-tree state, time
// and nextTime count cycles instead of seconds.
struct Animator::LayerState {
  int state = -1;
  double time = 0;  // seconds into the state, unwrapped (double: long loops must not drift)
  bool entered = false;
  int next = -1;
  double nextTime = 0;
  bool nextEntered = false;
  // Seconds since the fade began, to be read against duration. Both are left stale when a fade
  // ends, so check next before using them.
  float elapsed = 0;
  float duration = 0;  // seconds
  float weight = 1;
};

// The pose under construction. Blending happens here and not on the transforms, so a half-blended
// value never reaches the scene and each layer can read the result of those below it.
struct Animator::PoseAccumulator {
  struct Entry {
    Transform* t;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Set once a clip has written the channel. Update keeps the transform's own value for a
    // channel without its flag, and additive layers start such a channel from the rest pose.
    bool hasPosition = false, hasRotation = false, hasScale = false;
  };
  std::vector<Entry> entries;
  std::vector<std::pair<int, float>> curves;  // parameter hash, value
  const PoseAccumulator* base = nullptr;      // seeds new entries (a blend tree's children)
  // Root motion of this update, in the animated object's own space.
  Vector3 rootPosition;
  Quaternion rootRotation = Quaternion::identity;
  bool hasRoot = false;

  Entry* Find(Transform* t) {
    for (auto& e : entries)
      if (e.t == t) return &e;
    return nullptr;
  }
  // Finds or creates the entry for a transform, seeded from this pose, else from base, else from
  // the live transform. The reference points into a vector, so it is valid only until the next
  // call that adds an entry.
  Entry& Of(Transform* t) {
    if (Entry* e = Find(t)) return *e;
    if (base)
      if (const Entry* b = const_cast<PoseAccumulator*>(base)->Find(t)) {
        // The copy takes the base's flags along. If the children then leave a channel alone,
        // merging it back interpolates a value with itself and changes nothing.
        entries.push_back(*b);
        return entries.back();
      }
    entries.push_back({t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    return entries.back();
  }
  // Same seeding order as for transforms: an existing value, then the base's, then the caller's
  // current one. The reference is valid only until another curve is added.
  float& Curve(int hash, float current) {
    for (auto& c : curves)
      if (c.first == hash) return c.second;
    if (base)
      for (auto& c : base->curves)
        if (c.first == hash) current = c.second;
    curves.emplace_back(hash, current);
    return curves.back().second;
  }
};

namespace {
// An empty curve means the clip does not animate that channel. Evaluate would give 0 for it and
// drag the channel there, so the caller's fallback is used instead.
float SampleOr(const AnimationCurve& c, float t, float fallback) {
  return c.Length() ? c.Evaluate(t) : fallback;
}

// A time in seconds as a clip plays it: wrapped for a loop, held at the end otherwise.
float ClipTime(const AnimationClip& clip, double time) {
  const double length = clip.Length();
  if (length <= 0) return 0;
  // Using floor keeps the result from 0 up to the length for negative times too. With a length of
  // 2, time 5 gives 5 - 2 * 2 = 1, and time -0.5 gives -0.5 + 2 = 1.5. An exact multiple of the
  // length wraps to 0.
  if (clip.IsLooping()) return static_cast<float>(time - std::floor(time / length) * length);
  return static_cast<float>(std::clamp(time, 0.0, length));
}

// The root track's pose at a clip time; missing channels read 0.
void RootAt(const TransformTrack& track, float t, Vector3& position, Quaternion& rotation) {
  position = {SampleOr(track.positionX, t, 0), SampleOr(track.positionY, t, 0),
              SampleOr(track.positionZ, t, 0)};
  rotation = Quaternion::Euler(SampleOr(track.rotationX, t, 0), SampleOr(track.rotationY, t, 0),
                               SampleOr(track.rotationZ, t, 0));
}

// Adds the root's motion from clip time a to b (one cycle, a <= b or a small step back), in the
// frame the root had at a, onto (position, rotation).
void AddRootSegment(const TransformTrack& track, float a, float b, Vector3& position, Quaternion& rotation) {
  Vector3 pa, pb;
  Quaternion qa, qb;
  RootAt(track, a, pa, qa);
  RootAt(track, b, pb, qb);
  // Undoing the rotation at a expresses the step in the root's own frame. If that rotation turns
  // +z onto +x and the root moves by (1, 0, 0), the step counts as (0, 0, 1), whichever way the
  // clip was facing.
  const Quaternion toLocal = Quaternion::Inverse(qa);
  // The position has to be added before the rotation is updated, since this step is travelled in
  // the direction reached by the earlier segments.
  position += rotation * (toLocal * (pb - pa));
  rotation = Quaternion::Normalize(rotation * (toLocal * qb));
}

// Checks the index against the controller's layers, not the runtime ones. Code that goes on to
// index the runtime layers needs its own check against LayerCount.
const AnimatorLayer* LayerDef(AnimatorController* c, int i) {
  return c && i >= 0 && i < static_cast<int>(c->layers.size()) ? &c->layers[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

// Matches the plain state name or the layer-qualified form that Info builds, such as "Base.Run"
// for a state Run in a layer Base.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

Animator::Animator() = default;
Animator::~Animator() = default;

// Parameters, states, tags and clip curves are all matched by this hash. Reading bytes as unsigned
// char keeps values above 127 from being sign-extended, and unsigned multiplication wraps by
// definition. The result may be negative as an int, so no negative value can serve as a marker for
// "no hash".
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Rebuilds even when the same controller is given again, which puts parameters and states back to
// their defaults.
void Animator::SetController(AnimatorController* value) {
  controller = value;
  Build();
}

void Animator::SetUpdateMode(AnimatorUpdateMode value) {
  if (value == updateMode) return;
  updateMode = value;
  // The mode picks the frame phase the handler is registered in, so an active handler must be
  // taken out and registered again. An inactive one reads the new mode at the next OnEnable.
  if (tick.Active()) {
    OnDisable();
    OnEnable();
  }
}

void Animator::OnEnable() {
  if (builtFor != controller) Build();
  World* world = gameObject().GetWorld();
  if (!world) return;
  FramePhase phase =
      updateMode == AnimatorUpdateMode::AnimatePhysics ? FramePhase::Simulate : FramePhase::Animators;
  // The handler captures a Ref and not the bare pointer, so a call that comes when the animator is
  // gone finds null and does nothing.
  Ref<Animator> self(this);
  tick = world->AddPhaseHandler(phase, [self] {
    if (Animator* a = self.get()) a->Tick();
  });
}

// Only the tick stops. Layer times and parameters stay, so enabling again carries on from the same
// point unless the controller has changed meanwhile.
void Animator::OnDisable() { tick.Reset(); }

void Animator::Tick() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // Physics mode runs in the simulation phase, so it steps by the fixed delta whatever the frame
  // took.
  if (updateMode == AnimatorUpdateMode::AnimatePhysics) dt = Time::FixedDeltaTime();
  Update(dt);
}

// Throws away all playback state and copies the controller's defaults. Clearing targets also drops
// the stored rest poses, which are captured again from whatever pose the objects have when next
// looked up. Pointers from Find do not survive this call.
void Animator::Build() {
  builtFor = controller;
  parameters.clear();
  layers.clear();
  targets.clear();
  if (!controller) return;
  for (auto& p : controller->parameters)
    parameters.push_back(
        {StringToHash(p.name), p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0});
  for (size_t i = 0; i < controller->layers.size(); ++i) {
    const AnimatorLayer& def = controller->layers[i];
    LayerState ls;
    ls.weight = i == 0 ? 1.0f : def.defaultWeight;
    // An empty default name selects the first state. A name that matches nothing leaves the state
    // at -1, and the layer then does nothing until a state is played on it.
    for (size_t s = 0; s < def.states.size(); ++s)
      if (def.defaultState.empty() ? s == 0 : def.states[s].name == def.defaultState)
        ls.state = static_cast<int>(s);
    layers.push_back(ls);
  }
}

void Animator::Rebind() { Build(); }

// Looks a parameter up for the public getters and setters, and logs a missing hash only once per
// animator, so a call made every frame does not flood the log. Internal lookups that expect misses
// search the list directly to stay quiet.
Animator::Parameter* Animator::Find(int hash) {
  for (auto& p : parameters)
    if (p.hash == hash) return &p;
  if (std::find(warnedHashes.begin(), warnedHashes.end(), hash) == warnedHashes.end()) {
    warnedHashes.push_back(hash);
    Log::Warning("Animator on '{}': parameter with hash {} does not exist", Name(), hash);
  }
  return nullptr;
}

// The const getters go through the same search, so they too can log and record a missing hash.
const Animator::Parameter* Animator::Find(int hash) const { return const_cast<Animator*>(this)->Find(hash); }

bool Animator::HasParameter(int hash) const {
  return std::any_of(parameters.begin(), parameters.end(),
                     [&](const Parameter& p) { return p.hash == hash; });
}

void Animator::SetFloat(int hash, float value) {
  if (auto* p = Find(hash)) p->f = value;
}
// Moves part of the way to the target on each call, so it has to be called repeatedly with the
// elapsed time. A damp time of 0 or less sets the value at once.
void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
  if (auto* p = Find(hash)) {
    if (dampTime <= 0)
      p->f = value;
    else
      p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
  }
}
float Animator::GetFloat(int hash) const {
  auto* p = Find(hash);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
  if (auto* p = Find(hash)) p->i = value;
}
int Animator::GetInteger(int hash) const {
  auto* p = Find(hash);
  return p ? p->i : 0;
}
void Animator::SetBool(int hash, bool value) {
  if (auto* p = Find(hash)) p->b = value;
}
bool Animator::GetBool(int hash) const {
  auto* p = Find(hash);
  return p && p->b;
}
// A trigger is a bool that stays set until a transition that tests it is taken or ResetTrigger
// clears it. It can therefore wait across many updates.
void Animator::SetTrigger(int hash) {
  if (auto* p = Find(hash)) p->b = true;
}
void Animator::ResetTrigger(int hash) {
  if (auto* p = Find(hash)) p->b = false;
}

// Turns the current parameter values into one weight per child. An unnamed or unknown parameter
// counts as 0 without a warning.
void Animator::BlendWeights(const BlendTree& tree, std::vector<float>& out) const {
  auto value = [&](const std::string& name) {
    if (name.empty()) return 0.0f;
    const int h = StringToHash(name);
    for (auto& p : parameters)
      if (p.hash == h) return p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    return 0.0f;
  };
  tree.Weights(value(tree.blendParameter), tree.Is2D() ? value(tree.blendParameterY) : 0.0f, out);
}

// Blend-tree states keep their time normalised (a cycle is 1), since the cycle's length in
// seconds follows the parameters; clip states keep seconds.
float Animator::StateTimeUnit(const AnimatorState& s) const {
  // This is the divisor that turns a state's clock into normalised time. A 2 second clip at time 3
  // is at 3 / 2 = 1.5, while a blend tree's clock of 1.5 is already normalised. A state with
  // neither clip nor tree counts one second as a cycle.
  if (!s.blendTree.Empty()) return 1.0f;
  return s.clip ? s.clip->Length() : 1.0f;
}

// The length of a cycle in real seconds. For a blend tree it follows the parameters and can differ
// on each call. The weights go to scratchWeights because Sample keeps using sampleWeights while it
// goes through the children.
float Animator::StateSeconds(const AnimatorState& s) const {
  if (s.blendTree.Empty()) return StateTimeUnit(s);
  BlendWeights(s.blendTree, scratchWeights);
  return s.blendTree.Length(scratchWeights);
}

// For a blend tree the first child's clip answers for the whole tree.
bool Animator::StateLoops(const AnimatorState& s) const {
  if (!s.blendTree.Empty())
    return !s.blendTree.children.empty() && s.blendTree.children.front().clip &&
           s.blendTree.children.front().clip->IsLooping();
  return s.clip && s.clip->IsLooping();
}

// Converts elapsed seconds to the state's own clock. With a blended cycle of 0.8 s at speed 1, a
// step of 0.02 s adds 0.02 / 0.8 = 0.025 cycles. The lower bound on the length prevents a division
// by zero.
double Animator::Advance(const AnimatorState& s, float dt) const {
  const double step = static_cast<double>(dt) * StateSpeed(s);
  return s.blendTree.Empty() ? step : step / std::max(StateSeconds(s), 1e-4f);
}

// Multiplies the state's speed, its optional speed parameter and the animator's overall speed. A
// missing parameter counts as 1, so the state still plays.
float Animator::StateSpeed(const AnimatorState& s) const {
  float mul = 1;
  if (!s.speedParameter.empty()) {
    int h = StringToHash(s.speedParameter);
    for (auto& p : parameters)
      if (p.hash == h) mul = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
  }
  return s.speed * mul * speed;
}

// Either cuts to the target or starts a fade towards it. The caller must pass a valid layer and
// state index, as neither is checked here. The start time is scaled to the target's clock, and a
// non-finite one means its beginning.
void Animator::StartState(int layer, int state, float normalizedTime, float duration, bool fixedDuration) {
  LayerState& ls = layers[static_cast<size_t>(layer)];
  const AnimatorLayer* def = LayerDef(controller, layer);
  const AnimatorState& target = def->states[static_cast<size_t>(state)];
  float length = StateTimeUnit(target);
  float startTime = std::isfinite(normalizedTime) ? normalizedTime * length : 0.0f;
  float seconds = duration;
  if (!fixedDuration && ls.state >= 0) {
    const AnimatorState& cur = def->states[static_cast<size_t>(ls.state)];
    // A relative duration is a fraction of the state being left: 0.25 while a 2 second state plays
    // gives a fade of 0.5 seconds.
    seconds = duration * StateSeconds(cur);
  }
  // With no fade time, or nothing playing to fade from, the target replaces the current state at
  // once and any running fade is dropped.
  if (seconds <= 0 || ls.state < 0) {
    ls.state = state;
    ls.time = startTime;
    ls.entered = false;
    ls.next = -1;
    return;
  }
  // If a fade was already running, its target is replaced and the fade starts over from the
  // current state, not from the mixed pose.
  ls.next = state;
  ls.nextTime = startTime;
  ls.nextEntered = false;
  ls.elapsed = 0;
  ls.duration = seconds;
}

namespace {
// Accepts the hash of the bare state name or of "layer.state", and returns the first match or -1.
int FindState(const AnimatorLayer& layer, int hash, const std::string& layerName) {
  for (size_t s = 0; s < layer.states.size(); ++s)
    if (Animator::StringToHash(layer.states[s].name) == hash ||
        Animator::StringToHash(layerName + "." + layer.states[s].name) == hash)
      return static_cast<int>(s);
  return -1;
}
}  // namespace

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

// The layer (the given one, or the first that has it) and state a hash names; false when none does.
bool Animator::Locate(int hash, int layer, int& outLayer, int& outState) {
  // Play and CrossFade may come before the first enable or update, when the runtime layers do not
  // yet match the controller.
  if (builtFor != controller) Build();
  for (int l = 0; l < LayerCount(); ++l) {
    // A negative layer searches them all in index order, so a state name used in several layers
    // resolves to the lowest one.
    if (layer >= 0 && l != layer) continue;
    const AnimatorLayer* def = LayerDef(controller, l);
    int s = FindState(*def, hash, def->name);
    if (s < 0) continue;
    outLayer = l;
    outState = s;
    return true;
  }
  return false;
}

void Animator::Play(int hash, int layer, float normalizedTime) {
  int l = 0, s = 0;
  if (!Locate(hash, layer, l, s)) {
    Log::Warning("Animator on '{}': no state with hash {} to play", Name(), hash);
    return;
  }
  layers[static_cast<size_t>(l)].next = -1;
  // The fixed duration of 0 makes StartState take its cut branch.
  StartState(l, s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0, true);
}

// The duration is a fraction of the current state's length; CrossFadeInFixedTime takes seconds
// instead.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
  int l = 0, s = 0;
  if (!Locate(StringToHash(stateName), layer, l, s)) {
    Log::Warning("Animator on '{}': no state '{}' to cross-fade to", Name(), stateName);
    return;
  }
  StartState(l, s, normalizedTime, normalizedDuration, false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTime) {
  int l = 0, s = 0;
  if (!Locate(StringToHash(stateName), layer, l, s)) {
    Log::Warning("Animator on '{}': no state '{}' to cross-fade to", Name(), stateName);
    return;
  }
  StartState(l, s, normalizedTime, seconds, true);
}

// True when every condition holds, so an empty list passes and one unknown parameter blocks the
// transition. It only reads: triggers are cleared by TryTransitions once the transition is really
// taken.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    int h = StringToHash(c.parameter);
    const Parameter* p = nullptr;
    for (auto& q : parameters)
      if (q.hash == h) p = &q;
    if (!p) return false;
    // Brings each type to a float so one comparison serves them all, with bools and triggers as 1
    // or 0.
    float value = p->type == AnimatorParameterType::Float ? p->f
                  : p->type == AnimatorParameterType::Int ? static_cast<float>(p->i)
                                                          : (p->b ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p->b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p->b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = value == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = value != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition: the first that qualifies in list order, with those from "Any"
// ahead of the rest. UpdateLayer calls it only when no fade is running, so a running fade is not
// interrupted by another transition.
bool Animator::TryTransitions(int index) {
  LayerState& ls = layers[static_cast<size_t>(index)];
  const AnimatorLayer* def = LayerDef(controller, index);
  if (!def || ls.state < 0) return false;
  const AnimatorState& cur = def->states[static_cast<size_t>(ls.state)];
  float length = StateTimeUnit(cur);
  // The whole part counts completed cycles: a 2 second clip at 5 seconds gives 2.5.
  float norm = length > 0 ? static_cast<float>(ls.time / length) : 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : def->transitions) {
      bool any = t.from == "Any";
      if ((pass == 0) != any) continue;  // "Any" transitions first
      if (!any && t.from != cur.name) continue;
      int target = -1;
      for (size_t s = 0; s < def->states.size(); ++s)
        if (def->states[s].name == t.to) target = static_cast<int>(s);
      if (target < 0) continue;
      if (any && target == ls.state && !t.canTransitionToSelf) continue;
      // With neither a condition nor an exit time there is nothing to wait for, and the transition
      // would fire on the first update, so it is ignored.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      if (t.hasExitTime) {
        // Below 1 the exit point repeats every loop; at 1 or more it is passed once.
        float exit = t.exitTime < 1 ? std::floor(norm) + t.exitTime : t.exitTime;
        // If this cycle's exit point lies ahead, the previous one counts. With an exit time of
        // 0.75, norm 2.5 gives 2.75, then 1.75, which has been passed. Norm 0.5 gives -0.25, which
        // the next line rejects because no cycle came before.
        if (t.exitTime < 1 && exit > norm) exit -= 1;
        if (norm < exit || exit < 0) continue;
        // A state that plays nothing has no real length, so an exit time counted in full cycles is
        // never reached.
        if (t.exitTime >= 1 && !cur.clip && cur.blendTree.Empty()) continue;
      }
      if (!ConditionsHold(t)) continue;
      // Triggers are used up only here, after every test has passed. Parameters are shared by the
      // layers, so a trigger taken by a lower layer is already clear when a higher one tests it in
      // the same update.
      for (auto& c : t.conditions)
        for (auto& p : parameters)
          if (p.type == AnimatorParameterType::Trigger && p.hash == StringToHash(c.parameter)) p.b = false;
      StartState(index, target, 0, t.duration, t.fixedDuration);
      return true;
    }
  }
  return false;
}

// Sends the clip's events that lie between two unwrapped times of the state's clock. When the
// clock runs backwards, to is below from and nothing fires.
void Animator::FireEvents(const AnimatorState& state, double from, double to, bool inclusiveStart) {
  AnimationClip* clip = state.clip;
  if (!state.blendTree.Empty()) {
    // A blend tree fires the events of its heaviest child, at that child's times (the state's
    // time is in cycles).
    BlendWeights(state.blendTree, sampleWeights);
    // On equal weights the first child wins, so the choice stays steady between updates.
    const auto heaviest =
        std::max_element(sampleWeights.begin(), sampleWeights.end()) - sampleWeights.begin();
    clip = state.blendTree.children[static_cast<size_t>(heaviest)].clip;
    if (!clip) return;
    // From cycles to this clip's seconds: for a 2 second clip, cycles 1.5 to 1.6 become 3.0 to
    // 3.2.
    from *= clip->Length();
    to *= clip->Length();
  }
  if (!clip || clip->events.empty() || to < from) return;
  // Frame deltas do not sum exactly; an event due within this margin fires this frame.
  constexpr double kMargin = 1e-5;
  // Both ends move by the same amount, so each window still starts where the last one ended and an
  // event near the border is not sent twice.
  from += kMargin;
  to += kMargin;
  float length = clip->Length();
  if (length <= 0) return;
  auto fire = [&](const AnimationEvent& e) {
    if (!e.functionName.empty()) gameObject().SendMessage(e.functionName, e.Argument());
  };
  if (!clip->IsLooping()) {
    // The clock runs on past the end of a clip that does not loop. Events are compared with the
    // unwrapped time, so each is passed once and not repeated while the last pose is held.
    for (auto& e : clip->events)
      if ((inclusiveStart ? e.time >= from : e.time > from) && e.time <= to && e.time <= length) fire(e);
    return;
  }
  // Each loop fires its events once, at their time.
  int firstLoop = static_cast<int>(std::floor(from / length));
  // The window can touch several loops. With a length of 2 and a window from 3.9 to 4.1, loops 1
  // and 2 are visited: an event at 1.95 fires at 3.95 and one at 0 fires at 4. The loop below
  // stops after 64 rounds, which bounds the work after a very long step.
  int lastLoop = static_cast<int>(std::floor(to / length));
  for (int loop = firstLoop; loop <= lastLoop && loop - firstLoop < 64; ++loop)
    for (auto& e : clip->events) {
      double t = static_cast<double>(loop) * length + e.time;
      bool after = inclusiveStart && loop == firstLoop ? t >= from : t > from;
      if (after && t <= to) fire(e);
    }
}

// The object a track animates, found once, with its pose when first found (the additive base).
const Animator::TargetEntry* Animator::Target(const std::string& path) {
  // A cached entry counts only while its object is alive. A missing or destroyed target is
  // searched for again, so an object added later under that path is picked up, with its pose at
  // that moment as the rest pose.
  auto it = targets.find(path);
  if (it != targets.end() && it->second.ref) return &it->second;
  Transform* t = path.empty() ? &transform() : transform().Find(path);
  if (!t) {
    targets[path] = TargetEntry{};
    return nullptr;
  }
  auto& entry = targets[path];
  entry = {Ref<Transform>(t), t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
  return &entry;
}

void Animator::Sample(const AnimatorState& state, double time, double previous, float weight, int layer,
                      PoseAccumulator& pose, float rootWeight) {
  // A negative root weight means that root motion uses the same weight as the pose.
  const float rootShare = rootWeight < 0 ? weight : rootWeight;
  if (weight <= 0 && rootShare <= 0) return;
  const AnimatorLayer& def = *LayerDef(controller, layer);
  if (state.blendTree.Empty()) {
    if (state.clip) SampleClip(*state.clip, time, previous, weight, def, layer, pose, rootShare);
    return;
  }
  // Children share the state's normalised time, each at its own length.
  const auto& children = state.blendTree.children;
  std::vector<float>& weights = sampleWeights;  // kept between updates: no allocation per frame
  BlendWeights(state.blendTree, weights);
  // The result stays unwrapped so that whole cycles can still be counted. At 1.25, a 1 second
  // child is at 1.25 s and a 0.6 second child at 0.75 s, both a quarter into their second cycle,
  // which keeps footsteps in phase.
  auto childTime = [&](size_t i, double normalized) { return normalized * children[i].clip->Length(); };
  // Additive children each add a change, so their weights simply multiply and no averaging is
  // needed.
  if (def.blendingMode == AnimatorLayerBlendingMode::Additive && layer > 0) {
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i].clip && weights[i] > 0)
        SampleClip(*children[i].clip, childTime(i, time), childTime(i, previous), weight * weights[i], def,
                   layer, pose);
    return;
  }
  // Override: a weighted average of the children (each laid over the running sum), then that
  // blended over the layers below by the state's weight.
  if (!blendScratch) blendScratch = std::make_unique<PoseAccumulator>();
  // The scratch pose is reused, so each field must be reset or the last state's values would leak
  // into this one. Clearing the vectors keeps their storage.
  PoseAccumulator& blend = *blendScratch;
  blend.entries.clear();
  blend.curves.clear();
  blend.rootPosition = Vector3::zero;
  blend.rootRotation = Quaternion::identity;
  blend.hasRoot = false;
  // Channels that a child has no curve for start from what the lower layers made.
  blend.base = &pose;
  float sum = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (!children[i].clip || weights[i] <= 0) continue;
    // Dividing by the running sum gives a true average. Weights 0.5, 0.3 and 0.2 are laid on with
    // 1, 0.375 and 0.2, which leaves shares of 0.5, 0.3 and 0.2. Root motion is summed, not
    // interpolated, so it takes the plain weight.
    sum += weights[i];
    SampleClip(*children[i].clip, childTime(i, time), childTime(i, previous), weights[i] / sum, def, layer,
               blend, weights[i]);
  }
  // Only now does the state's own weight come in, once for the finished average. Applying it to
  // each child would let more of the lower layers show through.
  for (auto& b : blend.entries) {
    auto& e = pose.Of(b.t);
    if (b.hasPosition) e.position = Vector3::Lerp(e.position, b.position, weight), e.hasPosition = true;
    if (b.hasRotation) e.rotation = Quaternion::Slerp(e.rotation, b.rotation, weight), e.hasRotation = true;
    if (b.hasScale) e.scale = Vector3::Lerp(e.scale, b.scale, weight), e.hasScale = true;
  }
  for (auto& [hash, value] : blend.curves) {
    float& c = pose.Curve(hash, CurrentFloat(hash));
    c = Mathf::Lerp(c, value, weight);
  }
  if (blend.hasRoot) {
    pose.rootPosition += blend.rootPosition * rootShare;
    pose.rootRotation =
        pose.rootRotation * Quaternion::Slerp(Quaternion::identity, blend.rootRotation, rootShare);
    pose.hasRoot = true;
  }
}

// The quiet lookup: a clip curve need not have a parameter of its name, and then starts from 0.
float Animator::CurrentFloat(int hash) const {
  for (auto& p : parameters)
    if (p.hash == hash) return p.f;
  return 0;
}

void Animator::SampleClip(const AnimationClip& clip, double time, double previous, float weight,
                          const AnimatorLayer& def, int layer, PoseAccumulator& pose, float rootWeight) {
  const float t = ClipTime(clip, time);
  // Layer 0 has nothing below it to add to, so it is treated as override whatever its definition
  // says.
  const bool additive = def.blendingMode == AnimatorLayerBlendingMode::Additive && layer > 0;
  for (auto& track : clip.tracks) {
    if (track.path.empty() && layer == 0) {
      // The base layer's root track is motion, not pose: what moved since the last update.
      AddRootMotion(clip, track, previous, time, rootWeight < 0 ? weight : rootWeight, pose);
      continue;
    }
    // Skips paths the layer leaves out. On an override layer above the base, a track with an empty
    // path still poses the animator's own transform.
    if (def.Excludes(track.path) || (additive && track.path.empty())) continue;
    const TargetEntry* target = Target(track.path);
    if (!target) continue;
    auto& e = pose.Of(target->ref.get());
    if (additive) {
      // The change from the clip's first key, on top of what the layers below made (or the rest
      // pose where they made nothing, so an additive-only bone does not drift frame to frame).
      auto delta = [&](const AnimationCurve& c) {
        return c.Length() ? c.Evaluate(t) - c.Evaluate(c.StartTime()) : 0;
      };
      if (track.HasPosition()) {
        if (!e.hasPosition) e.position = target->restPosition;
        e.position +=
            Vector3{delta(track.positionX), delta(track.positionY), delta(track.positionZ)} * weight;
        e.hasPosition = true;
      }
      if (track.HasRotation()) {
        if (!e.hasRotation) e.rotation = target->restRotation;
        auto at = [&](const AnimationCurve& c, float x) { return c.Length() ? c.Evaluate(x) : 0; };
        const Quaternion ref = Quaternion::Euler(at(track.rotationX, track.rotationX.StartTime()),
                                                 at(track.rotationY, track.rotationY.StartTime()),
                                                 at(track.rotationZ, track.rotationZ.StartTime()));
        const Quaternion now =
            Quaternion::Euler(at(track.rotationX, t), at(track.rotationY, t), at(track.rotationZ, t));
        // The change since the first key, multiplied on the right, turns the bone about its own
        // axes. Interpolating from identity scales it: a change of 90 degrees at weight 0.5 adds
        // 45.
        e.rotation = Quaternion::Normalize(
            e.rotation * Quaternion::Slerp(Quaternion::identity, Quaternion::Inverse(ref) * now, weight));
        e.hasRotation = true;
      }
      if (track.HasScale()) {
        if (!e.hasScale) e.scale = target->restScale;
        e.scale += Vector3{delta(track.scaleX), delta(track.scaleY), delta(track.scaleZ)} * weight;
        e.hasScale = true;
      }
      continue;
    }
    if (track.HasPosition()) {
      // Axes without a curve take the running pose's value, so a clip that animates only y leaves
      // x and z as the lower layers set them.
      Vector3 p{SampleOr(track.positionX, t, e.position.x), SampleOr(track.positionY, t, e.position.y),
                SampleOr(track.positionZ, t, e.position.z)};
      e.position = Vector3::Lerp(e.position, p, weight);
      e.hasPosition = true;
    }
    if (track.HasRotation()) {
      // The current angles only fill axes the clip has no curve for (and cost three atan2).
      const bool full = track.rotationX.Length() && track.rotationY.Length() && track.rotationZ.Length();
      Vector3 cur = full ? Vector3::zero : e.rotation.EulerAngles();
      Quaternion q =
          Quaternion::Euler(SampleOr(track.rotationX, t, cur.x), SampleOr(track.rotationY, t, cur.y),
                            SampleOr(track.rotationZ, t, cur.z));
      e.rotation = Quaternion::Slerp(e.rotation, q, weight);
      e.hasRotation = true;
    }
    if (track.HasScale()) {
      Vector3 sc{SampleOr(track.scaleX, t, e.scale.x), SampleOr(track.scaleY, t, e.scale.y),
                 SampleOr(track.scaleZ, t, e.scale.z)};
      e.scale = Vector3::Lerp(e.scale, sc, weight);
      e.hasScale = true;
    }
  }
  for (auto& c : clip.curves) {
    if (!c.curve.Length()) continue;
    // Curves blend across states and layers just like bones do. Update copies the result to the
    // float parameter with the same hash.
    const int hash = StringToHash(c.name);
    float& value = pose.Curve(hash, CurrentFloat(hash));
    const float sampled = c.curve.Evaluate(t);
    value = additive ? value + (sampled - c.curve.Evaluate(c.curve.StartTime())) * weight
                     : Mathf::Lerp(value, sampled, weight);
  }
}

void Animator::AddRootMotion(const AnimationClip& clip, const TransformTrack& track, double previous,
                             double time, float weight, PoseAccumulator& pose) {
  // Equal times mean the clock has not moved. UpdateLayer also uses this to keep a state that has
  // just started from adding motion.
  if (weight <= 0 || time == previous || (!track.HasPosition() && !track.HasRotation())) return;
  const double length = clip.Length();
  Vector3 position;
  Quaternion rotation = Quaternion::identity;
  if (clip.IsLooping() && length > 0 && time > previous) {
    // Whole cycles passed since the last update add the clip's full motion each.
    const double firstLoop = std::floor(previous / length), lastLoop = std::floor(time / length);
    if (firstLoop == lastLoop) {
      AddRootSegment(track, ClipTime(clip, previous), ClipTime(clip, time), position, rotation);
    } else {
      // The step is split at the loop borders. With length 1, going from 0.9 to 3.2 adds 0.9 to 1,
      // two full cycles and 0 to 0.2. The length itself is passed as the end because ClipTime
      // would wrap it to 0 and undo the cycle.
      AddRootSegment(track, ClipTime(clip, previous), static_cast<float>(length), position, rotation);
      // The bound limits the work when one update spans a great many cycles.
      for (double loop = firstLoop + 1; loop < lastLoop && loop < firstLoop + 16; loop += 1)
        AddRootSegment(track, 0, static_cast<float>(length), position, rotation);
      AddRootSegment(track, 0, ClipTime(clip, time), position, rotation);
    }
  } else {
    // Also covers clocks that run backwards and clips that do not loop. Once such a clip is held
    // at its end, both times clamp to the same value and the motion is zero.
    AddRootSegment(track, ClipTime(clip, previous), ClipTime(clip, time), position, rotation);
  }
  pose.rootPosition += position * weight;
  pose.rootRotation = pose.rootRotation * Quaternion::Slerp(Quaternion::identity, rotation, weight);
  pose.hasRoot = true;
}

// Advances one layer and samples it into the pose. The times before the step are kept, since root
// motion needs both ends of the interval.
void Animator::UpdateLayer(int index, float dt, PoseAccumulator& pose) {
  LayerState& ls = layers[static_cast<size_t>(index)];
  const AnimatorLayer* def = LayerDef(controller, index);
  if (!def || ls.state < 0) return;
  double previous = ls.time, previousNext = ls.nextTime;
  {
    const AnimatorState& cur = def->states[static_cast<size_t>(ls.state)];
    double from = ls.time;
    ls.time += Advance(cur, dt);
    // Events go out before transitions are tested, so those due in this step still fire for a
    // state that is about to be left.
    FireEvents(cur, from, ls.time, !ls.entered);
    ls.entered = true;
    previous = from;
  }
  if (ls.next >= 0) {
    const AnimatorState& nxt = def->states[static_cast<size_t>(ls.next)];
    double from = ls.nextTime;
    ls.nextTime += Advance(nxt, dt);
    previousNext = from;
    FireEvents(nxt, from, ls.nextTime, !ls.nextEntered);
    ls.nextEntered = true;
    ls.elapsed += dt;
    // The target takes over as the current state with its clock as it stands. Its earlier time is
    // carried along, so this step's root motion is still counted, now at full share.
    if (ls.elapsed >= ls.duration) {
      ls.state = ls.next;
      ls.time = ls.nextTime;
      ls.entered = true;
      ls.next = -1;
      previous = previousNext;
    }
  } else if (TryTransitions(index)) {
    // A cut starts the new state here; its motion begins next update.
    if (ls.next < 0) previous = ls.time;
    // A fade that has just begun has not advanced its target yet, so equal times keep it from
    // adding root motion in this update.
    previousNext = ls.nextTime;
  }
  float layerWeight = index == 0 ? 1.0f : ls.weight;
  const AnimatorState& cur = def->states[static_cast<size_t>(ls.state)];
  // At 0.1 s into a 0.4 s fade this is 0.25. The current state is laid down at the full layer
  // weight and the next one over it at 0.25 of that, which leaves a 75 to 25 mix. Root motion is
  // additive, so there the shares 0.75 and 0.25 are passed explicitly.
  const float fade =
      ls.next >= 0 && ls.duration > 0 ? std::clamp(ls.elapsed / ls.duration, 0.0f, 1.0f) : 0.0f;
  // Root motion of the two fading states is shared by the fade, so it does not double.
  Sample(cur, ls.time, previous, layerWeight, index, pose, index == 0 ? 1 - fade : -1);
  if (ls.next >= 0 && ls.duration > 0)
    Sample(def->states[static_cast<size_t>(ls.next)], ls.nextTime, previousNext, layerWeight * fade, index,
           pose, index == 0 ? fade : -1);
}

void Animator::Update(float deltaTime) {
  if (builtFor != controller) Build();
  if (!controller) return;
  PoseAccumulator pose;
  for (int l = 0; l < LayerCount(); ++l) UpdateLayer(l, deltaTime, pose);
  // Transforms are written once, after the last layer. A channel that no clip touched gets its
  // present value back.
  for (auto& e : pose.entries) {
    Transform& t = *e.t;
    t.SetLocalPose(e.hasPosition ? e.position : t.LocalPosition(),
                   e.hasRotation ? e.rotation : t.LocalRotation(), e.hasScale ? e.scale : t.LocalScale());
  }
  // Only Float parameters accept curve values. This happens after the layers have run, so
  // transitions see the new values in the next update.
  for (auto& [hash, value] : pose.curves)
    for (auto& p : parameters)
      if (p.hash == hash && p.type == AnimatorParameterType::Float) p.f = value;
  // Root motion: the clip's root moves in the object's own frame; the deltas are in world space.
  deltaPosition = transform().TransformDirection(pose.rootPosition);
  // The rotation stays relative to the object's own orientation, so it is multiplied on the right
  // when applied below.
  deltaRotation = pose.rootRotation;
  if (applyRootMotion && pose.hasRoot)
    transform().SetPositionAndRotation(transform().Position() + deltaPosition,
                                       Quaternion::Normalize(transform().Rotation() * deltaRotation));

  // IK pass: behaviours adjust goals and bones; look-at turns the head bone.
  for (int l : ikLayers) {
    // SetIKPass accepts any number, so layers the present controller lacks are passed over here.
    if (l < 0 || l >= LayerCount()) continue;
    for (Behaviour* b : gameObject().GetComponents<Behaviour>())
      if (b != this && b->Enabled())
        World::Current()->Guard(*b, "OnAnimatorIK", [b, l] { b->OnAnimatorIK(l); });
  }
  // Runs after the callbacks, so goals set in OnAnimatorIK take effect in the same update, and
  // after the pose is written, so the bones are corrected from where the animation put them.
  if (!ikLayers.empty()) {
    ApplyLookAt();
    SolveIKGoals();
  }
  for (Behaviour* b : gameObject().GetComponents<Behaviour>())
    if (b != this && b->Enabled())
      World::Current()->Guard(*b, "OnAnimatorMove", [b] { b->OnAnimatorMove(); });
}

// Builds the public snapshot of a state. A missing layer or a state of -1, as for the next state
// when no fade is running, gives the default info.
AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
  AnimatorStateInfo info;
  const AnimatorLayer* def = LayerDef(controller, layer);
  if (!def || state < 0) return info;
  const AnimatorState& s = def->states[static_cast<size_t>(state)];
  info.shortNameHash = StringToHash(s.name);
  info.fullPathHash = StringToHash(def->name + "." + s.name);
  info.tagHash = StringToHash(s.tag);
  info.length = StateSeconds(s);
  info.loop = StateLoops(s);
  const float unit = StateTimeUnit(s);
  // The clock is divided by its unit, not by the length in seconds, because a blend tree's clock
  // already counts cycles.
  info.normalizedTime = unit > 0 ? static_cast<float>(time / unit) : 0;
  info.speed = s.speed;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  auto& ls = layers[static_cast<size_t>(layer)];
  return Info(layer, ls.state, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  auto& ls = layers[static_cast<size_t>(layer)];
  return Info(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].next >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  std::vector<AnimatorClipInfo> out;
  const AnimatorLayer* def = LayerDef(controller, layer);
  if (!def || layer >= LayerCount()) return out;
  auto& ls = layers[static_cast<size_t>(layer)];
  if (ls.state < 0) return out;
  // The share a running fade leaves to the current state: 0.1 s into a 0.4 s fade gives 0.75.
  float w = ls.next >= 0 && ls.duration > 0 ? 1 - std::clamp(ls.elapsed / ls.duration, 0.0f, 1.0f) : 1.0f;
  if (auto* c = def->states[static_cast<size_t>(ls.state)].clip) out.push_back({c, w});
  return out;
}

std::string Animator::CurrentClipName(int layer) const {
  auto infos = GetCurrentAnimatorClipInfo(layer);
  return infos.empty() ? std::string() : infos.front().clip->Name();
}

int Animator::LayerCount() const { return static_cast<int>(layers.size()); }

int Animator::GetLayerIndex(std::string_view name) const {
  if (!controller) return -1;
  for (size_t i = 0; i < controller->layers.size(); ++i)
    if (controller->layers[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  const AnimatorLayer* def = LayerDef(controller, layer);
  return def ? def->name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  return layer == 0 ? 1.0f : layers[static_cast<size_t>(layer)].weight;
}

// Layer 0 is left out because it always plays at full weight.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < LayerCount())
    layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// The IK setters only store values. They take effect in SolveIKGoals, which runs when at least one
// layer has its IK pass on.
void Animator::SetIKPosition(AvatarIKGoal g, const Vector3& p) { ik[static_cast<int>(g)].position = p; }
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) {
  ik[static_cast<int>(g)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::SetIKRotation(AvatarIKGoal g, const Quaternion& r) { ik[static_cast<int>(g)].rotation = r; }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) {
  ik[static_cast<int>(g)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal g) const { return ik[static_cast<int>(g)].position; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const { return ik[static_cast<int>(g)].positionWeight; }
Quaternion Animator::GetIKRotation(AvatarIKGoal g) const { return ik[static_cast<int>(g)].rotation; }
float Animator::GetIKRotationWeight(AvatarIKGoal g) const { return ik[static_cast<int>(g)].rotationWeight; }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float, float) {
  lookAtWeight = std::clamp(weight, 0.0f, 1.0f);
  lookAtBody = std::clamp(bodyWeight, 0.0f, 1.0f);
  lookAtHead = std::clamp(headWeight, 0.0f, 1.0f);
}

// Look-at: the body weight turns spine and chest (half each) towards the point, then the head
// takes its own weight of what is left.
void Animator::ApplyLookAt() {
  if (lookAtWeight <= 0) return;
  if (lookAtBody > 0) {
    // The order matters: the spine is turned first, and the chest's direction is then measured
    // from where that left it.
    for (HumanBodyBones b : {HumanBodyBones::Spine, HumanBodyBones::Chest}) {
      Transform* bone = GetBoneTransform(b);
      if (!bone) continue;
      const Vector3 dir = lookAtPosition - bone->Position();
      // A target on top of the bone gives no direction to turn to.
      if (dir.SqrMagnitude() < 1e-8f) continue;
      const Quaternion turn = Quaternion::FromToRotation(transform().Forward(), dir);
      // The turn is a world-space rotation, hence on the left. It is measured from the object's
      // forward, not the bone's, so the bone's own axes may point anywhere.
      bone->SetRotation(Quaternion::Slerp(Quaternion::identity, turn, lookAtWeight * lookAtBody * 0.5f) *
                        bone->Rotation());
    }
  }
  // The head comes last because turning the spine and chest may have moved it. LookRotation aims
  // the bone's own +z at the point, so this relies on a head whose +z faces forward.
  if (Transform* head = GetBoneTransform(HumanBodyBones::Head)) {
    Vector3 dir = lookAtPosition - head->Position();
    if (dir.SqrMagnitude() > 1e-8f)
      head->SetRotation(Quaternion::Slerp(head->Rotation(), Quaternion::LookRotation(dir, transform().Up()),
                                          lookAtWeight * lookAtHead));
  }
}

// Limb goals with a weight move the mapped limbs (upper, lower, end; a missing upper or lower
// bone is the end's grandparent or parent). Knees bend forward, elbows back.
void Animator::SolveIKGoals() {
  // The bones of one limb and the side its middle joint should bend to.
  struct Limb {
    AvatarIKGoal goal;
    HumanBodyBones upper, lower, end;
    Vector3 bend;  // in this object's space
  };
  static constexpr Limb kLimbs[] = {
      {AvatarIKGoal::LeftFoot,
       HumanBodyBones::LeftUpperLeg,
       HumanBodyBones::LeftLowerLeg,
       HumanBodyBones::LeftFoot,
       {0, 0, 1}},
      {AvatarIKGoal::RightFoot,
       HumanBodyBones::RightUpperLeg,
       HumanBodyBones::RightLowerLeg,
       HumanBodyBones::RightFoot,
       {0, 0, 1}},
      {AvatarIKGoal::LeftHand,
       HumanBodyBones::LeftUpperArm,
       HumanBodyBones::LeftLowerArm,
       HumanBodyBones::LeftHand,
       {0, -0.5f, -1}},
      {AvatarIKGoal::RightHand,
       HumanBodyBones::RightUpperArm,
       HumanBodyBones::RightLowerArm,
       HumanBodyBones::RightHand,
       {0, -0.5f, -1}},
  };
  for (const Limb& limb : kLimbs) {
    const IKGoal& g = ik[static_cast<int>(limb.goal)];
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) continue;
    Transform* end = GetBoneTransform(limb.end);
    if (!end) continue;
    Transform* lower = GetBoneTransform(limb.lower);
    if (!lower) lower = end->Parent();
    Transform* upper = GetBoneTransform(limb.upper);
    if (!upper && lower) upper = lower->Parent();
    if (!lower || !upper) continue;
    // The bend direction is turned to world space to match the goal, so knees and elbows keep to
    // their side whichever way the object faces.
    if (g.positionWeight > 0)
      SolveTwoBoneIK(*upper, *lower, *end, g.position, transform().TransformDirection(limb.bend),
                     g.positionWeight);
    // After the position solve, since turning the upper bones may carry the end bone along and
    // would spoil a rotation set earlier.
    if (g.rotationWeight > 0)
      end->SetRotation(Quaternion::Slerp(end->Rotation(), g.rotation, g.rotationWeight));
  }
}

// Keeps each layer in the list at most once, so its OnAnimatorIK callback is not made twice in one
// update.
void Animator::SetIKPass(int layer, bool on) {
  auto it = std::find(ikLayers.begin(), ikLayers.end(), layer);
  if (on && it == ikLayers.end()) ikLayers.push_back(layer);
  if (!on && it != ikLayers.end()) ikLayers.erase(it);
}

// Resolves the mapped path on each call. An empty path means the animator's own transform, and an
// unmapped bone gives null, which callers must check.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  for (auto& b : bones)
    if (b.bone == bone) return b.path.empty() ? &transform() : transform().Find(b.path);
  return nullptr;
}

}  // namespace engine
