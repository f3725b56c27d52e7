/*
 * Runs the UI of a world from one component, which Get creates on demand and Awake hooks to three
 * frame phases. Events go to the current EventSystem, while Layout and Draw each gather the active
 * root canvases in sorted order and walk them. Drawing recurses through the hierarchy, passing
 * group alpha down and bracketing the children of a mask with a clip push and pop. Bounds are
 * computed with y up and flipped only when handed to the painter.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {
// Systems add themselves in Awake and leave in OnDestroy; Existing picks the one whose object
// belongs to the current world.
std::vector<UiSystem*> gSystems;
}

UiSystem* UiSystem::Existing() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (UiSystem* s : gSystems)
    if (s->gameObject().GetWorld() == world) return s;
  return nullptr;
}

UiSystem* UiSystem::Get() {
  if (UiSystem* s = Existing()) return s;
  World* world = World::Current();
  if (!world) return nullptr;
  GameObject* host = GameObject::Create("[UI]");
  auto* system = host->AddComponent<UiSystem>();
  world->DontDestroyOnLoad(host);
  return system;
}

void UiSystem::Awake() {
  gSystems.push_back(this);
  World* world = gameObject().GetWorld();
  if (!world) return;
  phases += world->AddPhaseHandler(FramePhase::UIEvents, [] {
    // Looked up on each run, so a replaced or absent event system needs no new subscription.
    if (EventSystem* es = EventSystem::Current()) es->Process();
  });
  phases += world->AddPhaseHandler(FramePhase::UILayout, [this] { Layout(); });
  phases += world->AddPhaseHandler(FramePhase::Render, [this] { Draw(); });
}

void UiSystem::OnDestroy() {
  // The layout and draw handlers capture `this`, so they must be gone before the object is.
  phases.Clear();
  std::erase(gSystems, this);
  canvases.clear();
}

void UiSystem::Register(Canvas& canvas) {
  // Registering a canvas twice has no effect, so it is not laid out or drawn twice.
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases, &canvas); }

std::vector<Canvas*> UiSystem::SortedRootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->Sequence() < b->Sequence();
  });
  return roots;
}

// Uses the same filter and ordering as SortedRootCanvases. Change both together, or their callers
// will disagree about which canvas is on top.
void UiSystem::SortRootCanvases(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  // Insertion sort: stable, few canvases, no temporary buffer.
  auto before = [](Canvas* a, Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->Sequence() < b->Sequence();
  };
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
}

void UiSystem::Layout() {
  // Canvas::ForceUpdateCanvases may lay out again from inside a layout: that one gets its own list.
  std::vector<Canvas*> nested;
  // Refilling layoutRoots from a nested call would invalidate the loop below that is still walking
  // it.
  std::vector<Canvas*>& roots = layoutDepth == 0 ? layoutRoots : nested;
  ++layoutDepth;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{layoutDepth};
  SortRootCanvases(roots);
  for (Canvas* c : roots) {
    // The root gets its size first, since the rebuild places children inside it.
    c->UpdateRootRect();
    if (RectTransform* rt = c->GetRectTransform()) LayoutRebuilder::RebuildTree(*rt);
  }
}

void UiSystem::Draw() {
  // Headless frames are not shown: their paint (text layout included) would be thrown away.
  if (!IUiPainter::Seen()) return;
  float h = static_cast<float>(Screen::Height());
  std::vector<Canvas*> nested;
  // As in Layout, a draw started from within a draw must not refill the list being walked.
  std::vector<Canvas*>& roots = drawing ? nested : drawRoots;
  bool was = drawing;
  drawing = true;
  SortRootCanvases(roots);
  for (Canvas* c : roots) DrawNode(c->gameObject(), 1, h);
  drawing = was;
}

// Alpha is passed by value, so a group affects its own object and descendants but not its
// siblings. A group of 0.5 under another of 0.5 gives 0.25, or 0.5 if it ignores parent groups.
void UiSystem::DrawNode(GameObject& object, float alpha, float screenHeight) {
  if (!object.ActiveInHierarchy()) return;
  // Walks the components in place: GetComponents would build a list per node per frame.
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled())
      alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
  Mask* mask = object.GetComponent<Mask>();
  bool masks = (mask && mask->Enabled()) || [&] {
    auto* r = object.GetComponent<RectMask2D>();
    return r && r->Enabled();
  }();
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt) {
    rt->Sync();
    PaintContext context{IUiPainter::Current(), object.transform().LocalToWorldMatrix(), screenHeight, alpha,
                         object.transform().LossyScale().y};
    for (const auto& c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->Enabled()) continue;
      // A mask that hides its graphic still clips its children below.
      if (mask && mask->Enabled() && !mask->ShowMaskGraphic()) continue;
      g->Paint(context);
    }
  }
  if (masks && rt) {
    Rect b = ScreenBounds(*rt);
    // The clip comes after the object's own graphics, so it limits only the children. The
    // painter's y runs down: on a screen 1080 high, bounds from y 100 to 150 start at 1080 - 150 =
    // 930.
    IUiPainter::Current().PushClip({b.x, screenHeight - b.YMax(), b.width, b.height});
  }
  Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i) DrawNode(t.GetChild(i)->gameObject(), alpha, screenHeight);
  // Tests the same stored values as the push, so the two stay paired whatever the children do.
  if (masks && rt) IUiPainter::Current().PopClip();
}

// The result is the upright box around the four corners, so a rotated mask clips to a larger area
// than its own shape.
Rect UiSystem::ScreenBounds(const RectTransform& rect) {
  auto c = rect.GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool UiSystem::ClipRect(const GameObject& object, Rect& clip) {
  bool any = false;
  for (const GameObject* g = object.ParentObject(); g; g = g->ParentObject()) {
    auto* mask = g->GetComponent<Mask>();
    auto* rect2d = g->GetComponent<RectMask2D>();
    bool masks = (mask && mask->Enabled()) || (rect2d && rect2d->Enabled());
    auto* rt = g->GetComponent<RectTransform>();
    // A mask without a RectTransform has no area and is passed over, as in DrawNode.
    if (!masks || !rt) continue;
    Rect b = ScreenBounds(*rt);
    if (!any) {
      clip = b;
      any = true;
    } else {
      float x0 = std::max(clip.XMin(), b.XMin()), y0 = std::max(clip.YMin(), b.YMin());
      float x1 = std::min(clip.XMax(), b.XMax()), y1 = std::min(clip.YMax(), b.YMax());
      // Masks that do not overlap give an empty rectangle, not a negative one: x ranges 0 to 100
      // and 150 to 200 yield 150 to 150. The function still returns true then, meaning everything
      // is clipped away.
      clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
  }
  // When this is false, `clip` has not been written.
  return any;
}

}  // namespace engine
