/*
 * Abstract pool of game objects: Pop hands one out by string id, Push takes one back.
 */
#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

namespace Ferrox::Runtime {

class IPoolManager {
 public:
  virtual ~IPoolManager() = default;
  virtual engine::GameObject* Pop(std::string_view id) = 0;
  virtual void Push(engine::GameObject* object) = 0;
};

}  // namespace Ferrox::Runtime
