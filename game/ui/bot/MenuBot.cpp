/*
 * Plays the game through its interface by injecting touches and key presses, from the home screen
 * over the map into levels and back. Frame runs once per frame: it first plays out queued input,
 * then lets the interface settle, and only then calls Decide, which picks one action for whatever
 * is on screen. Tap, Drag and Back only queue events, so their effect shows some frames later.
 * Note records each step in the journey and restarts the stuck timer; when nothing is noted for
 * too long, the run finishes as stuck.
 */
#include "game/ui/bot/MenuBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/WindowAdPresenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/App.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/ProfileData.h"
#include "game/model/RegionData.h"
#include "game/model/RegionList.h"
#include "game/ui/level/UIEndScreen.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIHomeWindow.h"
#include "game/ui/menu/UIMapCells.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace Ferrox::Runtime {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using OVFramework::Framework::App;
using OVFramework::Framework::AppState;
using OVFramework::Framework::UI::UIControl;
using OVFramework::Framework::UI::UIPopupWindow;
using OVFramework::Framework::UI::UIScreenType;

namespace {

// A finger id no person's second finger is likely to share during a run.
constexpr int64_t kFinger = 7;

// Buttons that leave a dialog without buying, watching or going elsewhere, most wanted first.
constexpr std::array<std::string_view, 6> kDeclineButtons = {"Cancel", "Close",  "Stay",
                                                             "Ok",     "Resume", "Later"};

// Accepts a null parent and gives null for a missing path, so lookups can go straight into Tap,
// which refuses null.
GameObject* Child(GameObject* parent, std::string_view path) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

std::string LevelName(const GameManager& level) {
  return GameManager::RegionName(level.CurrentRegion()) + " " + std::to_string(level.CurrentLevel());
}

}  // namespace

MenuBot::MenuBot(engine::World& world, Settings settings) : world(world), settings(settings) {
  // An idle bot is still in the level, holding nothing, so both runs take the same path there.
  LevelBot::SetEnabled(true);
  LevelBot::SetIdle(settings.idle);
  frameHandler = world.AddPhaseHandler(engine::FramePhase::Input, [this] { Frame(); });
}

// The LevelBot switches are static and would outlast this object, so both are put back here.
MenuBot::~MenuBot() {
  LevelBot::SetEnabled(false);
  LevelBot::SetIdle(false);
}

// Matches the whole text of a step, so rewording a Note call changes what this finds.
bool MenuBot::Saw(std::string_view what) const {
  return std::any_of(journey.begin(), journey.end(), [&](const Step& s) { return s.what == what; });
}

// Takes the first playable region in list order, or null when none is left, which OnMap reads as
// the end of the run.
RegionData* MenuBot::NextRegion(const std::vector<RegionData*>& regions,
                                const std::vector<const RegionData*>& wonLast) {
  for (RegionData* r : regions) {
    if (!r || !r->Unlocked() || r->TotalLevel() <= 0) continue;
    // The current level stays on the last one once it is won; only the bot's own record tells.
    if (std::find(wonLast.begin(), wonLast.end(), r) != wonLast.end()) continue;
    return r;
  }
  return nullptr;
}

Vector2 MenuBot::CenterOf(const GameObject& object) {
  auto* rt = object.GetComponent<engine::RectTransform>();
  if (!rt) return {};
  auto c = rt->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so their average is the centre: (10, 20) and (30, 60)
  // give (20, 40).
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// Tells whether a touch at the centre would really reach the object: it must be visible, enabled,
// inside its mask and not covered.
bool MenuBot::Tappable(const GameObject& object) {
  if (!object.ActiveInHierarchy() || !object.GetComponent<engine::RectTransform>()) return false;
  // Half faded in is where a person would see it and reach for it.
  if (engine::CanvasGroup::EffectiveAlpha(object) < 0.5f) return false;
  if (auto* button = object.GetComponent<engine::Button>(); button && !button->IsInteractable()) return false;
  Vector2 at = CenterOf(object);
  engine::Rect clip;
  if (engine::UiSystem::ClipRect(object, clip) &&
      (at.x < clip.XMin() || at.x > clip.XMax() || at.y < clip.YMin() || at.y > clip.YMax()))
    return false;
  engine::EventSystem* events = engine::EventSystem::Current();
  GameObject* hit = events ? events->Raycast(at) : nullptr;
  // A hit on a child, such as a button's label, counts as well. Anything else in front, such as a
  // popup, makes the object untappable.
  return hit && hit->transform().IsChildOf(object.transform());
}

void MenuBot::Note(std::string what) {
  engine::Log::Info("Bot (frame {}): {}", engine::Time::FrameCount(), what);
  journey.push_back({std::move(what), static_cast<int>(engine::Time::FrameCount())});
  // Counts as progress, so callers that look at the same thing each frame must note it only when
  // it changes.
  lastProgress = frame;
}

void MenuBot::Finish(std::string why) {
  // The first reason stands; later calls change nothing.
  if (finished) return;
  finished = true;
  reason = std::move(why);
  Note("finished: " + reason);
}

// False means nothing was queued, so the caller can try another button or wait for a later frame.
bool MenuBot::Tap(GameObject* object, std::string_view label) {
  if (!object || !Tappable(*object)) return false;
  Vector2 at = CenterOf(*object);
  pending.push_back({InputEvent::Touch(InputEvent::Type::TouchBegan, kFinger, at), 0});
  // The wait is counted after the touch began: with holdFrames 3, three frames count down and the
  // fourth lifts the finger.
  pending.push_back({InputEvent::Touch(InputEvent::Type::TouchEnded, kFinger, at), settings.holdFrames});
  settle = settings.settleFrames;
  Note("tap " + std::string(label));
  return true;
}

// Moves in eight equal steps, so a drag of 80 units advances 10 at a time, with one idle frame
// before each step.
void MenuBot::Drag(const Vector2& from, const Vector2& to, std::string_view label) {
  constexpr int kSteps = 8;
  pending.push_back({InputEvent::Touch(InputEvent::Type::TouchBegan, kFinger, from), 0});
  for (int i = 1; i <= kSteps; ++i)
    pending.push_back({InputEvent::Touch(InputEvent::Type::TouchMoved, kFinger,
                                         from + (to - from) * (static_cast<float>(i) / kSteps)),
                       1});
  // Held still before lifting, so the strip does not fly on with the swipe's speed.
  pending.push_back({InputEvent::Touch(InputEvent::Type::TouchEnded, kFinger, to), settings.holdFrames});
  settle = settings.settleFrames;
  Note("drag " + std::string(label));
}

void MenuBot::Back(std::string_view label) {
  pending.push_back({InputEvent::Key(engine::KeyCode::Escape, true), 0});
  pending.push_back({InputEvent::Key(engine::KeyCode::Escape, false), settings.holdFrames});
  settle = settings.settleFrames;
  Note("back " + std::string(label));
}

void MenuBot::Frame() {
  ++frame;
  // At most one event goes out per frame, in queue order. This comes before the finished test, so
  // a touch already begun is still lifted after the run ends.
  if (!pending.empty()) {
    if (pending.front().wait > 0) {
      --pending.front().wait;
      return;
    }
    engine::Input::Inject(pending.front().event);
    pending.pop_front();
    return;
  }
  // Decisions wait until the interface has had time to react to the last input; otherwise the same
  // button could be tapped twice.
  if (settle > 0) {
    --settle;
    return;
  }
  if (finished) return;
  Decide();
  // Counts 60 frames as a second, so stuckSeconds 30 allows 1800 frames without progress. Slower
  // frames stretch the real time.
  if (!finished && frame - lastProgress > settings.stuckSeconds * 60) {
    stuck = true;
    Finish("stuck at " + (lastSeen.empty() ? std::string("the start") : lastSeen));
  }
}

// The order matters: an ad covers everything, a level comes before loading, and the menus are
// looked at last.
void MenuBot::Decide() {
  auto seen = [this](std::string what) {
    // Logs only a change. Without this, the same sight would restart the stuck timer on each
    // decision and the bot could never count as stuck.
    if (what == lastSeen) return;
    lastSeen = what;
    Note(std::move(what));
  };
  // An ad covers whatever is below it, in the menus and in a level alike.
  if (auto presenter = std::dynamic_pointer_cast<engine::WindowAdPresenter>(engine::Sdks::AdPresenter());
      presenter && presenter->IsPresenting()) {
    seen("ad");
    CloseAd();
    return;
  }
  if (GameManager* level = GameManager::Instance()) {
    if (OnLevel(*level)) return;
  }
  if (engine::FindObjectOfType<UILoading>()) {
    seen("loading");
    OnLoading();
    return;
  }
  if (!App::IsVaild() || App::State() == AppState::Splash) {
    seen("splash");
    lastProgress = frame;  // the splash waits for its services by itself
    return;
  }
  if (App::State() == AppState::Menus && UIControl::Instance()) OnMenus();
}

bool MenuBot::CloseAd() {
  auto presenter = std::dynamic_pointer_cast<engine::WindowAdPresenter>(engine::Sdks::AdPresenter());
  engine::AdPlaceholder* ad = presenter ? presenter->Current() : nullptr;
  if (!ad) return false;
  // Watched to its end, as the countdown on screen tells, so a rewarded video pays.
  lastProgress = frame;
  if (ad->SecondsLeft() > 0) return false;
  return Tap(Child(&ad->gameObject(), "Close"), "ad close");
}

bool MenuBot::ClosePopupIn(GameObject& root) {
  // Names form the outer loop, so preference beats position: with both Ok and Cancel on show,
  // Cancel is tapped. A name that cannot be tapped gives way to the next.
  for (std::string_view name : kDeclineButtons) {
    for (auto* button : root.GetComponentsInChildren<engine::Button>())
      if (button->gameObject().Name() == name &&
          Tap(&button->gameObject(), root.Name() + "/" + std::string(name)))
        return true;
  }
  return false;
}

bool MenuBot::OnLevel(GameManager& level) {
  // Named once it plays: the region and number are set while it starts.
  if (levelSeen.get() != &level && level.GetGameState() != GameState::INIT) {
    levelSeen.Reset(&level);
    // A new level has not ended yet; clearing this lets its result be counted.
    levelEnded.Reset(nullptr);
    Note("level " + LevelName(level));
  }
  // A popup over the level (an unlock notice, a gift, the pause) is answered first.
  for (auto* popup : engine::FindObjectsOfType<UIPopupWindow>())
    if (popup->Showing() && !popup->Dismissing()) {
      lastSeen = "popup " + popup->gameObject().Name();
      // With no known button to tap, the back key is the way out.
      if (!ClosePopupIn(popup->gameObject())) Back(popup->gameObject().Name());
      return true;
    }
  switch (level.GetGameState()) {
    case GameState::INIT:
      lastProgress = frame;
      return true;
    case GameState::PLAYING:
      LevelBot::EnsureInLevel();
      lastSeen = "playing " + LevelName(level);
      lastProgress = frame;  // the level's clock decides how long this lasts
      return true;
    case GameState::PAUSED:
      // The bot never pauses; a pause from elsewhere (focus lost) is resumed as a player would.
      if (auto* pause = engine::FindObjectOfType<UIPause>())
        Tap(Child(&pause->gameObject(), "Panel/Resume"), "Resume");
      // The progress mark is left alone here, so a pause whose Resume button cannot be tapped ends
      // the run as stuck.
      return true;
    case GameState::COMPLETED:
      break;
  }
  // The completed state lasts for many frames, so the level is remembered to count its result just
  // once.
  if (levelEnded.get() != &level) {
    levelEnded.Reset(&level);
    bool win = level.GetGameSubState() == GameSubState::GAMECOMPLETED;
    (win ? won : lost)++;
    Note(std::string(win ? "won " : "lost ") + LevelName(level));
    // Only a win on the last level closes a region: with TotalLevel 10, that is level 10.
    // NextRegion skips the regions kept here.
    if (win && level.CurrentRegion() && level.CurrentLevel() >= level.CurrentRegion()->TotalLevel())
      wonLast.push_back(level.CurrentRegion());
    if (!win && settings.stopAtLoss) {
      Finish("lost " + LevelName(level));
      return true;
    }
  }
  auto* end = engine::FindObjectOfType<UIEndScreen>();
  if (!end || end->ChainRunning()) return true;
  if (lastSeen != "end screen") {
    lastSeen = "end screen";
    Note("end screen");
  }
  // Once the screen is in: the reward doubled for a video where one is offered, then on to the map,
  // where the next level is chosen.
  GameObject* home = Child(&end->gameObject(), "Panel/Buttons/Home");
  // A tappable Home button is the sign that the screen has finished appearing.
  if (!home || !Tappable(*home)) return true;
  // The level is marked as doubled only after the tap was queued. Without a tappable Double button
  // the bot goes straight on to Home, and after the video the mark stops a second try.
  if (settings.doubleReward && doubled.get() != &level &&
      Tap(Child(&end->gameObject(), "Panel/Double"), "end screen Double")) {
    doubled.Reset(&level);
    return true;
  }
  Tap(home, "end screen Home");
  return true;
}

bool MenuBot::OnLoading() {
  auto* loading = engine::FindObjectOfType<UILoading>();
  // Once started, the progress mark is no longer renewed, so a load that never ends shows up as
  // stuck.
  if (!loading || loading->Started()) return false;
  lastProgress = frame;  // the bar fills by itself
  if (!loading->CanStart()) return false;
  return Tap(&loading->gameObject(), "loading screen");
}

bool MenuBot::OnMenus() {
  UIControl* control = UIControl::Instance();
  auto* windows = control->WindowManager();
  // Popups on their way in or out would make the list below change under the bot, so it waits.
  if (windows && (windows->PendingShows() > 0 || windows->PendingDismissals() > 0)) return false;
  if (windows) {
    auto popups = windows->ActivePopupWindows();
    if (!popups.empty()) {
      // The last entry is taken as the top popup, and only that one is answered.
      GameObject& top = popups.back()->gameObject();
      if (lastSeen != "popup " + top.Name()) {
        lastSeen = "popup " + top.Name();
        Note(lastSeen);
      }
      if (!ClosePopupIn(top)) Back(top.Name());
      return true;
    }
  }
  OVFramework::Framework::UI::UIScreen* screen = control->CurrentScreen();
  if (!screen) return false;
  std::string name(engine::EnumNames<UIScreenType>::names[static_cast<int>(screen->ScreenType())]);
  std::string label = name;
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lastSeen != label) {
    lastSeen = label;
    Note(label);
  }
  switch (screen->ScreenType()) {
    case UIScreenType::Home: {
      auto* home = engine::FindObjectOfType<UIHomeWindow>();
      return home && Tap(Child(&home->gameObject(), "Campaign"), "Campaign");
    }
    case UIScreenType::Map:
      return OnMap();
    default:
      // Any other screen is left the way a player leaves it: back.
      Back(label);
      return true;
  }
}

bool MenuBot::SwipeToward(GameObject& object, bool bothAxes, std::string_view label) {
  // Only an object scrolled out of its mask is swiped for; a covered one waits for what covers it.
  engine::Rect clip;
  if (!object.ActiveInHierarchy() || !engine::UiSystem::ClipRect(object, clip)) return false;
  Vector2 at = CenterOf(object);
  Vector2 mid{clip.x + clip.width * 0.5f, clip.y + clip.height * 0.5f};
  // The map strip passes false for bothAxes, so a card that is off only vertically is not swiped
  // for.
  bool outside =
      at.x < clip.XMin() || at.x > clip.XMax() || (bothAxes && (at.y < clip.YMin() || at.y > clip.YMax()));
  if (!outside) return false;
  // At most 40% of the mask per swipe keeps the finger inside it. In a mask from 0 to 1000, a
  // target at 1700 asks for -1200 and gets -400, a drag from 500 to 100; later decisions swipe
  // again.
  Vector2 by{std::clamp(mid.x - at.x, -clip.width * 0.4f, clip.width * 0.4f),
             bothAxes ? std::clamp(mid.y - at.y, -clip.height * 0.4f, clip.height * 0.4f) : 0.0f};
  Drag(mid, mid + by, label);
  return true;
}

bool MenuBot::OnMap() {
  auto* map = engine::FindObjectOfType<UIMapScrollView>();
  ProfileData* user = App::User();
  if (!map || !user || map->Scrolling()) return false;
  std::vector<RegionData*> regions(user->Regions().begin(), user->Regions().end());
  RegionData* target = NextRegion(regions, wonLast);
  if (!target) {
    Finish("every level is won");
    return true;
  }
  UIMapLevelList* list = map->_levelList.get();
  // The list must be open and show the target region before its cells are searched; otherwise the
  // region's card is tapped first.
  if (!list || !list->gameObject().ActiveInHierarchy() || list->Region() != target) {
    if (map->CurrentRegion() == target) return false;  // its list is opening
    UIMapCell* card = map->CellOf(target);
    if (!card) return false;
    if (Tap(&card->gameObject(), "region " + GameManager::RegionName(target))) return true;
    // Tried only after the tap failed, and it does nothing unless the card lies outside its mask.
    return SwipeToward(card->gameObject(), false, "map strip");
  }
  const int wanted = target->CurrentLevel();
  for (auto& ref : list->Cells()) {
    UIMapLevelCell* cell = ref.get();
    if (!cell || cell->Level().Level() != wanted) continue;
    // Adds one for the log, as the stored level counts from zero: wanted 4 reads as 5.
    std::string label = "level node " + GameManager::RegionName(target) + " " + std::to_string(wanted + 1);
    return Tap(&cell->gameObject(), label) || SwipeToward(cell->gameObject(), true, "level list");
  }
  // No cell for the wanted level yet; the next decision looks again, with the stuck timer still
  // running.
  return false;
}

}  // namespace Ferrox::Runtime
