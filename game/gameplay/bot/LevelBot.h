#pragma once
// A built-in player for unattended level runs. It reads the world to choose what to do but acts
// only through the virtual input names the controls write, with a limited turn rate and a small
// aim error, so it exercises the same paths a person does.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace SoldierAI {
class Combatant;
}

namespace Ferrox::Runtime {

class LevelBot : public engine::Behaviour {
 public:
  // Set by the executable; while on, every level gets one bot.
  static void SetEnabled(bool value);
  static bool Enabled();
  // An idle bot stands still and presses nothing: the level must beat a player who does not play.
  static void SetIdle(bool value);
  // Seeds the aim error and the bot's other draws of every later bot.
  static void SetSeed(std::uint32_t seed);
  // Adds the bot to the running level when enabled and it has none. Cheap; call every frame.
  static void EnsureInLevel();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("turnRate", turnRate);
    v("aimError", aimError);
  }

  // Wraps an angle to [-180, 180), degrees.
  static float WrapDegrees(float a);
  // The step toward `wanted` a turn rate allows in dt, degrees.
  static float TurnStep(float wanted, float ratePerSecond, float dt);

 private:
  void ReleaseAll();
  void Press(std::string_view button, bool down);
  bool Visible(const engine::Vector3& eye, SoldierAI::Combatant& target) const;
  void Look(float yawTo, float pitchTo, float dt);
  void Walk(const engine::Vector3& from, const engine::Vector3& goal, float dt);

  float turnRate = 270;   // degrees per second
  float aimError = 0.6f;  // degrees, re-rolled a few times a second

  std::mt19937 rng{1234};
  engine::Vector3 aimOffset;
  float aimTimer = 0;
  std::vector<engine::Vector3> path;
  size_t corner = 0;
  float pathTimer = 0;
  engine::Vector3 lastPosition;
  float stuckTimer = 0;
  float sidestepTimer = 0;
  float sidestepDir = 1;
  float strafeTimer = 0;
  float strafeDir = 1;
  int firePhase = 0;
  int reloadPhase = 0;
  float yawCmd = 0, pitchCmd = 0;
  float moveV = 0, moveH = 0;
  bool switched = false;
};

}  // namespace Ferrox::Runtime
