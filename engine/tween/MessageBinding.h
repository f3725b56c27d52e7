#pragma once
// A handler bound by name in a layout: {"target": "Path/To/Object", "message": "OnPlay",
// "argument": "Music"} (or a number, true/false). Invoking sends the named message to the target object (see
// GameObject::SendMessage); an inactive or missing target receives nothing.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

struct MessageBinding {
  Ref<GameObject> target;
  std::string message;
  MessageArg argument;  // sent when set; otherwise the caller's value

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("message", message);
    v("argument", argument);
  }

  // Returns how many components received it. `value` is sent when the binding has no argument of
  // its own (a toggle's state, a slider's value).
  int Invoke(const MessageArg& value = {}) const;
  static void InvokeAll(const std::vector<MessageBinding>& bindings, const MessageArg& value = {});
};

}  // namespace engine
