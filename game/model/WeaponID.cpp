#include "game/model/WeaponID.h"

#include <cctype>
#include <functional>

#include "engine/platform/Guid.h"
#include "game/model/ModelApp.h"

namespace Ferrox::Runtime {

std::string WeaponID::LocalizedDisplayName() const {
  return OVFramework::Framework::ModelApp::Localize(displayName);
}
std::string WeaponID::LocalizedDescription() const {
  return OVFramework::Framework::ModelApp::Localize(description);
}

std::string WeaponID::GenerateID() {
  std::string text = engine::Guid::NewRandom().ToCompactString();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Equality is by id, so the hash is too: two assets with one id must land in the same bucket.
std::size_t WeaponID::GetHashCode() const { return std::hash<std::string>{}(id); }

bool SameWeapon(const WeaponID* a, const WeaponID* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(b);
}

}  // namespace Ferrox::Runtime
