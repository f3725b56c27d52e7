#pragma once
// The UI of one world: its canvases, and its three frame points. At the UI events point the
// current EventSystem handles pointer and key input; at the UI layout point (after LateUpdate)
// root canvases fit the screen and layout groups place their children; at the render point the
// canvases draw, lowest sorting order first, each in hierarchy order. Lives on a hidden
// persistent object made when the first canvas or event system appears.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

class UiSystem : public Behaviour {
 public:
  static UiSystem* Get();
  static UiSystem* Existing();

  void Awake() override;
  void OnDestroy() override;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  // Enabled root canvases, lowest sorting order first (drawn first, hit last).
  std::vector<Canvas*> SortedRootCanvases() const;
  // The same into `out`, which keeps its room between frames.
  void SortRootCanvases(std::vector<Canvas*>& out) const;

  // The frame's layout point: fit root canvases, run layout controllers.
  void Layout();
  // The frame's draw point.
  void Draw();

  // The screen bounds of a rectangle (pixels, origin bottom left).
  static Rect ScreenBounds(const RectTransform& rect);
  // The intersection of the masks above `object` (not its own); false when nothing clips it.
  static bool ClipRect(const GameObject& object, Rect& clip);

 private:
  void DrawNode(GameObject& object, float alpha, float screenHeight);

  std::vector<Canvas*> canvases;
  std::vector<Canvas*> layoutRoots, drawRoots;  // kept between frames
  int layoutDepth = 0;
  bool drawing = false;
  SubscriptionSet phases;
};

}  // namespace engine
