#pragma once
// Live (enabled, active) cameras, lights and renderers, in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so the lists never hold a dead pointer.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

namespace RenderRegistry {
std::vector<Camera*>& Cameras();
std::vector<Light*>& Lights();
std::vector<Renderer*>& Renderers();

template <class T>
void Add(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}
}  // namespace RenderRegistry

}  // namespace engine
