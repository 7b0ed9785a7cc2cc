// The wall clock and its conversion to the local calendar, for the time
// stamps of package entries.
#pragma once

#include <cstdint>

namespace orvl::platform {

// A moment of the local calendar.
struct LocalDateTime {
    int32_t year = 0;    // e.g. 2024
    int32_t month = 0;   // 1 to 12
    int32_t day = 0;     // 1 to 31
    int32_t hour = 0;    // 0 to 23
    int32_t minute = 0;  // 0 to 59
    int32_t second = 0;  // 0 to 60
};

// Seconds since 1970-01-01 00:00:00 UTC.
int64_t CurrentCalendarTime() noexcept;

// The local calendar moment of a calendar time (the process's time zone);
// false when the system cannot represent it.
bool ToLocalDateTime(int64_t calendarTime, LocalDateTime& out) noexcept;

}  // namespace orvl::platform
