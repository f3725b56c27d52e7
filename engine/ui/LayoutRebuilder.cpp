/*
 * Runs layout over a tree of active objects and answers what size an object wants. RebuildTree
 * lists the tree parents first, then for each axis gathers inputs from the leaves up and sets
 * rectangles from the root down. The horizontal axis is finished before the vertical one starts,
 * so heights can depend on final widths. The LayoutUtility queries read the same components, so
 * group sizes are only as fresh as the last input step.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

namespace {

// An inactive object cuts off its whole subtree.
void Collect(GameObject& object, std::vector<GameObject*>& out) {
  if (!object.ActiveInHierarchy()) return;
  out.push_back(&object);
  Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i)->gameObject(), out);
}

// A component that is not a Behaviour has no enabled state and counts as live.
bool Live(Component* c) {
  auto* b = c->AsBehaviour();
  return !b || b->Enabled();
}

// 50 at priority 1 beats 80 at priority 0, whichever component comes first. Without any opinion
// the starting -1 becomes 0, so callers get no negative size.
template <class F>
float Query(const GameObject& object, F get) {
  float best = -1;
  int priority = INT_MIN;
  for (auto& c : object.Components()) {
    auto* e = detail::ComponentCast<ILayoutElement>(c.get());
    if (!e || !Live(c.get())) continue;
    float v = get(*e);
    if (v < 0) continue;
    int p = e->LayoutPriority();
    if (p > priority) {
      priority = p;
      best = v;
    } else if (p == priority) {
      best = std::max(best, v);
    }
  }
  return std::max(0.0f, best);
}

void CalculateInputs(const std::vector<GameObject*>& objects, int axis) {
  // Reverse order puts children before their parent, whose inputs may be built from theirs.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    for (auto& c : (*it)->Components())
      if (auto* e = detail::ComponentCast<ILayoutElement>(c.get()); e && Live(c.get())) {
        if (axis == 0)
          e->CalculateLayoutInputHorizontal();
        else
          e->CalculateLayoutInputVertical();
      }
}

void SetLayouts(const std::vector<GameObject*>& objects, int axis) {
  for (GameObject* g : objects) {
    // Controllers of the object's own size first, then those that place its children.
    for (int pass = 0; pass < 2; ++pass)
      for (auto& c : g->Components()) {
        auto* controller = detail::ComponentCast<ILayoutController>(c.get());
        if (!controller || !Live(c.get())) continue;
        bool self = detail::ComponentCast<ContentSizeFitter>(c.get()) != nullptr;
        // Pass 0 takes only ContentSizeFitter and pass 1 the rest, so children are placed inside
        // the object's new size.
        if (self != (pass == 0)) continue;
        if (axis == 0)
          controller->SetLayoutHorizontal();
        else
          controller->SetLayoutVertical();
      }
  }
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform& root) {
  // Every root canvas is rebuilt every frame: the outermost rebuild reuses one list (a controller may
  // start a nested one, which gets its own).
  static thread_local std::vector<GameObject*> shared;
  static thread_local int depth = 0;
  std::vector<GameObject*> nested;
  // A nested call must not clear the list the outer call is still walking.
  std::vector<GameObject*>& objects = depth == 0 ? shared : nested;
  // The destructor lowers the depth on each way out, including the early return below.
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } inside;
  objects.clear();
  Collect(root.gameObject(), objects);
  bool any = false;
  for (GameObject* g : objects)
    for (auto& c : g->Components()) any |= detail::ComponentCast<ILayoutController>(c.get()) != nullptr;
  if (!any) return;
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(objects, axis);
    SetLayouts(objects, axis);
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root); }

float LayoutUtility::GetMinSize(const GameObject& object, int axis) {
  return Query(object, [axis](ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const GameObject& object, int axis) {
  float pref = Query(
      object, [axis](ILayoutElement& e) { return axis == 0 ? e.PreferredWidth() : e.PreferredHeight(); });
  // A preferred size below the minimum is raised to it: minimum 60 and preferred 40 give 60.
  return std::max(GetMinSize(object, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const GameObject& object, int axis) {
  return Query(object,
               [axis](ILayoutElement& e) { return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const GameObject& object) {
  for (LayoutElement* e : object.GetComponents<LayoutElement>())
    if (e->Enabled() && e->IgnoreLayout()) return true;
  return false;
}

}  // namespace engine
