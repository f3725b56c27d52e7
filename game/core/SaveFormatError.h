#pragma once
// Thrown while reading or writing the binary form of a save tree; the file layer turns it into an
// absent document or a failed write.
#include <stdexcept>
#include <string>

namespace OVFramework::Core {

class SaveFormatError : public std::runtime_error {
 public:
  explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace OVFramework::Core
