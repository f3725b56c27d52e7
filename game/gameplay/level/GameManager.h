#pragma once
// The life of one level: its size from the level number, the player's start, the enemy waves and the
// squad member, the countdown, the three endings with the reward, pausing and the ways out. One per
// level scene, reached through Instance(), which is null outside a level (other areas treat that as
// "playing").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Event.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioClipInfo.h"
#include "game/gameplay/ai/SoldierTypes.h"
#include "game/gameplay/level/EnemySpawnPack.h"
#include "game/gameplay/level/EnemySpawnPackList.h"
#include "game/gameplay/level/GameState.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/model/WeaponData.h"

class RegionData;

namespace Ferrox::Runtime {
class FPController;
class IHealth;
class IInventory;
}  // namespace Ferrox::Runtime

class GameManager : public engine::Behaviour {
 public:
  GameManager();
  ~GameManager() override;

  static GameManager* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  GameState GetGameState() const { return _gameState; }
  // Raises OnGameStateChanged only on a real change.
  void SetGameState(GameState value);
  GameSubState GetGameSubState() const { return _gameSubState; }
  void SetGameSubState(GameSubState value) { _gameSubState = value; }

  bool Playing() const { return _gameState == GameState::PLAYING; }
  int SpwanedEnemiesCount() const { return deathEnemiesCount + aliveEnemiesCount; }
  int TotalEnemiesCount() const { return totalEnemiesCount; }
  int AliveEnemiesCount() const { return aliveEnemiesCount; }
  int MaxAliveEnemies() const { return _maxAliveEnmies; }
  float SpawnInterval() const { return _spwanInterval; }
  int Killed() const { return deathEnemiesCount; }
  int Headshot() const { return headshotEnmiesCount; }
  int TimeLeft() const { return _timeLeft; }
  int PickedCoinCount() const { return pickedCoinCount; }
  int TalentReward() const { return _talentReward; }
  int KillReward() const { return deathEnemiesCount * _rewardPerEnemy; }
  int HeadshotReward() const { return headshotEnmiesCount * _rewardPerHeadshot; }
  int TimeLeftReward() const {
    return _gameSubState == GameSubState::GAMECOMPLETED ? _timeLeft * _rewardPerSeconds : 0;
  }
  int PickedCoinReward() const { return pickedCoinCount * _rewardPerPickedCoin; }
  // The base reward, before the talent.
  int Reward() const { return KillReward() + HeadshotReward() + TimeLeftReward() + PickedCoinReward(); }
  bool CanShowCrosshair() const;
  // The override weapon, else the profile's trial weapon, else its selected weapon; null without any.
  WeaponData* SelectedWeapon() const;
  int CurrentLevel() const { return _currentLevel; }
  RegionData* CurrentRegion() const { return _currentRegion; }
  float EnemyHealth() const { return _enemyHealth; }
  int CurrentTeamMateAlive() const { return _currentTeamMateAlive; }
  // Game seconds from the start of play to the ending (or to now while playing).
  float PlayedSeconds() const;
  // The player's object (tagged "Player"), once placed.
  engine::GameObject* Player() const { return _player.get(); }
  Ferrox::Runtime::IHealth* PlayerHealth() const;
  Ferrox::Runtime::FPController* PlayerController() const;
  Ferrox::Runtime::IInventory* PlayerInventory() const;

  // Scene data, as the level designer set it.
  const std::vector<EnemySpawnPack>& EnemySpawnPacks() const { return _enemySpawnPacks; }
  const EnemySpawnPackList* PackList() const { return _packList; }
  const std::vector<engine::Ref<engine::Transform>>& PlayerSpotsList() const { return _playerSpots; }
  const std::vector<engine::Ref<engine::Transform>>& SpawnPoints() const { return _enemiesSpwanPosition; }
  engine::LayerMask CheckLayerMask() const { return _checkLayerMask; }
  float CheckRadius() const { return _checkRadiu; }
  // The first pack, in list order, whose range holds `level`; null when none does.
  static const EnemySpawnPack* MatchingPack(const std::vector<EnemySpawnPack>& packs, int level);

  // The region's asset name ("Harbor"); empty for none.
  static std::string RegionName(const RegionData* region);

  bool AddPickedCoin(int value);

  // Pausing only from PLAYING and resuming only from PAUSED: a pause during the end delay would
  // otherwise resume into PLAYING and end the level a second time.
  void Pause();
  void PauseGame() { Pause(); }
  void ResumeGame();
  void Resume();

  void Replay();
  void OnNext();
  void LoadHomeScreen();
  void LoadShopScreen();
  void OnPauseHome();

  // The endings; each runs at most once per level.
  void WinGame();
  void GameOver();
  void TimeOver();

  // The enemy waves and the squad member; game-time routines on this component.
  engine::Routine SpwanEnemies(float delay);
  engine::Routine SpawnTeam(float delay);
  // A spawn point with no player or live soldier within the check radius, from a random start.
  engine::Transform* GetSpwanPoint();
  void OnEnemyDeath(engine::GameObject* enemy, bool headshot);
  void OnEnemyHeadshot();
  void OnTeamDealth(engine::GameObject* member, bool headshot);

  // Screens; found in the scene at start when not set.
  void SetEndScreen(ILevelEndScreen* screen) { _endScreen.Reset(screen); }
  void SetPauseScreen(ILevelPauseScreen* screen) { _pauseUI.Reset(screen); }
  void SetWeaponSwitchPopup(IWeaponSwitchPopup* popup) { _selectWeaponPopup.Reset(popup); }
  void SetHud(ILevelHud* hud) { _hud.Reset(hud); }

  // The level played when the application has no profile (tests, tools); 1 by default.
  void SetFallbackLevel(int level) { fallbackLevel = level; }
  // The squad member spawned when the application has no profile (tests, tools); none by default.
  void SetFallbackSquad(engine::GameObject* squadTemplate) { fallbackSquad.Reset(squadTemplate); }
  // Seeds the draws of packs and spawn points (tests).
  void SetRandomSeed(int seed) { random.Reseed(seed); }
  // A seed every level of this run starts from (the command line's); none keeps the fixed one.
  static void SetRunSeed(std::optional<int> seed);

  engine::Event<GameState> OnGameStateChanged;
  engine::Event<int, int> OnEnemyDie;  // (killed, total)
  engine::Event<> OnHeadshot;
  engine::Event<int> OnTimeCounterDown;  // seconds left

  template <class V>
  void Fields(V& v) {
    v("_playerSpots", _playerSpots);
    v("_deleteSpotsAfterPlace", _deleteSpotsAfterPlace);
    v("_enemySpawnPacks", _enemySpawnPacks);
    v("_packList", _packList);
    v("_idleType", _idleType);
    v("_combatType", _combatType);
    v("_enemiesSpwanPosition", _enemiesSpwanPosition);
    v("_maxAliveEnmies", _maxAliveEnmies);
    v("_spwanInterval", _spwanInterval);
    v("_checkRadiu", _checkRadiu);
    v("_checkLayerMask", _checkLayerMask);
    v("_timeBase", _timeBase);
    v("_timePerEnemy", _timePerEnemy);
    v("_rewardPerSeconds", _rewardPerSeconds);
    v("_rewardPerEnemy", _rewardPerEnemy);
    v("_rewardPerHeadshot", _rewardPerHeadshot);
    v("_rewardPerPickedCoin", _rewardPerPickedCoin);
    v("_hpBase", _hpBase);
    v("_hpCoefficient", _hpCoefficient);
    v("_baseEnmiesCount", _baseEnmiesCount);
    v("_overrideWeapon", _overrideWeapon);
    v("_startClip", _startClip);
    v("_failedClip", _failedClip);
    v("_successClip", _successClip);
    v("_headshotClip", _headshotClip);
    v("_endgameDelay", _endgameDelay);
    v("_selectWeaponPopup", _selectWeaponPopup);
    v("_endScreen", _endScreen);
    v("_pauseUI", _pauseUI);
    v("_hud", _hud);
    v("_player", _player);
  }

 private:
  void StartLevel();
  void ChoosePack();
  bool PlacePlayer();
  void ActivateLevelWeapon();
  void ResetPickedWeapons();
  void FindScreens();
  // A level that cannot be played (no packs, no player) ends at once as a loss, so it never hangs.
  void AbortLevel(const char* reason);
  void HandleInput();
  void FinishLevel(GameSubState outcome);
  engine::Routine EndSequence();
  void PayReward();

  int totalEnemiesCount = 0;
  int deathEnemiesCount = 0;
  int aliveEnemiesCount = 0;
  int headshotEnmiesCount = 0;
  int pickedCoinCount = 0;

  std::vector<engine::Ref<engine::Transform>> _playerSpots;
  bool _deleteSpotsAfterPlace = true;
  std::vector<EnemySpawnPack> _enemySpawnPacks;
  EnemySpawnPackList* _packList = nullptr;  // rows after the scene's own
  SoldierAI::IdleBehaviour _idleType = SoldierAI::IdleBehaviour::Custom;
  SoldierAI::AIType _combatType = SoldierAI::AIType::Custom;
  std::vector<engine::Ref<engine::Transform>> _enemiesSpwanPosition;
  int _maxAliveEnmies = 3;
  float _spwanInterval = 3;  // seconds
  float _checkRadiu = 25;    // metres
  engine::LayerMask _checkLayerMask;
  int _timeBase = 300;     // seconds
  int _timePerEnemy = 30;  // seconds
  int _rewardPerSeconds = 2;
  int _rewardPerEnemy = 200;
  int _rewardPerHeadshot = 50;
  int _rewardPerPickedCoin = 100;
  int _hpBase = 100;
  int _hpCoefficient = 10;
  int _baseEnmiesCount = 5;
  WeaponData* _overrideWeapon = nullptr;
  OVFramework::Utilities::AudioClipInfo _startClip;
  OVFramework::Utilities::AudioClipInfo _failedClip;
  OVFramework::Utilities::AudioClipInfo _successClip;
  OVFramework::Utilities::AudioClipInfo _headshotClip;
  float _endgameDelay = 1;  // seconds; at least 2 are waited
  engine::Ref<IWeaponSwitchPopup> _selectWeaponPopup;
  engine::Ref<ILevelEndScreen> _endScreen;
  engine::Ref<ILevelPauseScreen> _pauseUI;
  engine::Ref<ILevelHud> _hud;
  engine::Ref<engine::GameObject> _player;

  std::vector<engine::Ref<engine::GameObject>> _enemyPackToInstantiate;
  std::vector<engine::Ref<engine::GameObject>> _teamPackToInstantiate;
  int _currentTeamMateAlive = 0;
  GameState _gameState = GameState::INIT;
  GameSubState _gameSubState = GameSubState::PLAYING;
  int _currentLevel = 0;  // counted from 1
  RegionData* _currentRegion = nullptr;
  float _enemyHealth = 10;
  std::vector<EnemySpawnPack> packs;  // the scene's rows, then the pack list's
  int _timeLeft = 0;                  // seconds
  int _talentReward = 0;
  float gameTimeTicket = 0;  // game seconds towards the next counted second

  // Poses of the player spots taken before the spot objects are removed.
  std::vector<std::pair<engine::Vector3, engine::Quaternion>> spotPoses;
  int fallbackLevel = 1;
  engine::Ref<engine::GameObject> fallbackSquad;
  engine::SubscriptionSet soldierDeaths;
  bool ended = false;
  bool outsideProgress = false;  // a level asked for on the command line, not the region's selected one
  float playStartTime = 0;
  float endTime = -1;
  engine::Random random{20260101};
};
