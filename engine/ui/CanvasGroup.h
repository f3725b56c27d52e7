#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Alphas multiply down the
// hierarchy; a group that ignores parent groups starts afresh. A group that does not block
// raycasts lets pointers through everything below it.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour, public ITweenAlphaTarget {
 public:
  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

  float TweenAlpha() const override { return alpha; }
  void SetTweenAlpha(float value) override { SetAlpha(value); }

  // The product of the enabled groups on the object and above it.
  static float EffectiveAlpha(const GameObject& object);
  static bool EffectiveInteractable(const GameObject& object);
  static bool EffectiveBlocksRaycasts(const GameObject& object);

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

 private:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
