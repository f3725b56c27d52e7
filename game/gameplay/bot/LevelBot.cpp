#include "game/gameplay/bot/LevelBot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/WeaponReloadSystem.h"

namespace Ferrox::Runtime {

using engine::CrossPlatformInputManager;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.2957795f;
bool botOn = false;
bool botIdle = false;
std::uint32_t botSeed = 1234;
engine::Ref<LevelBot> current;

float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * kRadToDeg; }
float PitchOf(const Vector3& d) {
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return std::atan2(d.y, flat) * kRadToDeg;
}
Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

}  // namespace

void LevelBot::SetEnabled(bool value) { botOn = value; }
bool LevelBot::Enabled() { return botOn; }
void LevelBot::SetIdle(bool value) { botIdle = value; }
void LevelBot::SetSeed(std::uint32_t seed) { botSeed = seed; }

void LevelBot::EnsureInLevel() {
  if (!botOn || current.get() || !GameManager::Instance()) return;
  auto* go = engine::GameObject::Create("LevelBot");
  current.Reset(go->AddComponent<LevelBot>());
}

float LevelBot::WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

float LevelBot::TurnStep(float wanted, float ratePerSecond, float dt) {
  float most = std::max(0.0f, ratePerSecond * dt);
  return std::clamp(wanted, -most, most);
}

void LevelBot::OnEnable() {
  rng.seed(botSeed);
  // Hardware mode reads only the devices; combined mode lets the written names through while a
  // keyboard still works.
  if (CrossPlatformInputManager::ActiveMethod() == engine::ActiveInputMethod::Hardware) {
    CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Combined);
    switched = true;
  }
}

void LevelBot::OnDisable() {
  ReleaseAll();
  if (switched) CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
  switched = false;
}

void LevelBot::Press(std::string_view button, bool down) {
  bool held = CrossPlatformInputManager::ButtonExists(button) && CrossPlatformInputManager::GetButton(button);
  if (down && !held)
    CrossPlatformInputManager::SetButtonDown(button);
  else if (!down && CrossPlatformInputManager::ButtonExists(button))
    CrossPlatformInputManager::SetButtonUp(button);
}

void LevelBot::ReleaseAll() {
  CrossPlatformInputManager::SetAxis(INC::CHAR_VERTICAL, 0);
  CrossPlatformInputManager::SetAxis(INC::CHAR_HORIZONTAL, 0);
  CrossPlatformInputManager::SetAxis(INC::CAM_VERTICAL, 0);
  CrossPlatformInputManager::SetAxis(INC::CAM_HORIZONTAL, 0);
  Press(INC::ATTACK, false);
  Press(INC::RELOAD, false);
}

bool LevelBot::Visible(const Vector3& eye, SoldierAI::Combatant& target) const {
  Vector3 to = target.ChestPoint() - eye;
  float dist = to.Magnitude();
  if (dist < 0.01f) return true;
  Vector3 dir = to * (1.0f / dist);
  // Start a little ahead so the player's own capsule and weapon do not block the look.
  constexpr float kSkip = 0.5f;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(eye + dir * kSkip, dir, hit, dist - kSkip,
                                engine::Physics::kDefaultRaycastLayers, engine::Physics::QTI::Ignore))
    return true;
  if (SoldierAI::Combatant::Of(hit.transform) == &target) return true;
  return hit.distance > dist - kSkip - 0.3f;
}

void LevelBot::Look(float yawTo, float pitchTo, float dt) {
  auto* gm = GameManager::Instance();
  FPController* controller = gm ? gm->PlayerController() : nullptr;
  if (!controller) return;
  FPCameraLook& look = controller->GetCameraLook();
  // Against the look's targets, not the smoothed transforms, so a lagging camera is not turned twice.
  float yawNow = YawOf(look.GetPlayerTargetRot() * Vector3::forward);
  float pitchNow = PitchOf(look.GetCameraTargetRot() * Vector3::forward);
  float yaw = TurnStep(WrapDegrees(yawTo - yawNow), turnRate, dt);
  float pitch = TurnStep(pitchTo - pitchNow, turnRate, dt);
  float sensitivity = OVFramework::Framework::App::Sensitivity();
  float kx = look.GetSensitivityByX() * sensitivity;
  float ky = look.GetSensitivityByY() * sensitivity;
  yawCmd = kx != 0 ? yaw / kx : 0;
  pitchCmd = ky != 0 ? pitch / ky : 0;
}

void LevelBot::Walk(const Vector3& from, const Vector3& goal, float dt) {
  pathTimer -= dt;
  if (pathTimer <= 0 || corner >= path.size()) {
    pathTimer = 0.5f;
    engine::NavMeshPath found;
    path.clear();
    corner = 0;
    if (engine::NavMesh::CalculatePath(from, goal, found)) path = found.Corners();
    // The first corner is where the path starts, under the player.
    if (path.size() > 1) corner = 1;
  }
  Vector3 next = corner < path.size() ? path[corner] : goal;
  while (corner + 1 < path.size() && Flat(next - from).Magnitude() < 0.6f) next = path[++corner];
  Vector3 to = Flat(next - from);
  float yawTo = YawOf(to);
  Look(yawTo, 0, dt);
  auto* controller = GameManager::Instance()->PlayerController();
  float yawNow = YawOf(controller->GetCameraLook().GetPlayerTargetRot() * Vector3::forward);
  moveV = std::abs(WrapDegrees(yawTo - yawNow)) < 35 ? 1.0f : 0.2f;
}

void LevelBot::Update() {
  float dt = engine::Time::DeltaTime();
  yawCmd = pitchCmd = moveV = moveH = 0;
  bool fire = false, reload = false;
  GameManager* gm = GameManager::Instance();
  engine::GameObject* player = gm ? gm->Player() : nullptr;
  FPController* controller = gm ? gm->PlayerController() : nullptr;
  engine::Camera* camera = controller ? controller->GetFPCamera() : nullptr;
  if (botIdle || !gm || !gm->Playing() || !player || !camera) {
    ReleaseAll();
    return;
  }
  const Vector3 feet = player->transform().Position();
  const Vector3 eye = camera->transform().Position();

  SoldierAI::Combatant* seen = nullptr;
  SoldierAI::Combatant* nearest = nullptr;
  float seenDist = 1e9f, nearestDist = 1e9f;
  for (SoldierAI::Combatant* c : SoldierAI::Combatant::All()) {
    if (!c || c->IsPlayer() || c->GetFaction() != SoldierAI::Faction::Enemy || !c->IsAlive()) continue;
    float d = Vector3::Distance(eye, c->ChestPoint());
    if (d < nearestDist) {
      nearestDist = d;
      nearest = c;
    }
    if (d < seenDist && Visible(eye, *c)) {
      seenDist = d;
      seen = c;
    }
  }

  aimTimer -= dt;
  if (aimTimer <= 0) {
    aimTimer = 0.4f;
    std::normal_distribution<float> n(0.0f, aimError);
    aimOffset = {n(rng), n(rng), 0};
  }

  if (seen) {
    Vector3 to = seen->ChestPoint() - eye;
    float yawTo = YawOf(to) + aimOffset.x;
    float pitchTo = PitchOf(to) + aimOffset.y;
    Look(yawTo, pitchTo, dt);
    // On target when the camera's real line passes within the chest's reach.
    Vector3 forward = camera->transform().Forward();
    float off = std::acos(std::clamp(Vector3::Dot(forward, to.Normalized()), -1.0f, 1.0f)) * kRadToDeg;
    float allowed = std::max(1.5f, std::atan2(0.3f, seenDist) * kRadToDeg + aimError);
    fire = off < allowed;
    if (seenDist > 25) moveV = 1;
    // Side to side while fighting: a moving target is harder to hit.
    strafeTimer -= dt;
    if (strafeTimer <= 0) {
      strafeTimer = std::uniform_real_distribution<float>(0.6f, 1.4f)(rng);
      strafeDir = -strafeDir;
    }
    moveH = strafeDir;
    stuckTimer = 0;
  } else if (nearest) {
    Walk(feet, nearest->transform().Position(), dt);
    // Walking but not moving: sidestep for a moment.
    if (Flat(feet - lastPosition).Magnitude() < 0.5f * dt)
      stuckTimer += dt;
    else
      stuckTimer = 0;
    if (stuckTimer > 1.0f) {
      stuckTimer = 0;
      sidestepTimer = 0.8f;
      sidestepDir = -sidestepDir;
    }
  }
  if (sidestepTimer > 0) {
    sidestepTimer -= dt;
    moveH = sidestepDir;
  }
  lastPosition = feet;

  if (IInventory* inventory = gm->PlayerInventory()) {
    if (engine::Transform* weapon = inventory->GetActiveWeaponTransform()) {
      auto* ammo = weapon->gameObject().GetComponentInChildren<WeaponReloadSystem>();
      if (ammo && ammo->BulletsIsEmpty() && !ammo->IsReloading() && !ammo->ClipsIsEmpty()) {
        reload = true;
        fire = false;
      }
    }
  }

  CrossPlatformInputManager::SetAxis(INC::CHAR_VERTICAL, moveV);
  CrossPlatformInputManager::SetAxis(INC::CHAR_HORIZONTAL, moveH);
  CrossPlatformInputManager::SetAxis(INC::CAM_VERTICAL, yawCmd);
  CrossPlatformInputManager::SetAxis(INC::CAM_HORIZONTAL, pitchCmd);
  // Taps rather than a hold, so single-shot weapons fire too.
  firePhase = fire ? (firePhase + 1) % 4 : 0;
  Press(INC::ATTACK, fire && firePhase < 2);
  reloadPhase = reload ? (reloadPhase + 1) % 20 : 0;
  Press(INC::RELOAD, reload && reloadPhase < 2);
}

}  // namespace Ferrox::Runtime
