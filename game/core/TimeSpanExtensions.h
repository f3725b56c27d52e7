#pragma once
// Countdown texts. Both round the span up to the next whole second first (by adding 999 ms).
#include <string>

#include "game/core/TimeSpan.h"

namespace OVFramework::Utilities::TimeSpanExtensions {

using OVFramework::Core::TimeSpan;

// "45 s", "1 : 30 ", "1 :  00 ", "2 : 5 : 7s", "3 : 4 : "...
std::string FormatTimeSpan(const TimeSpan& span);
// "03:07:09" under a day, otherwise FormatTimeSpan of the rounded span.
std::string FormatTimeSpan2(const TimeSpan& span);

}  // namespace OVFramework::Utilities::TimeSpanExtensions
