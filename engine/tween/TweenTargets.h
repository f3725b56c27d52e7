#pragma once
// What colour and alpha tweens can animate. UI graphics and canvas groups implement these
// interfaces; components of other areas (sprite renderers) can be made tweenable by registering
// accessors for their type.
#include <functional>
#include <typeindex>

#include "engine/base/Color.h"

namespace engine {

class Component;
class GameObject;

class ITweenColorTarget {
 public:
  virtual ~ITweenColorTarget() = default;
  virtual Color TweenColor() const = 0;
  virtual void SetTweenColor(const Color& value) = 0;
};

class ITweenAlphaTarget {
 public:
  virtual ~ITweenAlphaTarget() = default;
  virtual float TweenAlpha() const = 0;
  virtual void SetTweenAlpha(float value) = 0;
};

// A colour read and written through a component.
struct ColorAccess {
  Component* component = nullptr;
  std::function<Color()> get;
  std::function<void(const Color&)> set;
  explicit operator bool() const { return component != nullptr; }
};

namespace TweenTargets {
using ColorGetter = Color (*)(Component&);
using ColorSetter = void (*)(Component&, const Color&);
void RegisterColor(std::type_index type, ColorGetter get, ColorSetter set);
template <class T>
void RegisterColor(ColorGetter get, ColorSetter set) {
  RegisterColor(typeid(T), get, set);
}
// The colour of a component: its ITweenColorTarget, else a registered accessor.
ColorAccess ColorOf(Component& component);
// The first colour-bearing component of an object.
ColorAccess FindColor(const GameObject& object);
// The first alpha target of an object (canvas group first), else the alpha of its colour.
struct AlphaAccess {
  Component* component = nullptr;
  std::function<float()> get;
  std::function<void(float)> set;
  explicit operator bool() const { return component != nullptr; }
};
AlphaAccess AlphaOf(Component& component);
AlphaAccess FindAlpha(const GameObject& object);
}  // namespace TweenTargets

}  // namespace engine
