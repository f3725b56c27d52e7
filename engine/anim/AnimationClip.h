#pragma once
// Keyframed transform tracks of named child objects, plus events that call named operations.
// Weapons and soldiers animate without imported art: a clip is authored as JSON.
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Messages.h"

namespace engine {

// One animated object, by path below the animator's object ("" is the object itself). Each
// channel is optional: an empty curve leaves that part of the pose alone.
struct TransformTrack {
  std::string path;
  AnimationCurve positionX, positionY, positionZ;
  AnimationCurve rotationX, rotationY, rotationZ;  // Euler degrees
  AnimationCurve scaleX, scaleY, scaleZ;

  bool HasPosition() const { return positionX.Length() || positionY.Length() || positionZ.Length(); }
  bool HasRotation() const { return rotationX.Length() || rotationY.Length() || rotationZ.Length(); }
  bool HasScale() const { return scaleX.Length() || scaleY.Length() || scaleZ.Length(); }

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("positionX", positionX);
    v("positionY", positionY);
    v("positionZ", positionZ);
    v("rotationX", rotationX);
    v("rotationY", rotationY);
    v("rotationZ", rotationZ);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("scaleZ", scaleZ);
  }
};

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // a named operation of the animator's object
  // Optional argument: the first that is set is passed (int, then float, then string).
  bool hasInt = false;
  int intParameter = 0;
  bool hasFloat = false;
  float floatParameter = 0;
  std::string stringParameter;

  MessageArg Argument() const;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("functionName", functionName);
    v("hasInt", hasInt);
    v("intParameter", intParameter);
    v("hasFloat", hasFloat);
    v("floatParameter", floatParameter);
    v("stringParameter", stringParameter);
  }
};

// A float the clip drives: while a state plays the clip, the animator's Float parameter of this
// name follows the curve (blended by the state's weight), so gameplay reads e.g. a foot's contact.
struct ClipCurve {
  std::string name;
  AnimationCurve curve;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("curve", curve);
  }
};

class AnimationClip : public DataAsset {
 public:
  float length = 1;  // seconds; at least the last key
  bool loop = false;
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;
  std::vector<ClipCurve> curves;

  float Length() const { return length; }
  bool IsLooping() const { return loop; }
  void OnLoaded() override;

  template <class V>
  void Fields(V& v) {
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
    v("events", events);
    v("curves", curves);
  }
};

struct SampledPose {
  Vector3 position;
  Quaternion rotation = Quaternion::identity;
  Vector3 scale = Vector3::one;
};

}  // namespace engine
