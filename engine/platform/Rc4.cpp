/*
 * Shuffles a 256-byte table with the key, then XORs each byte with one drawn from the
 * still-changing table. The table is rebuilt on every call, so data split over two calls gives
 * different bytes than one call.
 */
#include "engine/platform/Rc4.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"

namespace engine::Rc4 {

bool Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> bytes) {
  // An empty key would make the modulo below divide by zero.
  if (key.empty() || key.size() > 256) {
    Log::Error("RC4 key must be 1 to 256 bytes long, got {}", key.size());
    return false;
  }
  std::array<std::uint8_t, 256> state;
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < state.size(); ++i) {
    j = static_cast<std::uint8_t>(j + state[i] + key[i % key.size()]);
    std::swap(state[i], state[j]);
  }
  std::uint8_t i = 0;
  j = 0;
  for (std::uint8_t& byte : bytes) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + state[i]);
    std::swap(state[i], state[j]);
    // The index wraps at 256: 200 + 100 selects entry 44.
    byte ^= state[static_cast<std::uint8_t>(state[i] + state[j])];
  }
  return true;
}

bool Apply(std::string_view key, std::span<std::uint8_t> bytes) {
  return Apply(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()), bytes);
}

}  // namespace engine::Rc4
