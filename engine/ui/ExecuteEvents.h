#pragma once
// Sending an event to handlers on an object or up its hierarchy, by code as the event system
// does (for example to pass a drag on to an enclosing scroll area):
//   ExecuteEvents::ExecuteHierarchy(parent, data, &IDragHandler::OnDrag);
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine::ExecuteEvents {

// The handlers of type H on the object that may receive events now.
template <class H>
std::vector<H*> Handlers(GameObject* object) {
  std::vector<H*> out;
  if (!object || !object->ActiveInHierarchy()) return out;
  for (auto& c : object->Components())
    if (auto* h = dynamic_cast<H*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); !b || b->IsActiveAndEnabled()) out.push_back(h);
  return out;
}

template <class H>
bool CanHandle(GameObject* object) {
  return !Handlers<H>(object).empty();
}

// Calls every handler on the object; true when there was one.
template <class H, class... P, class... A>
bool Execute(GameObject* object, void (H::*method)(P...), A&&... args) {
  Ref<GameObject> keep = object;
  auto handlers = Handlers<H>(object);
  for (H* h : handlers) {
    if (!keep) break;
    (h->*method)(args...);
  }
  return !handlers.empty();
}

// The nearest object from `start` upwards with a handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->ParentObject())
    if (CanHandle<H>(g)) return g;
  return nullptr;
}

// Sends to the nearest handler upwards; returns the object that took it.
template <class H, class... P, class... A>
GameObject* ExecuteHierarchy(GameObject* start, void (H::*method)(P...), A&&... args) {
  GameObject* target = GetEventHandler<H>(start);
  if (target) Execute(target, method, std::forward<A>(args)...);
  return target;
}

}  // namespace engine::ExecuteEvents
