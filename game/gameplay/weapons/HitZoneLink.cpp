#include "game/gameplay/weapons/HitZoneLink.h"

namespace Ferrox::Runtime {

bool HitZoneLink::HasZone(const engine::Transform*) { return false; }

bool HitZoneLink::IsAlive(const engine::Transform*) { return false; }

float HitZoneLink::Multiplier(const engine::Transform*) { return 1; }

bool HitZoneLink::ApplyDamage(engine::Transform*, OVFramework::Framework::Runtime::HitInfo&) { return false; }

bool HitZoneLink::ApplyDamage(engine::Transform*, int) { return false; }

}  // namespace Ferrox::Runtime
