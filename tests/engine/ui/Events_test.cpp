/*
 * Feeds pointer input to the event system and checks which objects get which events. Injected
 * downs, moves and ups are handled by the next world frame, while the driver wraps whole clicks
 * and drags on objects found by path. Boxes made with a null parent sit under the fixture's
 * canvas, hence paths such as Canvas/A. Probe writes down the order of events and DragOnly adds up
 * drag distance, so the tests can compare both with what the gesture should give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"

using namespace engine;
using namespace enginetest;

namespace {

// Records the events it gets; optionally hands drags to its parent.
struct Probe : Behaviour,
               IPointerEnterHandler,
               IPointerExitHandler,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler {
  // Drag moves are not logged, only summed in dragged, so the log does not depend on how many
  // moves a drag is split into.
  std::vector<std::string> log;
  Vector2 dragged;
  bool forwardDrags = false;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData& d) override { log.push_back("click" + std::to_string(d.clickCount)); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& d) override {
    dragged += d.delta;
    // Starts at the parent: a search from this object would find this same handler again and never
    // end.
    if (forwardDrags) ExecuteEvents::ExecuteHierarchy(gameObject().ParentObject(), &IDragHandler::OnDrag, d);
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

struct DragOnly : Behaviour, IDragHandler {
  Vector2 dragged;
  void OnDrag(PointerEventData& d) override { dragged += d.delta; }
};

using EventsTest = UiTest;

TEST_F(EventsTest, TapIsAClickAndMovesBelowTheThresholdStillAre) {
  auto* probe = Box("A", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<Probe>();
  events->InjectPointerDown(0, Center());
  events->InjectPointerMove(0, Center() + Vector2{6, 6});  // 8.5 px < 10
  // The whole tap is handled in one frame, so the queued events must be played in order and not
  // reduced to the last state.
  events->InjectPointerUp(0, Center() + Vector2{6, 6});
  world.Frame();
  // The exit comes last because a lifted finger is no longer over anything.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "up", "click1", "exit"}));
}

TEST_F(EventsTest, DragBeyondTheThresholdCancelsTheClick) {
  auto* probe = Box("A", nullptr, {0, 0}, {300, 300})->gameObject().AddComponent<Probe>();
  events->InjectPointerDown(0, Center());
  world.Frame();
  // 11 px is past the threshold of 10, so the drag begins here.
  events->InjectPointerMove(0, Center() + Vector2{0, 11});
  world.Frame();
  events->InjectPointerMove(0, Center() + Vector2{0, 30});
  events->InjectPointerUp(0, Center() + Vector2{0, 30});
  world.Frame();
  // The pointer is still inside the 300 px box when released, so the missing click is due to the
  // drag alone. The up comes before the end of the drag.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "begin", "up", "end", "exit"}));
  // The 11 px that started the drag count as well: 11 + 19 = 30.
  EXPECT_EQ(probe->dragged, (Vector2{0, 30}));
}

TEST_F(EventsTest, ThresholdScalesWithDpiWhenConfigured) {
  events->SetPixelDragThreshold(10);
  EXPECT_FLOAT_EQ(events->DragThreshold(), 10);
  events->SetDragThresholdReferenceDpi(48);  // the headless screen has 96 dpi
  // The threshold grows with the ratio of the densities: 10 * 96 / 48 = 20.
  EXPECT_FLOAT_EQ(events->DragThreshold(), 20);
}

TEST_F(EventsTest, TopmostTargetAndDragGoesToTheNearestHandlerUpwards) {
  auto* list = Box("List", nullptr, {0, 0}, {400, 400})->gameObject().AddComponent<DragOnly>();
  auto* item = Box("Item", &list->transform(), {0, 0}, {100, 100});
  auto* button = item->gameObject().AddComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  EXPECT_EQ(events->Raycast(Center()), &item->gameObject());
  // The press lands on the item, whose button takes no drags, so the drag goes up to the list. It
  // also cancels the click, which is why clicks stays 0.
  driver.Drag("Canvas/List/Item", {0, 50});
  EXPECT_EQ(list->dragged, (Vector2{0, 50}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(driver.Click("Canvas/List/Item"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, CodeCanForwardADragToAnEnclosingHandler) {
  auto* outer = Box("Strip", nullptr, {0, 0}, {400, 400})->gameObject().AddComponent<DragOnly>();
  auto* inner = Box("Cell", &outer->transform(), {0, 0}, {100, 100})->gameObject().AddComponent<Probe>();
  // The cell handles drags itself, so the strip gets them only through this forwarding.
  inner->forwardDrags = true;
  driver.Drag("Canvas/Strip/Cell", {40, 0}, 4);
  EXPECT_EQ(inner->dragged, (Vector2{40, 0}));
  EXPECT_EQ(outer->dragged, (Vector2{40, 0}));  // once, not twice
}

TEST_F(EventsTest, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
  auto* below = Box("Below", nullptr, {0, 0}, {200, 200})->gameObject().AddComponent<Probe>();
  auto* overlay = Box("Overlay", nullptr, {0, 0}, {200, 200});
  auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
  // Both boxes cover the same area, and the later sibling is in front.
  EXPECT_EQ(events->Raycast(Center()), &overlay->gameObject());
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(events->Raycast(Center()), &below->gameObject());
  overlay->SetRaycastTarget(true);
  overlay->gameObject().SetActive(false);
  EXPECT_EQ(events->Raycast(Center()), &below->gameObject());
}

TEST_F(EventsTest, HigherSortingOrderCanvasIsOnTop) {
  Box("Low", nullptr, {0, 0}, {200, 200});
  auto* top = GameObject::Create("Popup");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->SetSortingOrder(5);
  auto* popupBox = Box("Dialog", &top->transform(), {0, 0}, {50, 50});
  world.Frame();
  EXPECT_EQ(events->Raycast(Center()), &popupBox->gameObject());
}

TEST_F(EventsTest, FingersAreTrackedApartAndPointerOverIsPerPointer) {
  auto* left = Box("Left", nullptr, {-300, 0}, {100, 100})->gameObject().AddComponent<Probe>();
  auto* right = Box("Right", nullptr, {300, 0}, {100, 100})->gameObject().AddComponent<Probe>();
  // The ids are neither 0 nor consecutive, so pointers have to be looked up by id and not used as
  // an index.
  events->InjectPointerDown(3, Center() + Vector2{-300, 0});
  events->InjectPointerDown(7, Center() + Vector2{300, 0});
  world.Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject(3));
  EXPECT_TRUE(events->IsPointerOverGameObject(7));
  // Pointer 9 was never pressed, so it is over nothing.
  EXPECT_FALSE(events->IsPointerOverGameObject(9));
  events->InjectPointerUp(7, Center() + Vector2{300, 0});
  world.Frame();
  EXPECT_EQ(right->log.back(), "exit");
  EXPECT_EQ(std::count(right->log.begin(), right->log.end(), "click1"), 1);
  // Finger 3 is still down, so lifting finger 7 must not click on the left box.
  EXPECT_EQ(std::count(left->log.begin(), left->log.end(), "click1"), 0);
}

TEST_F(EventsTest, DoubleTapCountsClicks) {
  auto* probe = Box("A", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<Probe>();
  // Pointer -1 leaves no exit after its release, unlike the finger in the tap test, so the last
  // log entry is the click itself. The two clicks follow closely enough to be counted together.
  driver.Click("Canvas/A", -1);
  driver.Click("Canvas/A", -1);
  EXPECT_EQ(probe->log.back(), "click2");
}

TEST_F(EventsTest, BackKeyRaisesTheEvent) {
  int backs = 0;
  auto sub = events->onBack.Subscribe([&] { ++backs; });
  driver.Back();
  EXPECT_EQ(backs, 1);
}

TEST_F(EventsTest, NonInteractableButtonIgnoresClicks) {
  auto* image = Box("Play", nullptr, {0, 0}, {100, 100});
  auto* button = image->gameObject().AddComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  button->SetInteractable(false);
  driver.Click("Canvas/Play");
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  // The button's own flag goes back on before the group's goes off, so the next click is refused
  // by the group alone.
  button->SetInteractable(true);
  group->SetInteractable(false);
  driver.Click("Canvas/Play");
  EXPECT_EQ(clicks, 0);
  // The disabled tint also follows the group, though the button's own flag is on.
  EXPECT_EQ(image->Tint(), button->Colors().disabledColor);
  group->SetInteractable(true);
  driver.Click("Canvas/Play");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
