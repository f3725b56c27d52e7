#pragma once
// Country flag pictures, loaded on first request from "flags/" plus the code.
#include <string_view>

namespace engine {
class Sprite;
}

class Flags {
 public:
  // Null for an empty code, for anything but two ASCII letters (codes come from saves and from other
  // players' leaderboard rows and become part of a path), and for a code without a picture.
  static engine::Sprite* Get(std::string_view countryCode);
};
