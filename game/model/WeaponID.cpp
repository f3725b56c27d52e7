#include "game/model/WeaponID.h"

#include <cctype>
#include <functional>

#include "engine/platform/Guid.h"
#include "game/model/ModelApp.h"

namespace Ferrox::Runtime {

namespace {
void Combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
}  // namespace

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

std::size_t WeaponID::GetHashCode() const {
  std::size_t seed = 0;
  Combine(seed, std::hash<std::string>{}(id));
  Combine(seed, std::hash<std::string>{}(displayName));
  Combine(seed, std::hash<std::string>{}(description));
  Combine(seed, std::hash<std::string>{}(group));
  Combine(seed, std::hash<const void*>{}(image));
  Combine(seed, dropProperties.GetHashCode());
  return seed;
}

bool SameWeapon(const WeaponID* a, const WeaponID* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(b);
}

}  // namespace Ferrox::Runtime
