/*
 * Numbers objects from one atomic counter and, on request, gives them a shared block whose pointer
 * the destructor sets to null.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> gNextInstanceId{1};
}

Object::Object() : instanceId(gNextInstanceId++) {}

Object::~Object() {
  if (life) life->object = nullptr;
}

const std::shared_ptr<detail::LifeBlock>& Object::Life() const {
  if (!life) life = std::make_shared<detail::LifeBlock>(detail::LifeBlock{const_cast<Object*>(this)});
  return life;
}

}  // namespace engine
