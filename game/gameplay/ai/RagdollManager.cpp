#include "game/gameplay/ai/RagdollManager.h"

namespace OVFramework::Framework::RagdollSystem {

void RagdollManager::startHitReaction(std::vector<int> hit_parts, const engine::Vector3& forceVelocity,
                                      bool ignoreHitInterval) {
  hitParts = std::move(hit_parts);
  hitVelocity = forceVelocity;
  ignoreInterval = ignoreHitInterval;
  pendingHit = true;
}

void RagdollManager::startRagdoll(std::vector<int> hit_parts, std::optional<engine::Vector3> hitForce,
                                  std::optional<engine::Vector3> overallHitForce, bool ignoreHitInverval) {
  ragdollTime = 0;
  hitWhileGettingUp = false;
  hitParts = std::move(hit_parts);
  ragdollHitForce = hitForce;
  overallVelocity = overallHitForce;
  ignoreInterval = ignoreHitInverval;
  pendingRagdoll = true;
}

void RagdollManager::blendToMecanim() { pendingBlend = true; }

BodyPartInfo* RagdollManager::getBodyPartInfo(int part) {
  if (part < 0 || part >= static_cast<int>(parts.size())) return nullptr;
  return &parts[static_cast<size_t>(part)];
}

void RagdollManager::OnGetUp() {}
void RagdollManager::AddPush(int, const engine::Vector3&) {}
std::vector<int> RagdollManager::HeldAnchors() const { return {}; }
void RagdollManager::Start() {}
void RagdollManager::LateUpdate() { pendingHit = pendingRagdoll = pendingBlend = false; }
bool RagdollManager::initialize() { return false; }
void RagdollManager::_enableRagdoll(bool) {}
void RagdollManager::_disableRagdoll(bool) {}
void RagdollManager::_startTransition() {}
bool RagdollManagerHum::initialize() { return false; }
void RagdollManagerHum::_startTransition() {}
bool RagdollManagerGen::initialize() { return false; }

}  // namespace OVFramework::Framework::RagdollSystem
