/*
 * Declares the places where ads are shown and their conversion to text. The numbers run from 0
 * without gaps because ToString uses them as table indexes.
 */
#pragma once
// Ad placements and banner positions; a placement's text is its member's name.
#include <string_view>

namespace OVFramework::Services::Ads {

// Add new members at the end, together with their name in ToString; renumbering would pair
// existing locations with other names.
enum class VideoLocation {
  None = 0,
  Home = 1,
  Map = 2,
  Shop = 3,
  LevelEnd = 4,
  BuyEnergy = 5,
  NotEnoughEnergy = 6,
  TournamentEnergy = 7,
  VideoBonusPopup = 8,
  NotEnoughCurrency = 9,
  SpinBonus = 10,
  LevelUp = 11,
  DailyObjectiveReroll = 12,
  ReduceDeliveryTime = 13,
  PowerupPopup = 14,
  WeaponTry = 15,
};

enum class IntersitialLocation {
  NoLocation = 0,
  HUB = 1,
  MoreGame = 2,
  GameEnd = 3,
  GamePause = 4,
  DailyBonus = 5
};

enum class BannerPosition { Top = 0, Bottom = 1, Center = 2 };

std::string_view ToString(VideoLocation location);
std::string_view ToString(IntersitialLocation location);
std::string_view ToString(BannerPosition position);

}  // namespace OVFramework::Services::Ads
