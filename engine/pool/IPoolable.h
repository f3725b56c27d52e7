#pragma once
// Implemented by components that reset themselves when their pooled object is reused. Every awake
// component of the copy's tree is told, active or not; after it, the copy's active objects also get
// the named messages "OnSpawned" and "OnDespawned". A type should use one of the two, not both.
namespace engine {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // After the copy is placed and active (its OnEnable already ran).
  virtual void OnSpawned() {}
  // Before the copy is deactivated (its OnDisable follows).
  virtual void OnDespawned() {}
};

}  // namespace engine
