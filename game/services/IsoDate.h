#pragma once
// Dates stored as text by the services: ISO 8601 in UTC, independent of the device's culture. A text
// that does not parse strictly counts as absent.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/DateTime.h"

namespace OVFramework::Services::IsoDate {

// "yyyy-MM-ddTHH:mm:ssZ"
std::string FormatUtc(const Core::DateTime& utc);
std::optional<Core::DateTime> ParseUtc(std::string_view text);
// "yyyy-MM-dd"
std::string FormatDay(const Core::DateTime& utc);
std::optional<Core::DateTime> ParseDay(std::string_view text);

}  // namespace OVFramework::Services::IsoDate
