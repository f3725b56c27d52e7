/*
 * Forwards a binding's message to its target through SendMessage, returning 0 when either is
 * missing.
 */
#include "engine/tween/MessageBinding.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

int MessageBinding::Invoke(const MessageArg& value) const {
  GameObject* object = target.get();
  if (!object || message.empty()) {
    // A binding without a message counts as unset and stays silent.
    if (!message.empty()) Log::Warning("Handler '{}' has no target", message);
    return 0;
  }
  MessageArg arg = value;
  // The binding's own argument wins: with "Music" set, a slider's 0.5 is dropped.
  if (!std::holds_alternative<std::monostate>(argument)) arg = argument;
  return object->SendMessage(message, arg);
}

void MessageBinding::InvokeAll(const std::vector<MessageBinding>& bindings, const MessageArg& value) {
  // Copy: a handler may destroy the owner of the list.
  auto copy = bindings;
  for (auto& b : copy) b.Invoke(value);
}

}  // namespace engine
