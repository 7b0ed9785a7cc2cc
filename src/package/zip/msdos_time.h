// MS-DOS dates and times, the time stamps of zip records. A pair travels as
// one 32-bit value: the date in the high 16 bits, the time in the low 16.
//   date: (year - 1980) << 9 | month << 5 | day
//   time: hour << 11 | minute << 5 | seconds / 2
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pkg::zip {

// 1980-01-01 00:00:00, the earliest moment the format holds.
constexpr uint32_t kEarliestDosDateTime = 0x00210000u;
// 2107-12-31 23:59:58, the latest.
constexpr uint32_t kLatestDosDateTime = 0xFF9FBF7Du;

constexpr uint16_t DosDateOf(uint32_t dateTime) { return static_cast<uint16_t>(dateTime >> 16); }
constexpr uint16_t DosTimeOf(uint32_t dateTime) { return static_cast<uint16_t>(dateTime & 0xFFFFu); }
constexpr uint32_t MakeDosDateTime(uint16_t date, uint16_t time) { return uint32_t{date} << 16 | time; }

// Packs a local calendar moment. Years before 1980 give the earliest moment,
// years after 2107 the latest; odd seconds are rounded down.
uint32_t PackDosDateTime(const orvl::platform::LocalDateTime& local) noexcept;

// The time stamp of a calendar time: one second is added and the result
// rounded down to an even second (so an odd second rounds up), then it is
// taken in local time. A time the system cannot convert gives the earliest
// moment.
uint32_t DosDateTimeFromCalendarTime(int64_t calendarTime) noexcept;

// The time stamp of the current moment.
uint32_t GetCurrentDosDateTime() noexcept;

}  // namespace pkg::zip
