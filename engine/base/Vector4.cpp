/*
 * Prints a Vector4 through fmt with two decimals per component.
 */
#include "engine/base/Vector4.h"

#include <fmt/format.h>

namespace engine {

std::string Vector4::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w); }

}  // namespace engine
