// What the bot counts as a button it can tap: only one a finger at its centre would reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "game/ui/bot/MenuBot.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Ferrox::Runtime::MenuBot;

// A UiTest canvas plus one helper that makes targets to tap. Box is made public here because the
// arrange lambdas in Case reach it from outside the class, through a MenuBotTap reference.
class MenuBotTap : public enginetest::UiTest {
 public:
  using UiTest::Box;
  // The Image made by Box gives the button a 200 by 100 area for a ray to hit. The result is the
  // GameObject, since Tappable and CenterOf take that and not the Button component.
  engine::GameObject& Button(const char* name, engine::Transform* parent = nullptr, engine::Vector2 at = {}) {
    engine::Image* image = Box(name, parent, at, {200, 100});
    image->gameObject().AddComponent<engine::Button>();
    return image->gameObject();
  }
};

// The arrange step runs after the target exists, so whatever it adds to the canvas is a later
// sibling and lies on top of the button.
struct Case {
  const char* name;
  std::function<void(MenuBotTap&, engine::GameObject&)> arrange;
  bool tappable;
};

TEST_F(MenuBotTap, OnlyAButtonAFingerWouldReachCounts) {
  const Case cases[] = {
      {"plain", [](MenuBotTap&, engine::GameObject&) {}, true},
      {"its own label on top",
       [](MenuBotTap& t, engine::GameObject& b) {
         // The label covers the button's centre, so a ray meets it first. Being a child of the
         // button, it must still count as a hit on the button.
         t.Box("Label", &b.transform(), {}, {180, 60});
       },
       true},
      {"covered by a later sibling",
       [](MenuBotTap& t, engine::GameObject&) {
         // At 400 by 300 around the same centre, the cover hides the whole 200 by 100 button, not
         // just its middle.
         t.Box("Cover", nullptr, {}, {400, 300});
       },
       false},
      {"under a cover that lets rays through",
       [](MenuBotTap& t, engine::GameObject&) {
         t.Box("Glass", nullptr, {}, {400, 300})->SetRaycastTarget(false);
       },
       true},
      {"disabled",
       [](MenuBotTap&, engine::GameObject& b) { b.GetComponent<engine::Button>()->SetInteractable(false); },
       false},
      {"inactive", [](MenuBotTap&, engine::GameObject& b) { b.SetActive(false); }, false},
      {"faded out",
       [](MenuBotTap&, engine::GameObject& b) { b.AddComponent<engine::CanvasGroup>()->SetAlpha(0); }, false},
      {"in a group that takes no input",
       [](MenuBotTap&, engine::GameObject& b) {
         b.AddComponent<engine::CanvasGroup>()->SetInteractable(false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one canvas, so the last case's objects must be gone at once or an old cover
    // would block the new target. Going from the last child down keeps the remaining indexes valid
    // as children vanish.
    for (int i = canvas->transform().ChildCount() - 1; i >= 0; --i)
      engine::DestroyImmediate(&canvas->transform().GetChild(i)->gameObject());
    engine::GameObject& button = Button("Target");
    c.arrange(*this, button);
    world.Frame();
    EXPECT_EQ(MenuBot::Tappable(button), c.tappable);
  }
}

TEST_F(MenuBotTap, AButtonScrolledOutOfItsMaskIsNotTappableUntilItIsBack) {
  engine::Image* viewport = Box("Viewport", nullptr, {}, {300, 200});
  viewport->gameObject().AddComponent<engine::RectMask2D>();
  // The viewport reaches 100 above and below its centre, while this button spans -450 to -350, so
  // the mask clips it entirely.
  engine::GameObject& button = Button("Node", &viewport->transform(), {0, -400});
  world.Frame();
  EXPECT_FALSE(MenuBot::Tappable(button));
  // Back at the viewport's middle, which is also the middle of the screen, the button's centre
  // must match Center() to within half a unit.
  button.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
  world.Frame();
  EXPECT_TRUE(MenuBot::Tappable(button));
  EXPECT_NEAR(MenuBot::CenterOf(button).x, Center().x, 0.5f);
  EXPECT_NEAR(MenuBot::CenterOf(button).y, Center().y, 0.5f);
}

}  // namespace
