#include "game/model/Flags.h"

#include <map>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

namespace {

bool IsCountryCode(std::string_view code) {
  if (code.size() != 2) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

}  // namespace

engine::Sprite* Flags::Get(std::string_view countryCode) {
  static std::map<std::string, engine::Sprite*, std::less<>> _dictFlags;
  static engine::World* cachedFor = nullptr;
  if (!IsCountryCode(countryCode)) return nullptr;
  // The pictures belong to the world's assets.
  if (cachedFor != engine::World::Current()) {
    _dictFlags.clear();
    cachedFor = engine::World::Current();
  }
  if (auto it = _dictFlags.find(countryCode); it != _dictFlags.end()) return it->second;
  auto* picture = engine::Resources::Load<engine::Sprite>("flags/" + std::string(countryCode));
  _dictFlags.emplace(std::string(countryCode), picture);
  return picture;
}
