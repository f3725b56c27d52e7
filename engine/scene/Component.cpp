/*
 * Forwards a component's transform, name and tag to the game object that owns it, so owner must be
 * set before these are called.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::Name() const { return owner->Name(); }
void Component::SetName(std::string value) { owner->SetName(std::move(value)); }
const std::string& Component::Tag() const { return owner->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

}  // namespace engine
