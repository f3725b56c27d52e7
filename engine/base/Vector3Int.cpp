/*
 * Prints a Vector3Int through fmt as whole numbers in parentheses.
 */
#include "engine/base/Vector3Int.h"

#include <fmt/format.h>

namespace engine {

std::string Vector3Int::ToString() const { return fmt::format("({}, {}, {})", x, y, z); }

}  // namespace engine
