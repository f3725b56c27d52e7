#include "game/model/Flags.h"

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
  if (!IsCountryCode(countryCode)) return nullptr;
  // No cache of our own: the world's asset database keeps what it loaded, and a pointer kept here
  // would outlive a world that is rebuilt (a new one may even reuse the old one's address).
  return engine::Resources::Load<engine::Sprite>("flags/" + std::string(countryCode));
}
