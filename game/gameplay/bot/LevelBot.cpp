#include "game/gameplay/bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/App.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/PickableItem.h"
#include "game/gameplay/weapons/WeaponReloadSystem.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"

namespace Ferrox::Runtime {

using engine::CrossPlatformInputManager;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.2957795f;
bool botOn = false;
bool botIdle = false;
bool botTrace = false;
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
void LevelBot::SetTrace(bool value) { botTrace = value; }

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
  Press(INC::CROUCH, false);
  Press(INC::MEDKIT, false);
  Press(INC::JUMP, false);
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

namespace {

// Only the world blocks sight; bodies, hit zones, pick-ups and triggers do not.
int WorldMask() {
  static const int mask = [] {
    int m = engine::Physics::kDefaultRaycastLayers;
    for (const char* name :
         {"Player", "AI", "AI Friendly", "AI Enemy", "Remote Body", "ColliderLayer", "ColliderInactiveLayer",
          "FriendlyColliderLayer", "Ragdoll", "Bullet", "Trigger", "Pickup", "Weapon", "UI"}) {
      int layer = engine::LayerMask::NameToLayer(name);
      if (layer >= 0) m &= ~(1 << layer);
    }
    return m;
  }();
  return mask;
}

constexpr float kSightRange = 45;  // m; the soldiers see 40 m

float PathLength(const std::vector<Vector3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace

void LevelBot::StickFor(float moveYaw, float facingYaw, float& horizontal, float& vertical) {
  float rel = WrapDegrees(moveYaw - facingYaw) / kRadToDeg;
  horizontal = std::sin(rel);
  vertical = std::cos(rel);
}

bool LevelBot::Hidden(const Vector3& feet, float eyeHeight) const {
  const Vector3 eye = feet + Vector3{0, eyeHeight, 0};
  const Vector3 chest = feet + Vector3{0, eyeHeight * 0.6f, 0};
  for (const Seen& e : enemies) {
    Vector3 head = e.who->HeadPoint();
    if (Vector3::Distance(head, eye) > kSightRange) continue;
    if (!engine::Physics::Linecast(head, eye, WorldMask(), engine::Physics::QTI::Ignore) ||
        !engine::Physics::Linecast(head, chest, WorldMask(), engine::Physics::QTI::Ignore))
      return false;
  }
  return true;
}

bool LevelBot::FindHideout(const Vector3& feet, float eyeHeight) {
  // Spots on rings around the player, out of every enemy's sight; the shortest walk wins, and a walk
  // toward the enemies counts double.
  struct Spot {
    Vector3 at;
    float cost;
  };
  std::vector<Spot> spots;
  Vector3 away;
  for (const Seen& e : enemies)
    if (e.distance < kSightRange) away += Flat(feet - e.who->transform().Position()).Normalized();
  away = away.Normalized();
  for (float radius : {2.5f, 5.0f, 8.0f, 12.0f, 17.0f, 23.0f, 30.0f}) {
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * (6.2831853f / 16);
      Vector3 dir{std::sin(a), 0, std::cos(a)};
      engine::NavMeshHit hit;
      if (!engine::NavMesh::SamplePosition(feet + dir * radius, hit, 1.5f)) continue;
      if (!Hidden(hit.position, eyeHeight)) continue;
      float toward = Vector3::Dot(dir, away) < 0 ? 2.0f : 1.0f;
      spots.push_back({hit.position, Flat(hit.position - feet).Magnitude() * toward});
    }
    if (spots.size() >= 6) break;
  }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.cost < b.cost; });
  // The straight line guessed the cost; the path decides among the best few.
  float best = 1e9f;
  for (size_t i = 0; i < spots.size() && i < 4; ++i) {
    engine::NavMeshPath found;
    if (!engine::NavMesh::CalculatePath(feet, spots[i].at, found) ||
        found.Status() != engine::NavMeshPathStatus::PathComplete)
      continue;
    float length = PathLength(found.Corners());
    if (length < best && length < 40) {
      best = length;
      hideout = spots[i].at;
    }
  }
  return best < 1e9f;
}

namespace {

// What a box stands over: the boxes hover, and the mesh point nearest one in the air may be the
// top of a container beside it rather than the floor under it.
Vector3 FloorUnder(const Vector3& at) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(at + Vector3{0, 0.2f, 0}, Vector3::down, hit, 6, WorldMask(),
                               engine::Physics::QTI::Ignore))
    return hit.point;
  return at;
}

}  // namespace

bool LevelBot::FindPickup(const Vector3& feet, float health, bool wantAmmo, bool outOfAmmo) {
  // Farther boxes are left for later, unless the gun is dry: then any box will do, and a box that
  // comes back is worth waiting at.
  float best = outOfAmmo ? 1e9f : 25;
  bool found = false;
  const float ground = FloorUnder(feet).y;
  for (PickableItem* item : engine::FindObjectsOfType<PickableItem>()) {
    if (!item || !item->gameObject().ActiveInHierarchy()) continue;
    if (item->IsUsed() && !(outOfAmmo && item->IsReusable())) continue;
    auto type = item->GetObjectType();
    bool wanted = (type == PickableItem::ItemType::Weapon && Better(item->GetWeapon())) ||
                  (type == PickableItem::ItemType::HealthBox && health < 0.85f) ||
                  (type == PickableItem::ItemType::Ammo && wantAmmo) ||
                  type == PickableItem::ItemType::SoftCurrency;
    if (!wanted) continue;
    Vector3 at = item->transform().Position();
    float d = Flat(at - feet).Magnitude();
    bool givenUp = std::any_of(unreachable.begin(), unreachable.end(),
                               [&](const Vector3& u) { return Flat(u - at).Magnitude() < 0.5f; });
    if (d >= best || givenUp) continue;
    // Boxes over a container top or under the bot on one are on another floor.
    Vector3 floor = FloorUnder(at);
    if (std::abs(floor.y - ground) > 1.0f) continue;
    best = d;
    pickup = at;
    pickupFloor = floor;
    found = true;
  }
  return found;
}

bool LevelBot::Better(WeaponID* weapon) const {
  // A gun with a bigger magazine than the one in hand, aimed without a scope: what a person would
  // swap a pistol for.
  GameManager* gm = GameManager::Instance();
  IInventory* inventory = gm ? gm->PlayerInventory() : nullptr;
  if (!inventory || !weapon || weapon == inventory->GetActiveWeaponID()) return false;
  engine::Transform* offered = inventory->GetWeapon(weapon);
  engine::Transform* held = inventory->GetActiveWeaponTransform();
  if (!offered || !held) return false;
  auto* offeredAmmo = offered->gameObject().GetComponentInChildren<WeaponReloadSystem>(true);
  auto* offeredGun = offered->gameObject().GetComponentInChildren<WeaponShootingSystem>(true);
  auto* heldAmmo = held->gameObject().GetComponentInChildren<WeaponReloadSystem>(true);
  if (!offeredAmmo || !offeredGun || !heldAmmo || offeredGun->GetMode() == WeaponShootingSystem::Mode::Snipe)
    return false;
  return offeredAmmo->GetMaxBulletCount() > heldAmmo->GetMaxBulletCount();
}

float LevelBot::FacingYaw() const {
  auto* gm = GameManager::Instance();
  FPController* controller = gm ? gm->PlayerController() : nullptr;
  return controller ? YawOf(controller->GetCameraLook().GetPlayerTargetRot() * Vector3::forward) : 0.0f;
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

float LevelBot::PathYaw(const Vector3& from, const Vector3& goal, float dt) {
  pathTimer -= dt;
  if (pathTimer <= 0 || corner >= path.size() || Vector3::Distance(goal, pathGoal) > 1.0f) {
    pathTimer = 0.5f;
    pathGoal = goal;
    engine::NavMeshPath found;
    path.clear();
    corner = 0;
    pathPartial = true;
    if (engine::NavMesh::CalculatePath(from, goal, found)) {
      path = found.Corners();
      pathPartial = found.Status() != engine::NavMeshPathStatus::PathComplete;
    }
    // The first corner is where the path starts, under the player.
    if (path.size() > 1) corner = 1;
  }
  Vector3 next = corner < path.size() ? path[corner] : goal;
  while (corner + 1 < path.size() && Flat(next - from).Magnitude() < 0.6f) next = path[++corner];
  Vector3 to = Flat(next - from);
  if (corner + 1 >= path.size() && to.Magnitude() < 0.4f) {
    // The mesh ends short of the goal (up on a container the ladder led to, say): step off its
    // edge toward the goal, as a person would jump down.
    Vector3 rest = Flat(goal - from);
    if (pathPartial && rest.Magnitude() > 0.6f) return YawOf(rest);
    return std::nanf("");
  }
  return YawOf(to);
}

void LevelBot::Aim(const Vector3& eye, SoldierAI::Combatant& target, float distance, float dt, bool& fire) {
  // The head up close, where the aim error still lands on it; the chest farther off.
  const bool head = distance < headRange;
  Vector3 to = (head ? target.HeadPoint() : target.ChestPoint()) - eye;
  Look(YawOf(to) + aimOffset.x, PitchOf(to) + aimOffset.y, dt);
  auto* controller = GameManager::Instance()->PlayerController();
  // On target when the camera's real line passes within the chest's reach.
  Vector3 forward = controller->GetFPCamera()->transform().Forward();
  float off = std::acos(std::clamp(Vector3::Dot(forward, to.Normalized()), -1.0f, 1.0f)) * kRadToDeg;
  float allowed = std::max(1.0f, std::atan2(head ? 0.12f : 0.3f, distance) * kRadToDeg + aimError);
  fire = off < allowed;
}

void LevelBot::CheckStuck(const Vector3& feet, float dt) {
  // Walking but not moving: sidestep for a moment.
  bool walking = std::abs(moveV) + std::abs(moveH) > 0.1f;
  if (walking && Flat(feet - lastPosition).Magnitude() < 0.5f * dt)
    stuckTimer += dt;
  else
    stuckTimer = 0;
  if (stuckTimer > 1.0f) {
    stuckTimer = 0;
    sidestepTimer = 0.8f;
    sidestepDir = -sidestepDir;
  }
  if (sidestepTimer > 0) {
    sidestepTimer -= dt;
    moveH = sidestepDir;
  }
  lastPosition = feet;
}

void LevelBot::Update() {
  float dt = engine::Time::DeltaTime();
  yawCmd = pitchCmd = moveV = moveH = 0;
  bool fire = false, reload = false, crouch = false;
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
  const float eyeHeight = std::max(1.0f, eye.y - feet.y);

  enemies.clear();
  Seen* target = nullptr;
  Seen* nearest = nullptr;
  for (SoldierAI::Combatant* c : SoldierAI::Combatant::All()) {
    if (!c || c->IsPlayer() || c->GetFaction() != SoldierAI::Faction::Enemy || !c->IsAlive()) continue;
    enemies.push_back({c, Vector3::Distance(eye, c->ChestPoint()), false});
  }
  int visibleCount = 0;
  for (Seen& e : enemies) {
    e.visible = e.distance < 60 && Visible(eye, *e.who);
    if (e.visible) ++visibleCount;
    if (e.visible && (!target || e.distance < target->distance)) target = &e;
    if (!nearest || e.distance < nearest->distance) nearest = &e;
  }
  quietTimer = target ? 0 : quietTimer + dt;
  if (!hasHome) {
    // The ammunition box nearest the start, or the start itself.
    home = feet;
    hasHome = true;
    float best = 1e9f;
    for (PickableItem* item : engine::FindObjectsOfType<PickableItem>())
      if (item && item->IsReusable() && item->GetObjectType() == PickableItem::ItemType::Ammo) {
        float d = Vector3::Distance(item->transform().Position(), feet);
        if (d < best) best = d, home = item->transform().Position();
      }
  }
  if (nearest) {
    lastThreat = nearest->who->transform().Position();
    hasThreat = true;
  }

  aimTimer -= dt;
  if (aimTimer <= 0) {
    aimTimer = 0.4f;
    std::normal_distribution<float> n(0.0f, aimError);
    aimOffset = {n(rng), n(rng), 0};
  }

  float healthNow = 1;
  if (IHealth* health = gm->PlayerHealth(); health && health->GetMaxHealth() > 0)
    healthNow = static_cast<float>(health->GetHealth()) / static_cast<float>(health->GetMaxHealth());
  WeaponReloadSystem* ammo = nullptr;
  if (IInventory* inventory = gm->PlayerInventory())
    if (engine::Transform* weapon = inventory->GetActiveWeaponTransform())
      ammo = weapon->gameObject().GetComponentInChildren<WeaponReloadSystem>();
  const bool empty = ammo && ammo->BulletsIsEmpty();
  const bool canReload = ammo && !ammo->IsReloading() && !ammo->ClipsIsEmpty() &&
                         ammo->GetBulletCount() < ammo->GetMaxBulletCount();
  const bool lowMagazine = ammo && ammo->GetBulletCount() * 3 < ammo->GetMaxBulletCount();
  const bool wantAmmo = ammo && ammo->GetClipCount() < ammo->GetMaxBulletCount() * 2;
  // Only the magazine left: time to fetch more before it runs out in a fight.
  const bool dry = ammo && ammo->ClipsIsEmpty();

  // Choose what to do. Hurt, or empty with enemies in sight: out of sight until healed.
  hideoutTimer -= dt;
  const bool hurt = healthNow < retreatBelow;
  pickupTimer -= dt;
  if (pickupTimer <= 0) {
    pickupTimer = 0.5f;
    Vector3 before = pickup;
    hasPickup = FindPickup(feet, healthNow, wantAmmo, dry);
    if (Flat(before - pickup).Magnitude() > 0.5f) pickupBest = 1e9f, pickupStall = 0;
  }
  unreachableTimer -= dt;
  if (unreachableTimer <= 0) {
    // A box given up on may be in reach from elsewhere later.
    unreachableTimer = 30;
    unreachable.clear();
  }
  if (dry && hasPickup && (empty || !(target && target->distance < 8))) mode = Mode::Collect;
  if ((hurt || (empty && target)) && mode != Mode::Retreat && mode != Mode::Recover && !(dry && hasPickup)) {
    if (FindHideout(feet, eyeHeight)) {
      mode = Mode::Retreat;
      hideoutTimer = 0.5f;
    }
  }
  if (mode == Mode::Retreat || mode == Mode::Recover) {
    bool healed = healthNow >= resumeAt && !(ammo && ammo->IsReloading()) && !empty;
    // Someone walked round the corner close by: no time to run, fight.
    bool cornered = target && target->distance < 8;
    if (healed || cornered || enemies.empty()) {
      mode = target ? Mode::Fight : Mode::Hunt;
    } else if (hideoutTimer <= 0) {
      hideoutTimer = 0.5f;
      // The spot seen from where the enemies are now: keep it only while it still hides.
      if (!Hidden(hideout, eyeHeight) && !FindHideout(feet, eyeHeight))
        mode = target ? Mode::Fight : Mode::Hunt;
    }
  }
  if (mode != Mode::Retreat && mode != Mode::Recover) {
    if (target && !(dry && hasPickup && (empty || target->distance >= 8)))
      mode = Mode::Fight;
    else if (hasPickup)
      mode = Mode::Collect;
    else
      mode = Mode::Hunt;
  }

  const float facing = FacingYaw();
  switch (mode) {
    case Mode::Fight: {
      Aim(eye, *target->who, target->distance, dt, fire);
      if (target->distance > 25) {
        moveV = 1;
      } else if (visibleCount > 1 && healthNow < 0.6f) {
        // Hurt, with nowhere to hide from several: a moving target is harder to hit than a still one.
        strafeTimer -= dt;
        if (strafeTimer <= 0) {
          strafeTimer = std::uniform_real_distribution<float>(0.6f, 1.4f)(rng);
          strafeDir = -strafeDir;
        }
        moveH = strafeDir;
      } else {
        // Down on one knee and still: the steadiest shot, and a smaller target behind low cover.
        crouch = true;
      }
      if (canReload && lowMagazine && visibleCount == 0) reload = true;
      break;
    }
    case Mode::Retreat:
    case Mode::Recover: {
      float yaw = PathYaw(feet, hideout, dt);
      if (std::isnan(yaw)) {
        mode = Mode::Recover;
      } else {
        mode = Mode::Retreat;
        // Face the enemy in sight and back away, shooting when on target; otherwise face the way.
        if (target) {
          Aim(eye, *target->who, target->distance, dt, fire);
        } else {
          Look(yaw, 0, dt);
        }
        StickFor(yaw, facing, moveH, moveV);
      }
      if (mode == Mode::Recover) {
        if (target)
          Aim(eye, *target->who, target->distance, dt, fire);
        else if (hasThreat)
          Look(YawOf(Flat(lastThreat - feet)), 0, dt);
      }
      if (canReload && !target) reload = true;
      break;
    }
    case Mode::Collect: {
      // Walking without getting nearer (a box up where no path leads): give it up.
      float left = Flat(pickup - feet).Magnitude();
      if (lastMode != Mode::Collect) pickupBest = 1e9f, pickupStall = 0;
      if (left < pickupBest - 0.5f) {
        pickupBest = left;
        pickupStall = 0;
      } else if (left > 1.0f && (pickupStall += dt) > 5) {
        unreachable.push_back(pickup);
        hasPickup = false;
        pickupTimer = 0;
        pickupBest = 1e9f;
        pickupStall = 0;
      }
      float yaw = PathYaw(feet, pickupFloor, dt);
      // The path's end may stop short of a box by a wall; the last steps go straight at it.
      if (std::isnan(yaw) && left > 0.8f) yaw = YawOf(Flat(pickup - feet));
      if (std::isnan(yaw)) {
        // There; a box that comes back may still be away.
        if (!dry) {
          hasPickup = false;
          pickupTimer = 0;
        }
        if (target) Aim(eye, *target->who, target->distance, dt, fire);
      } else {
        if (target)
          Aim(eye, *target->who, target->distance, dt, fire);
        else
          Look(yaw, 0, dt);
        StickFor(yaw, facing, moveH, moveV);
      }
      if (canReload && lowMagazine) reload = true;
      break;
    }
    case Mode::Hunt: {
      // Hold near the ammunition while the soldiers come; go looking only when none shows for a while.
      Vector3 goal = nearest ? nearest->who->transform().Position() : feet;
      bool holding = hasHome && quietTimer < holdSeconds && nearest;
      if (holding) goal = home;
      float yaw = nearest ? PathYaw(feet, goal, dt) : std::nanf("");
      if (!std::isnan(yaw) && !(holding && Flat(home - feet).Magnitude() < 2.5f)) {
        Look(yaw, 0, dt);
        StickFor(yaw, facing, moveH, moveV);
        // Turn first, then walk: no stepping sideways into the open.
        if (std::abs(WrapDegrees(yaw - facing)) > 35) moveV *= 0.2f, moveH *= 0.2f;
      } else if (nearest) {
        Look(YawOf(Flat(nearest->who->transform().Position() - feet)), 0, dt);
      }
      if (canReload && lowMagazine) reload = true;
      break;
    }
  }
  if (ammo) {
    // Rounds fired, for the trace: what the magazine lost since the last frame.
    const int bullets = ammo->GetBulletCount();
    if (bullets < lastBullets) shotsFired += lastBullets - bullets;
    lastBullets = bullets;
  }
  if (botTrace) Trace(*gm, feet, healthNow, ammo, dt);
  lastMode = mode;
  CheckStuck(feet, dt);

  // Badly hurt with someone in sight: the medkit from the powerups, as a person would.
  medkitTimer -= dt;
  const bool heal = healthNow < medkitBelow && target && medkitTimer <= 0;
  if (heal) medkitTimer = 1.5f;
  Press(INC::MEDKIT, heal);

  if (empty && canReload) reload = true;
  if (reload) fire = false;
  if (empty) fire = false;

  // On a ladder the stick climbs instead of walking, and a still stick hangs on: the ladders lead
  // nowhere the bot goes, so jump off.
  const bool climbing = controller->GetClimbSystem().IsClimbing();
  jumpPhase = climbing ? (jumpPhase + 1) % 20 : 0;
  Press(INC::JUMP, climbing && jumpPhase < 2);

  // The crouch button toggles: tap it when the stance is not the wanted one.
  const bool crouched = controller->GetCrouchSystem().IsCrouch();
  crouchPhase = crouch != crouched ? (crouchPhase + 1) % 20 : 0;
  Press(INC::CROUCH, crouch != crouched && crouchPhase == 1);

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

void LevelBot::Trace(GameManager& gm, const Vector3& feet, float health, WeaponReloadSystem* ammo, float dt) {
  // Once a second, and at every heavy hit: enough to tell why a run was lost.
  traceTimer -= dt;
  if (traceTimer > 0 && health > traceHealth - 0.15f) return;
  traceTimer = 1;
  traceHealth = health;
  static constexpr const char* kModes[] = {"hunt", "fight", "retreat", "recover", "collect"};
  std::string seen;
  for (const Seen& e : enemies)
    if (e.visible) {
      const std::string& name = e.who->gameObject().Name();
      seen += " " + name.substr(0, name.find('(')) + "@" + std::to_string(static_cast<int>(e.distance));
    }
  std::fprintf(stderr,
               "bot t=%.1f %s health=%.2f at=%.1f,%.1f,%.1f ammo=%d+%d alive=%zu kills=%d shots=%d seen=[%s]",
               gm.PlayedSeconds(), kModes[static_cast<int>(mode)], health, feet.x, feet.y, feet.z,
               ammo ? ammo->GetBulletCount() : -1, ammo ? ammo->GetClipCount() : -1, enemies.size(),
               gm.Killed(), shotsFired, seen.empty() ? "" : seen.c_str() + 1);
  if (hasPickup) std::fprintf(stderr, " box=%.1f,%.1f", pickup.x, pickup.z);
  std::fputc('\n', stderr);
}

}  // namespace Ferrox::Runtime
