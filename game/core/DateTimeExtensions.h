#pragma once
// Unix epoch conversions. ToMillis counts from 1970-01-01 00:00:00 in the date's own kind.
#include <cstdint>

#include "game/core/DateTime.h"

namespace OVFramework::Utilities::DateTimeExtensions {

using OVFramework::Core::DateTime;

std::int64_t ToMillis(const DateTime& date);
std::int64_t ToEpoch(const DateTime& date);
// Results beyond the calendar saturate at its ends.
DateTime FromEpochMillis(std::int64_t milliseconds);
DateTime FromEpoch(std::int64_t seconds);

}  // namespace OVFramework::Utilities::DateTimeExtensions
