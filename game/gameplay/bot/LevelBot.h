#pragma once
// A built-in player for unattended level runs. It reads the world to choose what to do but acts
// only through the virtual input names the controls write, with a limited turn rate and a small
// aim error, so it exercises the same paths a person does. It plays as a careful person would:
// it fights what it sees, backs out of sight to let its health come back, reloads where nobody
// sees it and walks over the ammunition and health boxes the soldiers leave.
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameManager;

namespace SoldierAI {
class Combatant;
}

namespace Ferrox::Runtime {

class WeaponID;
class WeaponReloadSystem;

class LevelBot : public engine::Behaviour {
 public:
  // Set by the executable; while on, every level gets one bot.
  static void SetEnabled(bool value);
  static bool Enabled();
  // An idle bot stands still and presses nothing: the level must beat a player who does not play.
  static void SetIdle(bool value);
  // Seeds the aim error and the bot's other draws of every later bot.
  static void SetSeed(std::uint32_t seed);
  // Prints the bot's state on stderr once a second, for tuning the levels against it.
  static void SetTrace(bool value);
  // Adds the bot to the running level when enabled and it has none. Cheap; call every frame.
  static void EnsureInLevel();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("turnRate", turnRate);
    v("aimError", aimError);
    v("retreatBelow", retreatBelow);
    v("resumeAt", resumeAt);
    v("headRange", headRange);
    v("holdSeconds", holdSeconds);
    v("medkitBelow", medkitBelow);
  }

  // Wraps an angle to [-180, 180), degrees.
  static float WrapDegrees(float a);
  // The step toward `wanted` a turn rate allows in dt, degrees.
  static float TurnStep(float wanted, float ratePerSecond, float dt);
  // The stick (horizontal, vertical) that walks toward world yaw `moveYaw` while facing `facingYaw`.
  static void StickFor(float moveYaw, float facingYaw, float& horizontal, float& vertical);

  enum class Mode { Hunt, Fight, Retreat, Recover, Collect };
  Mode CurrentMode() const { return mode; }

 private:
  struct Seen {
    SoldierAI::Combatant* who = nullptr;
    float distance = 0;
    bool visible = false;
  };

  void ReleaseAll();
  void Press(std::string_view button, bool down);
  bool Visible(const engine::Vector3& eye, SoldierAI::Combatant& target) const;
  // True when no live enemy within sight range could see a player standing at `feet`.
  bool Hidden(const engine::Vector3& feet, float eyeHeight) const;
  bool FindHideout(const engine::Vector3& feet, float eyeHeight);
  bool FindPickup(const engine::Vector3& feet, float health, bool wantAmmo, bool outOfAmmo);
  bool Better(WeaponID* weapon) const;
  float FacingYaw() const;
  void Look(float yawTo, float pitchTo, float dt);
  // Steps along a navmesh path to `goal`; returns the world yaw to walk at (NaN when there).
  float PathYaw(const engine::Vector3& from, const engine::Vector3& goal, float dt);
  void Aim(const engine::Vector3& eye, SoldierAI::Combatant& target, float distance, float dt, bool& fire);
  void CheckStuck(const engine::Vector3& feet, float dt);
  void Trace(::GameManager& gm, const engine::Vector3& feet, float health, WeaponReloadSystem* ammo,
             float dt);

  float turnRate = 270;       // degrees per second
  float aimError = 0.6f;      // degrees, re-rolled a few times a second
  float retreatBelow = 0.5f;  // of full health: back out of sight
  float resumeAt = 0.9f;      // of full health: back into the fight
  float headRange = 18;       // m: aims at heads nearer than this
  float holdSeconds = 10;     // s without an enemy in sight before going looking for one
  float medkitBelow = 0.35f;  // of full health, with an enemy in sight: use a medkit

  Mode mode = Mode::Hunt;
  Mode lastMode = Mode::Hunt;
  std::mt19937 rng{1234};
  std::vector<Seen> enemies;
  engine::Vector3 aimOffset;
  float aimTimer = 0;
  std::vector<engine::Vector3> path;
  engine::Vector3 pathGoal;
  size_t corner = 0;
  float pathTimer = 0;
  engine::Vector3 hideout;
  float hideoutTimer = 0;
  engine::Vector3 pickup;
  float pickupTimer = 0;
  engine::Vector3 pickupFloor;  // the floor under it, where the path leads
  bool hasPickup = false;
  float pickupBest = 1e9f;                   // m: the nearest the bot came to the wanted box
  float pickupStall = 0;                     // s without getting nearer to it
  std::vector<engine::Vector3> unreachable;  // boxes given up on for a while
  float unreachableTimer = 30;
  bool pathPartial = false;
  engine::Vector3 lastPosition;
  engine::Vector3 lastThreat;  // where the nearest enemy was last
  bool hasThreat = false;
  engine::Vector3 home;  // where to hold while no enemy shows
  bool hasHome = false;
  float quietTimer = 0;  // s since an enemy was last in sight
  float medkitTimer = 0;
  float stuckTimer = 0;
  float sidestepTimer = 0;
  float sidestepDir = 1;
  float strafeTimer = 0;
  float strafeDir = 1;
  int firePhase = 0;
  int reloadPhase = 0;
  int crouchPhase = 0;
  int jumpPhase = 0;
  float yawCmd = 0, pitchCmd = 0;
  float moveV = 0, moveH = 0;
  bool switched = false;
  float traceTimer = 0;
  int shotsFired = 0;
  int lastBullets = 0;
  float traceHealth = 1;
};

}  // namespace Ferrox::Runtime
