#pragma once
#include <string_view>

#include "engine/scene/FieldJson.h"

namespace engine {

// How a 3D source fades with distance d (min and max distance m, M):
//   Logarithmic: 1 up to m, then m / d, held at m / M beyond M.
//   Linear: 1 up to m, falling straight to 0 at M.
enum class AudioRolloffMode { Logarithmic, Linear };

template <>
struct EnumNames<AudioRolloffMode> {
  static constexpr std::string_view names[] = {"Logarithmic", "Linear"};
};

}  // namespace engine
