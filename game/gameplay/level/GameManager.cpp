/*
 * Runs one level from set-up to reward. StartLevel takes the region and level from the profile,
 * picks an enemy pack, derives the enemy count, time limit and health, places and arms the player,
 * then starts the routines that bring in the squad member and the enemies. Deaths come back
 * through subscriptions that keep the counters; Update compares these with the total and also
 * watches the player's health and the clock. Each ending goes through FinishLevel, which fixes the
 * outcome once, and EndSequence, which pays before it shows the end screen. Pausing sets the time
 * scale to 0, so the methods that leave the level set it back to 1.
 */
#include "game/gameplay/level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "game/core/App.h"
#include "game/core/LevelStartup.h"
#include "game/core/SoundManager.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/LevelGate.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/model/Inventory.h"
#include "game/model/RegionData.h"
#include "game/model/TalenetManager.h"
#include "game/model/WeaponData.h"
#include "game/services/Ads/Ads.h"

using OVFramework::Framework::App;
using OVFramework::Framework::Audio::SoundManager;
using OVFramework::Framework::UI::UIScreenType;

namespace {
engine::Ref<GameManager>& Registered() {
  static engine::Ref<GameManager> instance;
  return instance;
}
// Kept outside the object so it can be set before a level exists. Awake reads it, so a change does
// not touch a level that is already running.
std::optional<int> runSeed;
}  // namespace

std::string GameManager::RegionName(const RegionData* region) {
  return region ? std::filesystem::path(region->AssetPath()).filename().string() : std::string();
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::Instance() { return Registered().get(); }

void GameManager::SetRunSeed(std::optional<int> seed) { runSeed = seed; }

void GameManager::Awake() {
  Registered().Reset(this);
  if (runSeed) random.Reseed(*runSeed);
  // The player moves and looks only while the level plays.
  Ferrox::Runtime::LevelGate::SetStateSource([] {
    // Looked up on each call instead of capturing this, so the source follows whichever manager is
    // registered; with none, the player may move.
    GameManager* level = Instance();
    return level ? level->GetGameState() : GameState::PLAYING;
  });
}

void GameManager::OnDestroy() {
  // If another manager has registered since, its registration and state source must survive the
  // end of this one.
  if (Registered().get() != this) return;
  Registered().Reset();
  Ferrox::Runtime::LevelGate::SetStateSource({});
}

void GameManager::SetGameState(GameState value) {
  if (value == _gameState) return;
  _gameState = value;
  OnGameStateChanged(value);
}

void GameManager::Start() { StartLevel(); }

void GameManager::StartLevel() {
  // Written directly, so no change event goes out for INIT; the first one comes with PLAYING, when
  // the counts and the player are ready.
  _gameState = GameState::INIT;
  totalEnemiesCount = deathEnemiesCount = aliveEnemiesCount = headshotEnmiesCount = 0;
  _gameSubState = GameSubState::PLAYING;

  ProfileData* user = App::User();
  _currentRegion = user ? user->Regions().Selected() : nullptr;
  _currentLevel = _currentRegion ? _currentRegion->SelecetdLevel() + 1 : fallbackLevel;
  // A level asked for on the command line may lie beyond the profile's progress; one other than the
  // selected level is played as a trial, and winning it does not move the region's progress.
  outsideProgress = false;
  if (_currentRegion)
    if (auto asked = OVFramework::Framework::LevelStartup::Take(RegionName(_currentRegion))) {
      outsideProgress = *asked != _currentLevel;
      _currentLevel = *asked;
    }

  FindScreens();
  ResetPickedWeapons();
  // The scene's own rows go in front of the shared list, and since MatchingPack takes the first
  // match they win when both cover a level.
  packs = _enemySpawnPacks;
  if (_packList) packs.insert(packs.end(), _packList->Packs().begin(), _packList->Packs().end());
  if (packs.empty()) {
    engine::Log::Error("miss enemy packs!!!");
    AbortLevel("no enemy packs");
    return;
  }
  ChoosePack();

  // With a base of 10, level 1 has 10 enemies, level 2 has 10 + 3 = 13 and level 5 has 10 + 6 =
  // 16. The time limit below uses this total, so it must be set first.
  totalEnemiesCount = _baseEnmiesCount + (_currentLevel == 1 ? 0 : _currentLevel + 1);
  _timeLeft = _timeBase + _timePerEnemy * totalEnemiesCount;
  // Single-precision square root and sum, then an integer ceiling.
  float grow =
      std::sqrt(static_cast<float>(_currentLevel * _hpCoefficient)) + static_cast<float>(_currentLevel);
  // With a coefficient of 10 at level 3, the square root of 30 is about 5.48, plus 3 gives 8.48,
  // rounded up to 9; a base of 100 then makes 109.
  _enemyHealth = static_cast<float>(_hpBase + static_cast<int>(std::ceil(grow)));

  // Has to come before the weapon is handed out, because the inventory is reached through the
  // player found here.
  if (!PlacePlayer()) {
    AbortLevel("no player");
    return;
  }
  ActivateLevelWeapon();
  StartRoutine(SpawnTeam(1));
  StartRoutine(SpwanEnemies(2));

  playStartTime = engine::Time::GameTime();
  SetGameState(GameState::PLAYING);
  SoundManager::PlayClip(_startClip);
  // No one has died yet: raising the event with 0 gives its listeners the starting count and the
  // total.
  OnEnemyDie(0, totalEnemiesCount);
}

const EnemySpawnPack* GameManager::MatchingPack(const std::vector<EnemySpawnPack>& packs, int level) {
  for (const EnemySpawnPack& pack : packs)
    if (pack.Matches(level)) return &pack;
  return nullptr;
}

// Needs at least one row in packs, which StartLevel checks first. When no row fits the level, or
// the fitting one has no enemies, a row is drawn at random whatever its level range.
void GameManager::ChoosePack() {
  const EnemySpawnPack* chosen = MatchingPack(packs, _currentLevel);
  if (!chosen || chosen->_spawnPacks.empty())
    chosen = &packs[static_cast<size_t>(random.RangeInt(0, static_cast<int>(packs.size())))];
  _enemyPackToInstantiate.clear();
  for (const auto& enemy : chosen->_spawnPacks) {
    // A soldier without a health could never be counted as killed, and the level would wait for it.
    if (enemy && !enemy->GetComponent<SoldierAI::SoldierHealth>())
      engine::Log::Error("The enemy template '{}' has no SoldierHealth; it is left out", enemy->Name());
    else if (enemy)
      _enemyPackToInstantiate.push_back(enemy);
  }
  _teamPackToInstantiate = chosen->_teamSpawnPacks;
  if (chosen->_maxAliveEnemies > 0) _maxAliveEnmies = chosen->_maxAliveEnemies;
  if (chosen->_spawnInterval > 0) _spwanInterval = chosen->_spawnInterval;
}

bool GameManager::PlacePlayer() {
  // The spots' poses are kept for the squad member, whose spot object may be removed below.
  spotPoses.clear();
  // An empty spot still adds a pose, so the indices in spotPoses stay the same as in _playerSpots.
  for (auto& spot : _playerSpots)
    if (engine::Transform* t = spot.get())
      spotPoses.emplace_back(t->Position(), t->Rotation());
    else
      spotPoses.emplace_back(engine::Vector3{}, engine::Quaternion::identity);

  // A player already assigned in the scene stays where it stands; only one found by its tag is
  // moved to a spot.
  if (!_player) {
    engine::GameObject* found = engine::GameObject::FindWithTag("Player");
    if (!found) {
      engine::Log::Error("Miss player!");
      return false;
    }
    _player.Reset(found);
    if (!_playerSpots.empty()) {
      // The spots take turns by level: with 3 spots, level 4 uses index 1 and level 5 index 2.
      size_t index = static_cast<size_t>(_currentLevel) % _playerSpots.size();
      if (engine::Transform* spot = _playerSpots[index].get())
        found->transform().SetPositionAndRotation(spot->Position(), spot->Rotation());
    }
  }
  if (Ferrox::Runtime::FPController* controller = PlayerController()) controller->Initialize();
  // Only after the poses have been copied and the player placed, since both read the spot objects.
  if (_deleteSpotsAfterPlace)
    for (auto& spot : _playerSpots)
      if (engine::Transform* t = spot.get()) engine::Destroy(&t->gameObject());
  return true;
}

Ferrox::Runtime::FPController* GameManager::PlayerController() const {
  engine::GameObject* player = _player.get();
  return player ? player->GetComponent<Ferrox::Runtime::FPController>() : nullptr;
}

Ferrox::Runtime::IInventory* GameManager::PlayerInventory() const {
  Ferrox::Runtime::FPController* controller = PlayerController();
  return controller ? controller->Invertory() : nullptr;
}

// A missing weapon or holder is logged but does not stop the level, unlike a missing player.
void GameManager::ActivateLevelWeapon() {
  WeaponData* weapon = SelectedWeapon();
  Ferrox::Runtime::IInventory* inventory = PlayerInventory();
  if (!weapon || !weapon->Weapon()) {
    engine::Log::Warning("The level has no weapon to hand the player");
    return;
  }
  if (!inventory) {
    engine::Log::Warning("The player has no weapon holder");
    return;
  }
  if (!inventory->ActivateWeapon(weapon->Weapon()))
    engine::Log::Warning("The player's holder has no '{}'", weapon->Weapon()->GetID());
}

// A weapon picked up in an earlier level must not count as picked in this one.
void GameManager::ResetPickedWeapons() {
  // Reset by itself because the override comes from the scene's manager and need not be among the
  // inventory's weapons.
  if (_overrideWeapon && _overrideWeapon->Weapon()) _overrideWeapon->Weapon()->SetIsPicked(false);
  if (auto* inventory = App::IsVaild() ? App::Inventory() : nullptr)
    for (WeaponData* weapon : inventory->AllWeapons())
      if (weapon && weapon->Weapon()) weapon->Weapon()->SetIsPicked(false);
}

// Screens that are already assigned are kept, and only the empty references are searched for. One
// that is not found stays null, so each use checks for it.
void GameManager::FindScreens() {
  if (!_endScreen) _endScreen.Reset(engine::FindObjectOfType<ILevelEndScreen>(true));
  if (!_pauseUI) _pauseUI.Reset(engine::FindObjectOfType<ILevelPauseScreen>(true));
  if (!_selectWeaponPopup) _selectWeaponPopup.Reset(engine::FindObjectOfType<IWeaponSwitchPopup>(true));
  if (!_hud) _hud.Reset(engine::FindObjectOfType<ILevelHud>(true));
}

// Ends the level through the same path as a defeat. Setting the start time here makes
// PlayedSeconds begin at this moment rather than at an earlier value. StartLevel must return after
// the call, or it would go on and set PLAYING again.
void GameManager::AbortLevel(const char* reason) {
  engine::Log::Error("The level cannot be played ({}); it ends as lost", reason);
  playStartTime = engine::Time::GameTime();
  FinishLevel(GameSubState::GAMEOVER);
}

// The controller's own health comes first, then one on the player object, then one on its
// children.
Ferrox::Runtime::IHealth* GameManager::PlayerHealth() const {
  engine::GameObject* player = _player.get();
  if (!player) return nullptr;
  if (Ferrox::Runtime::FPController* controller = PlayerController())
    if (auto* health = controller->Health()) return health;
  if (auto* health = player->GetComponent<Ferrox::Runtime::IHealth>()) return health;
  return player->GetComponentInChildren<Ferrox::Runtime::IHealth>(true);
}

void GameManager::Update() {
  if (_gameState != GameState::PLAYING) return;

  // Checked before the player's health, so when the last enemy and the player die in the same
  // frame the level counts as won.
  if (deathEnemiesCount >= totalEnemiesCount) {
    WinGame();
    return;
  }
  Ferrox::Runtime::IHealth* health = PlayerHealth();
  // A player object that is gone ends the level, but a player that merely has no health component
  // does not.
  if (!_player || (health && !health->IsAlive())) {
    GameOver();
    return;
  }

  if (_timeLeft <= 0) {
    engine::Log::Info("Time Out");
    TimeOver();
    return;
  }
  // At most one second per frame; the rest waits in the accumulator.
  gameTimeTicket += engine::Time::DeltaTime();
  // From an empty accumulator, a frame of 2.5 s takes one second off and leaves 1.5; the next
  // frame takes off another. Time running out is acted on in the following frame, so listeners
  // still hear the final value.
  if (gameTimeTicket >= 1) {
    gameTimeTicket -= 1;
    --_timeLeft;
    OnTimeCounterDown(_timeLeft);
  }

  HandleInput();
}

void GameManager::HandleInput() {
  using engine::CrossPlatformInputManager;
  if (CrossPlatformInputManager::GetButtonUp("Switch Weapon")) {
    // A weapon picked up in the level goes back to the one held before; otherwise the popup opens.
    Ferrox::Runtime::IInventory* inventory = PlayerInventory();
    Ferrox::Runtime::WeaponID* active = inventory ? inventory->GetActiveWeaponID() : nullptr;
    if (active && active->IsPicked())
      inventory->ActivateWeapon(inventory->GetLastWeaponID());
    else if (_selectWeaponPopup)
      _selectWeaponPopup->Show();
  }
  // Tested again because switching the weapon or opening the popup runs other code, which may have
  // changed the state.
  if (_gameState != GameState::PLAYING) return;
  if (CrossPlatformInputManager::GetButtonDown("Pause") ||
      engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
      engine::Input::GetKeyDown(engine::KeyCode::Backspace))
    Pause();
}

// Only the way into the background is handled: coming back leaves the level paused until the
// player resumes it.
void GameManager::OnApplicationPause(bool paused) {
  if (paused && _gameState == GameState::PLAYING) Pause();
}

bool GameManager::CanShowCrosshair() const {
  if (_gameState != GameState::PLAYING) return false;
  IWeaponSwitchPopup* popup = _selectWeaponPopup.get();
  return !popup || !popup->IsShown();
}

// The scene's override wins over the weapon being tried out, and that one over the profile's
// selected weapon.
WeaponData* GameManager::SelectedWeapon() const {
  if (_overrideWeapon) return _overrideWeapon;
  ProfileData* user = App::User();
  if (!user) return nullptr;
  if (user->TryingWeapon()) return user->TryingWeapon();
  return user->SelectedWeapon();
}

// endTime is negative until the level ends; from then on the result stands still, however long the
// end screen stays open.
float GameManager::PlayedSeconds() const {
  float end = endTime >= 0 ? endTime : engine::Time::GameTime();
  return std::max(0.0f, end - playStartTime);
}

bool GameManager::AddPickedCoin(int value) {
  if (_gameSubState != GameSubState::PLAYING) return false;  // the reward is already paid
  pickedCoinCount += value;
  return true;
}

void GameManager::Pause() {
  if (_gameState != GameState::PLAYING) return;
  if (_pauseUI) _pauseUI->Show([this] { ResumeGame(); }, [this] { OnPauseHome(); });
  engine::Time::SetTimeScale(0);
  SetGameState(GameState::PAUSED);
}

void GameManager::ResumeGame() {
  if (_gameState != GameState::PAUSED) return;
  engine::Time::SetTimeScale(1);
  SetGameState(GameState::PLAYING);
}

// For callers other than the pause screen: ResumeGame is that screen's own callback, while this
// one also closes the screen if it is showing.
void GameManager::Resume() {
  if (_gameState != GameState::PAUSED) return;
  if (_pauseUI && _pauseUI->IsShown()) _pauseUI->Hide();
  engine::Time::SetTimeScale(1);
  SetGameState(GameState::PLAYING);
}

void GameManager::Replay() {
  // The level may be left while paused, and without this the next one would start with time
  // standing still.
  engine::Time::SetTimeScale(1);
  App::LoadingLevel();
}

// Loads just as Replay does; which level comes up is decided in StartLevel from the profile's
// selected region.
void GameManager::OnNext() {
  engine::Time::SetTimeScale(1);
  App::LoadingLevel();
}

void GameManager::LoadHomeScreen() {
  engine::Time::SetTimeScale(1);
  App::GoToMenu(UIScreenType::Map);
}

void GameManager::LoadShopScreen() {
  engine::Time::SetTimeScale(1);
  App::GoToMenu(UIScreenType::Shop);
}

void GameManager::OnPauseHome() {
  // The interstitial never holds the way out: the menu loads at once.
  if (App::IsVaild())
    if (auto* ads = App::Ads())
      ads->TryShowInterstitial(OVFramework::Services::Ads::IntersitialLocation::GamePause);
  LoadHomeScreen();
}

void GameManager::WinGame() {
  // The first outcome stands. A second ending would pay the reward again and start another end
  // sequence.
  if (ended) return;
  FinishLevel(GameSubState::GAMECOMPLETED);
}

void GameManager::GameOver() {
  if (ended) return;
  FinishLevel(GameSubState::GAMEOVER);
}

void GameManager::TimeOver() {
  if (ended) return;
  FinishLevel(GameSubState::TIMEOUT);
}

void GameManager::FinishLevel(GameSubState outcome) {
  ended = true;
  endTime = engine::Time::GameTime();
  SetGameState(GameState::COMPLETED);
  _gameSubState = outcome;
  // The region's progress moves only for a win on the level the profile had selected, not for a
  // trial level.
  if (outcome == GameSubState::GAMECOMPLETED && _currentRegion && !outsideProgress) _currentRegion->Win();
  StartRoutine(EndSequence());
  SoundManager::PlayClip(outcome == GameSubState::GAMECOMPLETED ? _successClip : _failedClip);
}

void GameManager::PayReward() {
  LevelTopBar::SetLocked(true);
  int total = Reward();
  if (TalenetManager* talents = App::Talents())
    for (TalentData* talent : talents->AllTalents())
      if (talent && talent->GetTalentType() == TalentType::MoreCoin && talent->Owned()) {
        // Only the first owned talent of this type counts, and the cast drops fractions: if it
        // turns 105 into 115.5, the total is 115 and the talent's share, kept for display apart
        // from the base, is 10.
        total = static_cast<int>(talent->Apply(TalentType::MoreCoin, static_cast<float>(total)));
        break;
      }
  _talentReward = total - Reward();
  if (ProfileData* user = App::User()) {
    user->ApplyReward(total);
    user->SetHeadshotCount(user->HeadshotCount() + headshotEnmiesCount);
    user->SetEnemyKilled(user->EnemyKilled() + deathEnemiesCount);
    // A weapon on trial lasts for one level, won or lost; after this SelectedWeapon falls back to
    // the profile's choice.
    user->SetTryingWeapon(nullptr);
  }
}

engine::Routine GameManager::EndSequence() {
  // Paid before the wait, so leaving the level during the delay cannot lose the reward. The delay
  // is never under 2 s: 0.5 becomes 2, while 3.5 stays.
  PayReward();
  co_await engine::Wait::Seconds(std::max(_endgameDelay, 2.0f));
  if (_endScreen) _endScreen->Show([this] { OnNext(); }, [this] { Replay(); }, [this] { LoadShopScreen(); });
}

engine::Routine GameManager::SpwanEnemies(float delay) {
  co_await engine::Wait::Seconds(delay);
  // On the game clock since start-up, so the first enemy is due at once.
  float lastSpawn = 0;
  while (true) {
    // While the level plays, a death moves a soldier from alive to dead, so the sum is the number
    // created so far. With a total of 13, 9 dead and 4 alive means no more are due.
    if (deathEnemiesCount + aliveEnemiesCount >= totalEnemiesCount) co_return;
    if (engine::Time::GameTime() > lastSpawn + _spwanInterval && aliveEnemiesCount < _maxAliveEnmies) {
      engine::GameObject* enemy = nullptr;
      if (!_enemyPackToInstantiate.empty())
        enemy = _enemyPackToInstantiate[static_cast<size_t>(random.RangeInt(
                                            0, static_cast<int>(_enemyPackToInstantiate.size())))]
                    .get();
      engine::Transform* point = GetSpwanPoint();
      // When each point is occupied nothing is counted and lastSpawn stays as it was, so the next
      // try comes 0.2 s later instead of a whole interval.
      if (enemy && point) {
        engine::GameObject* soldier = engine::Instantiate(*enemy, point->Position(), point->Rotation());
        // Used without a null check because ChoosePack has left out templates that have no
        // SoldierHealth.
        auto* health = soldier->GetComponent<SoldierAI::SoldierHealth>();
        health->SetHealth(static_cast<int>(_enemyHealth));
        soldierDeaths += health->OnDeath().Subscribe(
            [this](engine::GameObject* dead, bool headshot) { OnEnemyDeath(dead, headshot); });
        if (SoldierAI::SoldierAgent* agent = health->GetAgent()) {
          // Custom means the template keeps its own behaviour; another value overrides it for the
          // whole level.
          if (_idleType != SoldierAI::IdleBehaviour::Custom) agent->SetIdleBehaviour(_idleType);
          if (_combatType != SoldierAI::AIType::Custom) agent->SetAIType(_combatType);
        }
        ++aliveEnemiesCount;
        lastSpawn = engine::Time::GameTime();
      }
    }
    co_await engine::Wait::Seconds(0.2f);
  }
}

// Starts at a random point and goes round once, so a free one is found if there is any: with 4
// points and a start of 3 the order is 3, 0, 1, 2. Null when there are no points or all are
// blocked.
engine::Transform* GameManager::GetSpwanPoint() {
  if (_enemiesSpwanPosition.empty()) return nullptr;
  int count = static_cast<int>(_enemiesSpwanPosition.size());
  int start = random.RangeInt(0, count);
  for (int i = 0; i < count; ++i) {
    engine::Transform* point = _enemiesSpwanPosition[static_cast<size_t>((start + i) % count)].get();
    if (!point) continue;
    if (!engine::Physics::CheckSphere(point->Position(), _checkRadiu, _checkLayerMask)) return point;
  }
  return nullptr;
}

engine::Routine GameManager::SpawnTeam(float delay) {
  if (delay > 0) co_await engine::Wait::Seconds(delay);
  // Keeps the squad at one member, whether the call comes from the level's start or after a death.
  if (_currentTeamMateAlive > 0) co_return;
  engine::GameObject* squadTemplate = fallbackSquad.get();
  if (ProfileData* user = App::User()) {
    TeamData* team = user->SelectedTeam();
    // With a profile, no selected team means no squad member; the fallback serves only when there
    // is no profile.
    squadTemplate = team ? team->Template() : nullptr;
  }
  if (!squadTemplate || spotPoses.empty()) co_return;
  // One index further than the player's spot: with 3 spots at level 4 the player has index 1 and
  // the member index 2.
  const auto& pose = spotPoses[static_cast<size_t>(_currentLevel + 1) % spotPoses.size()];
  engine::GameObject* member = engine::Instantiate(*squadTemplate, pose.first, pose.second);
  if (!member) co_return;
  if (auto* health = member->GetComponent<SoldierAI::SoldierHealth>()) {
    if (_hud) _hud->SetMercenaryHealth(health);
    soldierDeaths += health->OnDeath().Subscribe(
        [this](engine::GameObject* dead, bool headshot) { OnTeamDealth(dead, headshot); });
  }
  ++_currentTeamMateAlive;
}

void GameManager::OnTeamDealth(engine::GameObject* /*member*/, bool /*headshot*/) {
  // Must come before the new SpawnTeam, which gives up while a member still counts as alive.
  --_currentTeamMateAlive;
  StartRoutine(SpawnTeam(3));
}

void GameManager::OnEnemyDeath(engine::GameObject* /*enemy*/, bool headshot) {
  // Lowered even after the level has ended, because it tracks the soldiers standing and not the
  // score.
  --aliveEnemiesCount;
  // Once the level has ended its reward is paid and shown: a kill by the squad or a late bullet no
  // longer counts (the double reward would pay it without it ever being paid once).
  if (_gameSubState != GameSubState::PLAYING) return;
  // Reaching the total does not end the level here; Update sees it and calls WinGame, so this
  // kill's events and headshot are counted before the reward is paid.
  ++deathEnemiesCount;
  OnEnemyDie(deathEnemiesCount, totalEnemiesCount);
  if (headshot) OnEnemyHeadshot();
}

void GameManager::OnEnemyHeadshot() {
  ++headshotEnmiesCount;
  OnHeadshot();
  SoundManager::PlayClip(_headshotClip);
}
