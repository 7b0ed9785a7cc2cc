/*
 * Reads the system clock in whole seconds and splits such a count into local calendar fields.
 */
#include "platform/clock.h"

#include <ctime>

namespace orvl::platform {

int64_t CurrentCalendarTime() noexcept {
    return static_cast<int64_t>(std::time(nullptr));
}

bool ToLocalDateTime(int64_t calendarTime, LocalDateTime& out) noexcept {
    const std::time_t t = static_cast<std::time_t>(calendarTime);
    if (static_cast<int64_t>(t) != calendarTime) return false;
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) return false;
    // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return true;
}

}  // namespace orvl::platform
