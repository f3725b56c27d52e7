#pragma once
// Base of everything the engine owns by name: game objects, components and assets.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;
class Object;

namespace detail {
// Shared between an object and the handles to it; `object` turns null when the object is destroyed.
struct LifeBlock {
  Object* object;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& Name() const { return name; }
  virtual void SetName(std::string value) { name = std::move(value); }
  int64_t InstanceId() const { return instanceId; }

  // True from Destroy() until the object is really gone at the end of the frame.
  bool IsDestroyPending() const { return destroyPending; }

  // The handle block, created on first request so objects nobody refers to stay cheap.
  const std::shared_ptr<detail::LifeBlock>& Life() const;

 protected:
  std::string name;

 private:
  friend class World;
  friend class GameObject;
  int64_t instanceId;
  bool destroyPending = false;
  mutable std::shared_ptr<detail::LifeBlock> life;
};

}  // namespace engine
