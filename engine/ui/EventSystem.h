#pragma once
// Routes pointer, key and text input to the UI. At the frame's UI events point it handles the
// queued events (injected, or read from engine/input when device input is on) in order: a
// raycast over the canvases finds the topmost raycast target under the pointer; enter and exit
// follow the pointer up and down the hierarchy; press, release and click go to the nearest
// handler upwards; a move beyond the drag threshold starts a drag on the nearest drag handler and
// cancels the click. The back key (Escape on the desktop) raises onBack.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;
  int depth = 0;  // draw order in its canvas (higher is on top)
};

class EventSystem : public Behaviour {
 public:
  // The enabled event system of the current world that became current last.
  static EventSystem* Current();

  // Pixels a pointer must move while pressed before a drag starts (and the click is off).
  int PixelDragThreshold() const { return pixelDragThreshold; }
  void SetPixelDragThreshold(int value) { pixelDragThreshold = value; }
  // With a reference DPI above 0 the threshold grows with the screen's DPI (threshold × dpi / ref).
  float DragThresholdReferenceDpi() const { return referenceDpi; }
  void SetDragThresholdReferenceDpi(float value) { referenceDpi = value; }
  float DragThreshold() const;
  // Whether the mouse, touches, keys and text of engine/input are read each frame.
  bool ReadDeviceInput() const { return readDeviceInput; }
  void SetReadDeviceInput(bool value) { readDeviceInput = value; }

  // Headless injection: handled at the next UI events point, in order.
  void InjectPointerDown(int pointerId, const Vector2& position,
                         PointerEventData::InputButton button = PointerEventData::InputButton::Left);
  void InjectPointerMove(int pointerId, const Vector2& position);
  void InjectPointerUp(int pointerId, const Vector2& position);
  void InjectPointerCancel(int pointerId);
  void InjectText(std::string utf8);
  void InjectKey(const KeyPress& key);
  void InjectBack();

  // The back key; screens and popups subscribe.
  Event<> onBack;

  // Whether a pointer is over a raycast target of any canvas (the mouse for -1, or a finger).
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeft) const;
  // Topmost first.
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
  GameObject* Raycast(const Vector2& screenPoint) const;

  GameObject* CurrentSelectedGameObject() const { return selected.get(); }
  void SetSelectedGameObject(GameObject* object);

  // Data of a pointer seen so far, or null.
  PointerEventData* GetPointer(int pointerId);

  // The frame's UI events point (the UI system calls it).
  void Process();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("pixelDragThreshold", pixelDragThreshold);
    v("dragThresholdReferenceDpi", referenceDpi);
    v("readDeviceInput", readDeviceInput);
  }

 private:
  struct Queued {
    enum class Kind { Down, Move, Up, Cancel, Text, Key, Back } kind;
    int pointerId = 0;
    Vector2 position;
    PointerEventData::InputButton button = PointerEventData::InputButton::Left;
    std::string text;
    KeyPress key;
  };
  void ReadDevices();
  void Handle(const Queued& q);
  PointerEventData& Pointer(int id);
  void Hover(PointerEventData& data, GameObject* target);
  void Press(PointerEventData& data, GameObject* hit);
  void Release(PointerEventData& data, GameObject* hit, bool cancelled);
  void Drag(PointerEventData& data);

  int pixelDragThreshold = 10;
  float referenceDpi = 0;
  bool readDeviceInput = true;
  std::deque<Queued> queue;
  std::deque<Queued> processing;  // the frame's events while they are handled (kept: no allocation)
  bool inProcess = false;
  std::map<int, PointerEventData> pointers;
  Ref<GameObject> selected;
  bool mouseSeen = false;
  Vector2 lastMouse;
};

}  // namespace engine
