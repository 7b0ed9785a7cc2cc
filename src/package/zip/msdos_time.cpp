/*
 * Turns calendar times into packed stamps, clamping what the format cannot hold, and keeps the
 * last current-time stamp per thread, so no lock is needed.
 */
#include "package/zip/msdos_time.h"

namespace pkg::zip {

uint32_t PackDosDateTime(const orvl::platform::LocalDateTime& local) noexcept {
    if (local.year < 1980) return kEarliestDosDateTime;
    if (local.year > 2107) return kLatestDosDateTime;
    // 2024-03-15 10:30:45 gives date 0x586F and time 0x53D6, with 45 seconds stored as 22.
    const uint32_t date = static_cast<uint32_t>(local.year - 1980) << 9 |
                          static_cast<uint32_t>(local.month & 0x0F) << 5 |
                          static_cast<uint32_t>(local.day & 0x1F);
    const uint32_t time = static_cast<uint32_t>(local.hour & 0x1F) << 11 |
                          static_cast<uint32_t>(local.minute & 0x3F) << 5 |
                          static_cast<uint32_t>((local.second / 2) & 0x1F);
    return date << 16 | time;
}

uint32_t DosDateTimeFromCalendarTime(int64_t calendarTime) noexcept {
    // Adding one to this value would overflow.
    if (calendarTime == INT64_MAX) return kLatestDosDateTime;
    // Round to an even second: floor((t + 1) / 2) * 2, also for negative t.
    const int64_t t = calendarTime + 1;
    // The double remainder is 0 or 1 even for negative t: calendar time -4 gives t = -3, remainder
    // 1 and result -4, while 5 gives 6.
    const int64_t even = t - (((t % 2) + 2) % 2);
    orvl::platform::LocalDateTime local;
    if (!orvl::platform::ToLocalDateTime(even, local)) {
        // A failed conversion clamps to the end of the range on its side of zero.
        return even < 0 ? kEarliestDosDateTime : kLatestDosDateTime;
    }
    return PackDosDateTime(local);
}

uint32_t GetCurrentDosDateTime() noexcept {
    // Entries written in one second share a stamp: the calendar conversion
    // runs once per second, not once per entry.
    struct Last {
        int64_t calendarTime = INT64_MIN;
        uint32_t stamp = 0;
    };
    thread_local Last last;
    const int64_t now = orvl::platform::CurrentCalendarTime();
    if (now != last.calendarTime) {
        last.stamp = DosDateTimeFromCalendarTime(now);
        last.calendarTime = now;
    }
    return last.stamp;
}

}  // namespace pkg::zip
