/*
 * Prints a Vector2Int through fmt as whole numbers in parentheses.
 */
#include "engine/base/Vector2Int.h"

#include <fmt/format.h>

namespace engine {

std::string Vector2Int::ToString() const { return fmt::format("({}, {})", x, y); }

}  // namespace engine
