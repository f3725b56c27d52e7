#pragma once
// The device's region code, time zone and language code, asked once each. Off Android they are
// "US", "UTC" and "en".
#include <string>

class Region {
 public:
  static const std::string& Id();
  static const std::string& TimeZone();
  static const std::string& Local();
};
