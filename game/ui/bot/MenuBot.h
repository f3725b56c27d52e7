#pragma once
// The built-in player's way through the screens: from the splash and its ad to the home screen, the
// campaign map, the node of the first level not won yet, the loading screen, the level (played by
// the level bot), the end screen and back to the map, level after level. It reads the UI tree to
// find the button it wants and where it is on screen, but acts only by touches injected into the
// device input, so a tap takes the path a finger's does: a hidden, covered or disabled button does
// not answer the bot either.
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class GameManager;
class RegionData;

namespace Ferrox::Runtime {

class MenuBot {
 public:
  struct Settings {
    bool idle = false;         // taps through the menus but leaves the level's controls alone
    bool stopAtLoss = true;    // a lost level ends the run
    bool doubleReward = true;  // watches the end screen's video for the double reward where offered
    int holdFrames = 4;        // a finger rests this long on a button
    int settleFrames = 20;     // frames after a gesture before the next decision
    int stuckSeconds = 60;     // without a step (counted at 60 frames a second), the run gives up
  };

  // One thing the bot saw or did, for logs and tests.
  struct Step {
    std::string what;  // "home", "map", "tap Campaign", "level Harbor 1", "won Harbor 1", ...
    int frame = 0;
  };

  MenuBot(engine::World& world, Settings settings);
  ~MenuBot();
  MenuBot(const MenuBot&) = delete;
  MenuBot& operator=(const MenuBot&) = delete;

  // The run is over: a level was lost (with stopAtLoss), every level is won, or the bot is stuck.
  bool Finished() const { return finished; }
  // Why the run is over; empty while it goes on.
  const std::string& Reason() const { return reason; }
  // Over because nothing moved on for too long: the screens did not answer the bot's taps.
  bool Stuck() const { return stuck; }
  const std::vector<Step>& Journey() const { return journey; }
  bool Saw(std::string_view what) const;
  int LevelsWon() const { return won; }
  int LevelsLost() const { return lost; }

  // The first unlocked region, in the map's order, with a level not won yet (its current level).
  // Null when every level is won. `wonLast` lists regions whose last level the bot has won.
  static RegionData* NextRegion(const std::vector<RegionData*>& regions,
                                const std::vector<const RegionData*>& wonLast);

  // Centre of an object's rectangle on screen (origin bottom left), and whether a tap there would
  // reach it: active, not clipped away by a mask, the topmost raycast target under the point is it
  // or one of its children, and a button on it is interactable.
  static engine::Vector2 CenterOf(const engine::GameObject& object);
  static bool Tappable(const engine::GameObject& object);

 private:
  struct Pending {
    engine::InputEvent event;
    int wait = 0;  // frames before it is injected
  };

  void Frame();
  void Decide();
  bool Tap(engine::GameObject* object, std::string_view label);
  void Drag(const engine::Vector2& from, const engine::Vector2& to, std::string_view label);
  void Back(std::string_view label);
  void Note(std::string what);
  void Finish(std::string why);

  bool CloseAd();
  bool OnLevel(GameManager& level);
  bool OnLoading();
  bool OnMenus();
  bool OnMap();
  bool ClosePopupIn(engine::GameObject& root);
  bool SwipeToward(engine::GameObject& object, bool bothAxes, std::string_view label);

  engine::World& world;
  Settings settings;
  engine::Subscription frameHandler;
  std::deque<Pending> pending;
  int settle = 0;
  int frame = 0;
  int lastProgress = 0;
  std::string lastSeen;
  std::vector<Step> journey;
  std::vector<const RegionData*> wonLast;
  engine::Ref<GameManager> levelSeen;
  engine::Ref<GameManager> levelEnded;
  engine::Ref<GameManager> doubled;  // the level whose reward the bot asked to double
  int won = 0, lost = 0;
  bool finished = false;
  bool stuck = false;
  std::string reason;
};

}  // namespace Ferrox::Runtime
