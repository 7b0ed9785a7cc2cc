/*
 * Checks how calendar moments become 32-bit MS-DOS stamps, with the date in the high half and the
 * time in the low half. Fixed field values test the packing and its limits, while UTC moments
 * built by a helper test the conversion through local time. The time zone is process-wide state,
 * so tests that depend on it pin it first, and the one that changes it pins it again before
 * checking.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "package/zip/msdos_time.h"
#include "zip_test_support.h"

namespace {

using orvl::platform::LocalDateTime;
using pkg::zip::DosDateOf;
using pkg::zip::DosTimeOf;

// Seconds since the epoch of a UTC calendar moment.
int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // The tm structure counts years from 1900 and months from 0. The result doesn't depend on TZ,
    // because timegm reads the fields as UTC.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<int64_t>(timegm(&t));
}

TEST(MsDosTime, PacksDateAndTimeFields) {
    // The year is stored as 2024 - 1980 = 44 and seconds in units of two, so 31 becomes 15.
    // Moments before 1980 give the format's first day at midnight.
    const uint32_t v = pkg::zip::PackDosDateTime(LocalDateTime{2024, 7, 15, 13, 45, 31});
    EXPECT_EQ(DosDateOf(v), (44u << 9) | (7u << 5) | 15u);
    EXPECT_EQ(DosTimeOf(v), (13u << 11) | (45u << 5) | 15u);
    EXPECT_EQ(pkg::zip::PackDosDateTime(LocalDateTime{1979, 12, 31, 23, 59, 59}), 0x00210000u);
    EXPECT_EQ(pkg::zip::PackDosDateTime(LocalDateTime{2107, 12, 31, 23, 59, 59}), 0xFF9FBF7Du);
    // Beyond the format's last year the latest moment is kept rather than
    // letting the year wrap around.
    EXPECT_EQ(pkg::zip::PackDosDateTime(LocalDateTime{2108, 1, 1, 0, 0, 0}), pkg::zip::kLatestDosDateTime);
}

TEST(MsDosTime, CalendarTimeRoundsToEvenSecondsInLocalTime) {
    ziptest::PinTimeZone();
    struct Case {
        int64_t t;
        uint16_t date, time;
    };
    const Case cases[] = {
        {Utc(1979, 6, 1, 10, 0, 0), 0x0021, 0},
        {Utc(1980, 1, 1, 0, 0, 0), 0x0021, 0},
        {Utc(2001, 2, 3, 12, 0, 1), (21 << 9) | (2 << 5) | 3, (12 << 11) | 1},
        {Utc(2001, 2, 3, 12, 0, 2), (21 << 9) | (2 << 5) | 3, (12 << 11) | 1},
        {Utc(2019, 12, 31, 23, 59, 59), (40 << 9) | (1 << 5) | 1, 0},
        {Utc(1969, 12, 31, 23, 59, 59), 0x0021, 0},
    };
    // Odd seconds round up: 12:00:01 is stored as 1, meaning 12:00:02. The carry can cross every
    // field, so the last second of 2019 becomes midnight of the first day of 2020.
    for (const Case& c : cases) {
        const uint32_t v = pkg::zip::DosDateTimeFromCalendarTime(c.t);
        EXPECT_EQ(DosDateOf(v), c.date) << c.t;
        EXPECT_EQ(DosTimeOf(v), c.time) << c.t;
    }
}

TEST(MsDosTime, FollowsTheLocalTimeZone) {
    setenv("TZ", "EST5", 1);
    tzset();
    const uint32_t v = pkg::zip::DosDateTimeFromCalendarTime(Utc(2001, 2, 3, 12, 0, 0));
    ziptest::PinTimeZone();
    // EST5 lies five hours behind UTC, so noon becomes 7 o'clock.
    EXPECT_EQ(DosTimeOf(v), 7u << 11);
}

TEST(MsDosTime, CurrentTimeIsNow) {
    ziptest::PinTimeZone();
    const int64_t before = orvl::platform::CurrentCalendarTime();
    const uint32_t v = pkg::zip::GetCurrentDosDateTime();
    const int64_t after = orvl::platform::CurrentCalendarTime();
    const uint32_t low = pkg::zip::DosDateTimeFromCalendarTime(before);
    const uint32_t high = pkg::zip::DosDateTimeFromCalendarTime(after);
    // Converting both bounds applies the same rounding to them, and with the date in the high half
    // plain integer order is time order.
    EXPECT_GE(v, low);
    EXPECT_LE(v, high);
}

}  // namespace
