#pragma once
// A screen-space overlay canvas. A root canvas covers the screen: its rectangle is the screen
// size divided by the scale factor, its transform sits at the screen centre scaled by that
// factor, so world positions of the UI are screen pixels (origin bottom left, y up). Canvases
// draw in sorting order (higher on top); a canvas below another one is part of its tree.
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour {
 public:
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }
  float ScaleFactor() const { return scaleFactor; }
  // Without a CanvasScaler; a scaler overwrites it at every layout.
  void SetScaleFactor(float value);
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  RectTransform* GetRectTransform() const;
  // Registration order, to keep canvases of equal sorting order in a stable order.
  int Sequence() const { return sequence; }

  // Fits a root canvas to the current screen (and its scaler).
  void UpdateRootRect();
  // Fits every canvas and runs the layout now, as the frame's layout point would.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("sortingOrder", sortingOrder);
  }

 private:
  int sortingOrder = 0;
  float scaleFactor = 1;
  int sequence = 0;
};

}  // namespace engine
