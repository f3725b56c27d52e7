/*
 * Counts level loads towards an offer to try a weapon and picks the weapon. OnLevelLoaded raises a
 * flag at the threshold, CanShowOffer also requires a weapon that can be tried, and Showed lowers
 * the flag so that counting resumes. CurrentWeapon remembers its pick in order to avoid repeating
 * it.
 */
#include "game/model/WeaponTry.h"

#include "engine/base/Random.h"
#include "game/core/SaveObject.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/model/WeaponData.h"

namespace OVFramework::Framework::Store::Offer {

// The first two offers take 1 load each, the next two take 2, and later ones 3.
const WeaponTryConfig WeaponTryConfig::Default{true, 0, {1, 1, 2, 2, 3}};

bool WeaponTry::CanShowOffer() const {
  if (!_canShowOffer) return false;
  auto* inventory = ModelApp::GetInventory();
  if (!inventory) return false;
  for (auto* weapon : inventory->AllWeapons())
    if (weapon && weapon->CanTry()) return true;
  return false;
}

// Not a plain getter: each successful call replaces the remembered weapon, so a caller should keep
// the pointer instead of asking again.
WeaponData* WeaponTry::CurrentWeapon() {
  auto* inventory = ModelApp::GetInventory();
  if (!inventory) return nullptr;
  std::vector<WeaponData*> candidates;
  for (auto* weapon : inventory->AllWeapons())
    if (weapon && !weapon->Owned() && weapon->Catagory() != WeaponCatagory::Pistol &&
        weapon != _lastGivenItem)
      candidates.push_back(weapon);
  if (candidates.empty()) return nullptr;
  _lastGivenItem =
      candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  return _lastGivenItem;
}

void WeaponTry::Showed() {
  _canShowOffer = false;
  ModelApp::SaveGame();
}

void WeaponTry::Init() {
  levelLoaded = ModelApp::LevelLoaded().Subscribe([this] { OnLevelLoaded(); });
}

void WeaponTry::OnLevelLoaded() {
  if (!Config().Enabled || _canShowOffer) return;
  // A level equal to the start number already counts.
  if (ModelApp::CurrentLevel() < Config().LevelNumberToStartCount) return;
  ++_playCount;
  if (_playCount < MaxPlayCount()) return;
  _canShowOffer = true;
  _playCount = 0;
  // Moves to the next threshold; the ladder lookup clamps a step past the end.
  ++_currentMaxPlayCountIndex;
  ModelApp::SaveGame();
}

std::unique_ptr<Core::SaveValue> WeaponTry::Save(Core::SaveDocument&) {
  return std::make_unique<Core::SaveObject>();
}

}  // namespace OVFramework::Framework::Store::Offer
