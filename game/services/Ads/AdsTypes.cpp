/*
 * Turns placements and banner positions into text by using the enum's numeric value as an index
 * into a table of names. The three overloads share one bounds-checked lookup and differ only in
 * their table. The views point to literals, so callers may keep them.
 */
#include "game/services/Ads/AdsTypes.h"

#include <array>

namespace OVFramework::Services::Ads {

namespace {
// A value outside the table gives an empty view, not a placeholder word: with three names, 2 gives
// the last and 3 gives empty text.
template <std::size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, int value) {
  return value >= 0 && value < static_cast<int>(N) ? names[static_cast<std::size_t>(value)]
                                                   : std::string_view{};
}
}  // namespace

std::string_view ToString(VideoLocation location) {
  // One entry per value from 0 to 15, in the enum's order: BuyEnergy is 5 and finds the sixth
  // name. A new location needs its name at the same index.
  static constexpr std::array<std::string_view, 16> names{"None",
                                                          "Home",
                                                          "Map",
                                                          "Shop",
                                                          "LevelEnd",
                                                          "BuyEnergy",
                                                          "NotEnoughEnergy",
                                                          "TournamentEnergy",
                                                          "VideoBonusPopup",
                                                          "NotEnoughCurrency",
                                                          "SpinBonus",
                                                          "LevelUp",
                                                          "DailyObjectiveReroll",
                                                          "ReduceDeliveryTime",
                                                          "PowerupPopup",
                                                          "WeaponTry"};
  return Name(names, static_cast<int>(location));
}

std::string_view ToString(IntersitialLocation location) {
  // The same index rule for values 0 to 5; GameEnd is 3 and finds the fourth name.
  static constexpr std::array<std::string_view, 6> names{"NoLocation", "HUB",       "MoreGame",
                                                         "GameEnd",    "GamePause", "DailyBonus"};
  return Name(names, static_cast<int>(location));
}

std::string_view ToString(BannerPosition position) {
  static constexpr std::array<std::string_view, 3> names{"Top", "Bottom", "Center"};
  return Name(names, static_cast<int>(position));
}

}  // namespace OVFramework::Services::Ads
