/*
 * Finds how to read and write a component's colour or alpha and packs it into a pair of closures.
 * The closures hold a plain pointer to the component, so they must not outlive it.
 */
#include "engine/tween/TweenTargets.h"

#include <unordered_map>

#include "engine/scene/GameObject.h"

namespace engine::TweenTargets {
namespace {
struct Accessors {
  ColorGetter get;
  ColorSetter set;
};
// Built on first use, so types can be registered during static initialisation as well.
std::unordered_map<std::type_index, Accessors>& Registry() {
  static std::unordered_map<std::type_index, Accessors> registry;
  return registry;
}
}  // namespace

void RegisterColor(std::type_index type, ColorGetter get, ColorSetter set) { Registry()[type] = {get, set}; }

ColorAccess ColorOf(Component& component) {
  if (auto* t = dynamic_cast<ITweenColorTarget*>(&component))
    return {&component, [t] { return t->TweenColor(); }, [t](const Color& c) { t->SetTweenColor(c); }};
  // Matches the exact runtime type: a class derived from a registered one needs its own entry.
  auto it = Registry().find(typeid(component));
  if (it == Registry().end()) return {};
  Component* c = &component;
  Accessors a = it->second;
  return {c, [c, a] { return a.get(*c); }, [c, a](const Color& v) { a.set(*c, v); }};
}

ColorAccess FindColor(const GameObject& object) {
  for (auto& c : object.Components())
    if (auto access = ColorOf(*c)) return access;
  return {};
}

AlphaAccess AlphaOf(Component& component) {
  if (auto* t = dynamic_cast<ITweenAlphaTarget*>(&component))
    return {&component, [t] { return t->TweenAlpha(); }, [t](float a) { t->SetTweenAlpha(a); }};
  ColorAccess color = ColorOf(component);
  if (!color) return {};
  return {color.component, [color] { return color.get().a; },
          [color](float a) {
            // Reads the colour at each write, so a colour tween running on the same component
            // keeps its red, green and blue.
            Color c = color.get();
            c.a = a;
            color.set(c);
          }};
}

AlphaAccess FindAlpha(const GameObject& object) {
  // A first pass looks for real alpha targets, so a canvas group wins even when a coloured graphic
  // comes before it.
  for (auto& c : object.Components())
    if (dynamic_cast<ITweenAlphaTarget*>(c.get())) return AlphaOf(*c);
  for (auto& c : object.Components())
    if (auto access = AlphaOf(*c)) return access;
  return {};
}

}  // namespace engine::TweenTargets
