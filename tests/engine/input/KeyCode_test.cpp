#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every key's name parses back to the key; a name that the key table turned into something else
// (a letter shadowed by the table's own macro, say) would break the round trip.
TEST(KeyCode, EveryNameParsesBackToItsKey) {
  for (int i = 0; i <= static_cast<int>(KeyCode::JoystickButton19); ++i) {
    auto key = static_cast<KeyCode>(i);
    std::string_view name = KeyCodeName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(ParseKeyCode(name), key) << name;
  }
  EXPECT_EQ(ParseKeyCode("X"), KeyCode::X);
  EXPECT_EQ(KeyCodeName(KeyCode::X), "X");
}

}  // namespace
}  // namespace engine
