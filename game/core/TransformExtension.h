#pragma once
namespace engine {
class Transform;
}  // namespace engine

namespace OVFramework::Utilities::TransformExtension {

// Local position zero, scale one, rotation identity.
void ResetLocal(engine::Transform& transform);
// Destroys every child object (at the end of the frame), the last child first; nothing for none.
void RemoveAllChildren(engine::Transform* transform);

}  // namespace OVFramework::Utilities::TransformExtension
