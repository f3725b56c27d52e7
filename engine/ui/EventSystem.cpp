/*
 * Turns device input and injected events into one queue and delivers it to handlers on UI objects.
 * Process reads the devices, swaps the queue out and passes each entry to Handle, which sends text
 * and keys to the selected object and pointer events to whatever Raycast finds. Hover, Press, Drag
 * and Release then update the per-pointer record that carries state from one event to the next.
 * Handlers can destroy objects or change the selection, so references are read again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled; Current searches from the back, so the latest
// one in the current world wins.
std::vector<EventSystem*> gSystems;

// The letter X (the key table's own macro parameter shadows the name).
constexpr KeyCode kKeyX = KeyCode::X;

constexpr float kDoubleClickSeconds = 0.3f;

// Walks parents before children and siblings in order, so hits are appended from bottom to top. An
// inactive object cuts off its whole subtree, while a disabled graphic is skipped but still
// counted in depth.
void Collect(GameObject& object, const Vector2& point, int sortingOrder, int& depth,
             std::vector<RaycastResult>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (Graphic* g : object.GetComponents<Graphic>()) {
    ++depth;
    if (!g->Enabled() || !g->RaycastTarget()) continue;
    RectTransform* rt = g->GetRectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) continue;
    Rect clip;
    // A point inside the graphic but outside its clip rectangle is no hit; the clip edges count as
    // inside.
    if (UiSystem::ClipRect(object, clip) && !(point.x >= clip.XMin() && point.x <= clip.XMax() &&
                                              point.y >= clip.YMin() && point.y <= clip.YMax()))
      continue;
    // Only this graphic is skipped, not its children: a group further down may ignore its parents
    // and block raycasts again.
    if (!CanvasGroup::EffectiveBlocksRaycasts(object)) continue;
    out.push_back({&object, g, sortingOrder, depth});
  }
  Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i)
    Collect(t.GetChild(i)->gameObject(), point, sortingOrder, depth, out);
}

// Finds the nearest object that is an ancestor of both, counting a and b themselves; null when
// they share no tree.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->ParentObject())
    for (GameObject* y = b; y; y = y->ParentObject())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
  World* world = World::Current();
  for (size_t i = gSystems.size(); i-- > 0;)
    if (gSystems[i]->gameObject().GetWorld() == world) return gSystems[i];
  return nullptr;
}

void EventSystem::OnEnable() {
  UiSystem::Get();
  gSystems.push_back(this);
}

void EventSystem::OnDisable() { std::erase(gSystems, this); }

float EventSystem::DragThreshold() const {
  float t = static_cast<float>(pixelDragThreshold);
  // Keeps the physical distance similar across screens: 10 pixels at a reference of 100 dpi become
  // 30 on a 300 dpi screen. A reference of zero or less leaves raw pixels.
  if (referenceDpi > 0) t *= Screen::Dpi() / referenceDpi;
  return t;
}

// The Inject methods only queue; handlers run later from Process, in the order queued.
void EventSystem::InjectPointerDown(int id, const Vector2& p, PointerEventData::InputButton b) {
  queue.push_back({Queued::Kind::Down, id, p, b, {}, {}});
}
void EventSystem::InjectPointerMove(int id, const Vector2& p) {
  queue.push_back({Queued::Kind::Move, id, p, {}, {}, {}});
}
void EventSystem::InjectPointerUp(int id, const Vector2& p) {
  queue.push_back({Queued::Kind::Up, id, p, {}, {}, {}});
}
void EventSystem::InjectPointerCancel(int id) { queue.push_back({Queued::Kind::Cancel, id, {}, {}, {}, {}}); }
void EventSystem::InjectText(std::string utf8) {
  queue.push_back({Queued::Kind::Text, 0, {}, {}, std::move(utf8), {}});
}
void EventSystem::InjectKey(const KeyPress& key) { queue.push_back({Queued::Kind::Key, 0, {}, {}, {}, key}); }
void EventSystem::InjectBack() { queue.push_back({Queued::Kind::Back, 0, {}, {}, {}, {}}); }

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& point) const {
  std::vector<RaycastResult> all;
  UiSystem* ui = UiSystem::Existing();
  if (!ui) return all;
  for (Canvas* c : ui->SortedRootCanvases()) {
    // Depth restarts for each root canvas, so it compares only within one. Canvases nested below
    // use the root's sorting order.
    int depth = 0;
    Collect(c->gameObject(), point, c->SortingOrder(), depth, all);
  }
  // Later canvases and later draws are on top; the sort keeps canvases of one order apart.
  std::vector<RaycastResult> out(all.rbegin(), all.rend());
  // Being stable, the sort keeps the reversed order among equal sorting orders, so the first
  // result is the topmost hit.
  std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.sortingOrder > b.sortingOrder;
  });
  return out;
}

GameObject* EventSystem::Raycast(const Vector2& point) const {
  auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers.find(pointerId);
  if (it == pointers.end()) return false;
  // Casts again at the last known position, so the answer reflects objects that moved or vanished
  // since the pointer's last event.
  return Raycast(it->second.position) != nullptr;
}

PointerEventData* EventSystem::GetPointer(int pointerId) {
  auto it = pointers.find(pointerId);
  // Do not keep this pointer: a finger's record is erased when it is lifted or cancelled.
  return it == pointers.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Pointer(int id) {
  auto [it, added] = pointers.try_emplace(id);
  if (added) {
    it->second.pointerId = id;
    it->second.eventSystem = this;
    it->second.button = id == PointerEventData::kMouseRight    ? PointerEventData::InputButton::Right
                        : id == PointerEventData::kMouseMiddle ? PointerEventData::InputButton::Middle
                                                               : PointerEventData::InputButton::Left;
  }
  return it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected.get();
  if (old == object) return;
  // Stored before the callbacks, so OnDeselect already sees the new selection. If that handler
  // selects something else, the check below drops the outdated OnSelect.
  selected = object;
  if (old) ExecuteEvents::Execute(old, &IDeselectHandler::OnDeselect);
  if (object && selected.get() == object) ExecuteEvents::Execute(object, &ISelectHandler::OnSelect);
}

void EventSystem::Process() {
  if (readDeviceInput) ReadDevices();
  // Handlers may inject more; those wait for the next frame. The two queues trade storage, so an idle
  // frame allocates nothing.
  if (inProcess) return;
  // Clears the batch and the flag on every way out, including an exception from a handler.
  struct Done {
    EventSystem& e;
    ~Done() {
      e.processing.clear();
      e.inProcess = false;
    }
  } done{*this};
  // Stops a nested Process call from swapping the storage being iterated below.
  inProcess = true;
  processing.swap(queue);
  for (auto& q : processing) {
    // A handler may disable this system; the rest of the batch is then dropped.
    if (!IsActiveAndEnabled()) break;
    Handle(q);
  }
}

// Keys and text are queued before pointers, so typing goes to the object selected before a click
// in the same frame.
void EventSystem::ReadDevices() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  if (input->GetKeyDown(KeyCode::Escape)) InjectBack();
  bool shift = input->GetKey(KeyCode::LeftShift) || input->GetKey(KeyCode::RightShift);
  bool control = input->GetKey(KeyCode::LeftControl) || input->GetKey(KeyCode::RightControl) ||
                 input->GetKey(KeyCode::LeftCommand) || input->GetKey(KeyCode::RightCommand);
  static constexpr KeyCode kEditKeys[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Home,
                                          KeyCode::End,       KeyCode::Delete,     KeyCode::A,
                                          KeyCode::C,         KeyCode::V,          kKeyX};
  // The letters count as keys only with control held; a plain A arrives as text through the input
  // string instead.
  for (KeyCode k : kEditKeys)
    if (input->GetKeyDown(k) &&
        (control || (k != KeyCode::A && k != KeyCode::C && k != KeyCode::V && k != kKeyX)))
      InjectKey({k, shift, control});
  // The input string carries Backspace as '\b' and Return as '\n'.
  std::string typed;
  // Text is flushed before each special key to keep the typing order: "ab", Backspace, "c" becomes
  // text "ab", a key, then text "c".
  for (char c : input->InputString()) {
    if (c == '\b' || c == '\n' || c == '\r') {
      if (!typed.empty()) InjectText(std::exchange(typed, {}));
      InjectKey({c == '\b' ? KeyCode::Backspace : KeyCode::Return, shift, control});
    } else if (!control) {
      // Characters are dropped while control is held, so a paste shortcut does not also type its
      // letter.
      typed.push_back(c);
    }
  }
  if (!typed.empty()) InjectText(typed);
  int touches = input->TouchCount();
  for (int i = 0; i < touches; ++i) {
    Touch t = input->GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        InjectPointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        InjectPointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        InjectPointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        InjectPointerCancel(t.fingerId);
        break;
    }
  }
  // Any touch skips the mouse for this frame, so one contact cannot act as both.
  if (touches > 0) return;
  Vector2 mouse = input->MousePosition();
  // The first reading only sets the baseline; otherwise the starting position would look like a
  // move.
  if (!mouseSeen) {
    mouseSeen = true;
    lastMouse = mouse;
  }
  // Index b also selects the key and the InputButton value below, so all three orders must agree.
  static constexpr int kIds[3] = {PointerEventData::kMouseLeft, PointerEventData::kMouseRight,
                                  PointerEventData::kMouseMiddle};
  if (mouse.x != lastMouse.x || mouse.y != lastMouse.y) {
    lastMouse = mouse;
    // The left pointer also does the hovering, so it moves with no button held; the others move
    // only while pressed.
    InjectPointerMove(kIds[0], mouse);
    for (int b = 1; b < 3; ++b)
      if (input->GetKey(MouseButtonKey(b))) InjectPointerMove(kIds[b], mouse);
  }
  for (int b = 0; b < 3; ++b) {
    // Down is queued before up, so a press and release within one frame still makes a click.
    if (input->GetKeyDown(MouseButtonKey(b)))
      InjectPointerDown(kIds[b], mouse, static_cast<PointerEventData::InputButton>(b));
    if (input->GetKeyUp(MouseButtonKey(b))) InjectPointerUp(kIds[b], mouse);
  }
}

void EventSystem::Handle(const Queued& q) {
  switch (q.kind) {
    case Queued::Kind::Back:
      onBack.Invoke();
      return;
    case Queued::Kind::Text:
      if (GameObject* s = selected.get()) ExecuteEvents::Execute(s, &ITextInputHandler::OnTextInput, q.text);
      return;
    case Queued::Kind::Key:
      if (GameObject* s = selected.get()) ExecuteEvents::Execute(s, &ITextInputHandler::OnKey, q.key);
      return;
    default:
      break;
  }
  PointerEventData& data = Pointer(q.pointerId);
  data.used = false;
  if (q.kind == Queued::Kind::Cancel) {
    // With no hit and the cancelled flag set, the press ends with its up and end-drag events but
    // no click.
    Release(data, nullptr, true);
    Hover(data, nullptr);
    if (q.pointerId >= 0) pointers.erase(q.pointerId);
    return;
  }
  data.delta = q.position - data.position;
  data.position = q.position;
  GameObject* hit = Raycast(q.position);
  data.pointerCurrentRaycast = hit;
  // Hover is settled first, so an object gets its enter event before the press.
  Hover(data, hit);
  if (q.kind == Queued::Kind::Down) {
    // The jump from the pointer's previous position to the press is not movement.
    data.delta = {};
    Press(data, hit);
  } else if (q.kind == Queued::Kind::Move) {
    Drag(data);
  } else if (q.kind == Queued::Kind::Up) {
    // A release can itself start a drag: with a threshold of 10, down at x = 100 and up at x = 130
    // begins and ends a drag, and no click follows.
    Drag(data);
    Release(data, hit, false);
    if (q.pointerId >= 0) {
      // A lifted finger leaves everything it was over.
      Hover(data, nullptr);
      pointers.erase(q.pointerId);
    }
  }
}

void EventSystem::Hover(PointerEventData& data, GameObject* target) {
  GameObject* current = data.pointerEnter.get();
  // Also taken when the entered object is gone: what survives of the hovered list gets exits, then
  // the new chain is entered from scratch.
  if (!target || !current) {
    // Iterates over a copy, so handlers that reach this record cannot disturb the loop.
    auto hovered = data.hovered;
    data.hovered.clear();
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      if (GameObject* g = it->get()) ExecuteEvents::Execute(g, &IPointerExitHandler::OnPointerExit, data);
    data.pointerEnter = nullptr;
    if (!target) return;
    current = nullptr;
  }
  if (current == target) return;
  // Objects above both stay hovered: moving between two buttons in one panel sends exit and enter
  // to the buttons and nothing to the panel.
  GameObject* root = current ? CommonRoot(current, target) : nullptr;
  for (GameObject* g = current; g && g != root; g = g->ParentObject()) {
    ExecuteEvents::Execute(g, &IPointerExitHandler::OnPointerExit, data);
    std::erase_if(data.hovered, [g](const Ref<GameObject>& r) { return r.get() == g || !r; });
  }
  data.pointerEnter = target;
  // The chain is gathered before any call, so a handler that changes parents cannot redirect the
  // walk.
  std::vector<GameObject*> entered;
  for (GameObject* g = target; g && g != root; g = g->ParentObject()) entered.push_back(g);
  for (GameObject* g : entered) {
    ExecuteEvents::Execute(g, &IPointerEnterHandler::OnPointerEnter, data);
    data.hovered.emplace_back(g);
  }
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
  data.pressed = true;
  data.eligibleForClick = true;
  data.dragging = false;
  // Reset before OnInitializePotentialDrag is sent below, so that handler can turn the threshold
  // off for this press.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  // Pressing elsewhere moves the selection away.
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
  // This only clears the selection, and does so before OnPointerDown, so a selection made by that
  // handler is kept.
  if (selectable != selected.get()) SetSelectedGameObject(nullptr);
  GameObject* press = ExecuteEvents::ExecuteHierarchy(hit, &IPointerDownHandler::OnPointerDown, data);
  // An object that handles clicks but not presses can still be clicked.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  float now = Time::UnscaledTime();
  // Measured from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2, 3,
  // and one at 1.8 starts again at 1.
  if (press && press == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  data.lastPress = press;
  data.rawPointerPress = hit;
  // Looked up apart from the press target, so a button inside a scrolling list can be pressed
  // while the list takes the drag.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!data.pressed || !drag) return;
  if (!data.dragging) {
    float threshold = DragThreshold();
    // Compares squares to avoid a root; reaching the threshold exactly counts as far enough.
    bool far = (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold;
    if (!data.useDragThreshold || far) {
      ExecuteEvents::Execute(drag, &IBeginDragHandler::OnBeginDrag, data);
      data.dragging = true;
      // A drag is never a click.
      data.eligibleForClick = false;
      // When another object takes over the drag, the pressed one is released now and forgotten, so
      // Release sends it neither a second up nor a click.
      if (GameObject* press = data.pointerPress.get(); press && press != data.pointerDrag.get()) {
        ExecuteEvents::Execute(press, &IPointerUpHandler::OnPointerUp, data);
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
      }
    }
  }
  // The same event that begins a drag can also deliver its first OnDrag; events without movement
  // send none.
  if (data.dragging && data.delta.SqrMagnitude() > 0)
    if (GameObject* d = data.pointerDrag.get()) ExecuteEvents::Execute(d, &IDragHandler::OnDrag, data);
}

void EventSystem::Release(PointerEventData& data, GameObject* hit, bool cancelled) {
  if (!data.pressed) return;
  GameObject* press = data.pointerPress.get();
  if (press) ExecuteEvents::Execute(press, &IPointerUpHandler::OnPointerUp, data);
  // The handler is searched from the hit upwards, so releasing over a button's label still counts
  // as the button, while releasing elsewhere gives no click.
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // Read again because the up handler may have destroyed the pressed object.
  press = data.pointerPress.get();
  if (!cancelled && press && press == clickTarget && data.eligibleForClick)
    ExecuteEvents::Execute(press, &IPointerClickHandler::OnPointerClick, data);
  if (data.dragging)
    if (GameObject* d = data.pointerDrag.get()) ExecuteEvents::Execute(d, &IEndDragHandler::OnEndDrag, data);
  // Cleared last, so the up, click and end-drag handlers still see the state of the press.
  data.pressed = false;
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
}

}  // namespace engine
