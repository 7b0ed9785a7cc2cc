/*
 * Checks how a failure becomes a record and how that record reaches the host. SetError fills a
 * TRSError, choosing severity from the code and counting further errors in column, and ToHost
 * shows the same memory as the host's struct. Inside the library failures travel as exceptions,
 * raised by ThrowIf and ThrowUnless among others. The frames at the boundary catch them: CoreFrame
 * answers with a record, or null for success, while ValueFrame and ValueFrameOr answer with a
 * substitute value.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "frame/entry_frame.h"
#include "frame/error.h"

namespace {

// After the first failure the record keeps its code, and column goes from 1 to 2 as the count of
// errors. A null record is accepted and null comes back.
TEST(SetError, FirstFailureStaysAndRepeatsAreCounted) {
    vtrs::TRSError r;
    EXPECT_EQ(SetError(&r, 13, 3), &r);
    EXPECT_EQ(r.domain, 2u);
    EXPECT_EQ(r.code, 13u);
    EXPECT_EQ(r.line, -1);
    EXPECT_EQ(r.column, 1u);
    EXPECT_EQ(r.severity, 2u);
    EXPECT_STREQ(r.message, "Wrong child element");
    SetError(&r, 5, 3);
    EXPECT_EQ(r.code, 13u);
    EXPECT_EQ(r.column, 2u);
    EXPECT_EQ(SetError(nullptr, 1, 1), nullptr);
}

// The given severity is used for some codes and overridden for others. Code 39 keeps what it is
// given, 3 or 1, while code 2 raises a given 1 to 3 and code 3 lowers a given 3 to 1.
TEST(SetError, SeverityFollowsTheCodesClass) {
    struct Case {
        int32_t code, given;
        uint64_t expected;
    };
    const Case cases[] = {
        {3, 3, 1},  {39, 3, 3}, {39, 1, 1}, {2, 1, 3},  {11, 3, 2},
        {43, 3, 2}, {44, 1, 1}, {-5, 2, 2}, {24, 2, 2}, {41, 3, 1},
    };
    for (const Case& c : cases) {
        // A new record for every case, because a failure already stored would keep its own
        // severity.
        vtrs::TRSError r;
        SetError(&r, c.code, c.given);
        EXPECT_EQ(r.severity, c.expected) << c.code;
    }
}

// Severity 1 marks a warning, which a later failure may replace. The count in column is not
// restarted by the replacement: it runs 1, 2, 3, 4 over the four calls.
TEST(SetError, AFailureAfterAWarningTakesTheRecord) {
    vtrs::TRSError r;
    SetError(&r, 3, 3);
    SetError(&r, 7, 3);  // a second warning is only counted
    EXPECT_EQ(r.code, 3u);
    EXPECT_EQ(r.severity, 1u);
    EXPECT_EQ(r.column, 2u);
    SetError(&r, 9, 3);  // a fatal failure replaces the warning and sticks
    EXPECT_EQ(r.code, 9u);
    EXPECT_EQ(r.severity, 3u);
    EXPECT_EQ(r.column, 3u);
    EXPECT_STREQ(r.message, "Invalid parameter(s)");
    SetError(&r, 13, 3);  // later failures are counted
    EXPECT_EQ(r.code, 9u);
    EXPECT_EQ(r.column, 4u);
}

// ToHost makes no copy, so h has to follow later changes to r. The two struct definitions must
// therefore keep the same field order and sizes.
TEST(ErrorRecord, LayoutMatchesTheHostView) {
    vtrs::TRSError r;
    SetError(&r, 13, 3);
    r.caughtCode = 77;
    const ::TRSError* h = vtrs::ToHost(&r);
    EXPECT_EQ(h->domain, 2u);
    EXPECT_EQ(h->code, 13u);
    EXPECT_EQ(h->line, -1);
    EXPECT_EQ(h->message, r.message);
    EXPECT_EQ(h->caughtCode, 77u);
    // Equal addresses show that reserved2 has the same offset in both structs, which a comparison
    // of values could not show.
    EXPECT_EQ(static_cast<const void*>(&h->reserved2), static_cast<const void*>(&r.reserved2));
    r.ClearError();
    // The OR is zero just when every one of the five fields is zero, so one check covers them.
    EXPECT_EQ(h->domain | h->code | h->column | h->severity | h->caughtCode, 0u);
    EXPECT_EQ(h->line, 0);
    EXPECT_EQ(h->message, nullptr);
}

// The arguments are domain and code. Callers must expect two kinds of missing text: an empty
// string, as for code 44 in domain 2, and a null pointer for numbers as large as 0x40000000.
TEST(GetErrorMessage, Tables) {
    EXPECT_STREQ(GetErrorMessage(0, 28), "User abort from limit handler");
    EXPECT_STREQ(GetErrorMessage(0, 17), "Text declaration not at start of external entity");
    EXPECT_STREQ(GetErrorMessage(0, 30), "Generic parser error message");
    EXPECT_STREQ(GetErrorMessage(1, 28), "Checksum is not available.");
    EXPECT_STREQ(GetErrorMessage(2, 43), "A State name is not found in state list.");
    EXPECT_STREQ(GetErrorMessage(3, 23), "Property must have exactly one child element.");
    EXPECT_STREQ(GetErrorMessage(5, 2), "Unknown exception");
    EXPECT_STREQ(GetErrorMessage(99, 6), "Old DLL with New Client Not Supported");
    EXPECT_STREQ(GetErrorMessage(2, 44), "");
    EXPECT_STREQ(GetErrorMessage(4, 7), "");
    EXPECT_EQ(GetErrorMessage(2, 0x40000000u), nullptr);
    EXPECT_EQ(GetErrorMessage(0x40000000u, 1), nullptr);
}

TEST(Throw, ConditionsAndCodes) {
    EXPECT_NO_THROW(orvl::ThrowUnless(true, 4));
    EXPECT_NO_THROW(orvl::ThrowIf(0, 4));
    try {
        // The value is 2 to the power 32, whose low 32 bits are zero. Narrowed to 32 bits it would
        // read as false and nothing would be thrown.
        orvl::ThrowIf(0x100000000ull, 8);  // a condition wider than 32 bits
        FAIL();
    } catch (const orvl::exception& e) {
        // The cast to a reference throws std::bad_cast if the object is not an orvl::error, so it
        // checks the type as well as the code.
        EXPECT_EQ(dynamic_cast<const orvl::error&>(e).code(), 8u);
    }
    EXPECT_THROW(orvl::ThrowUnless(false, 9), orvl::error);
}

// Global, so that the thrown pointer still refers to a live record when the frame hands it out.
vtrs::TRSError g_thrown;
vtrs::TRSError* ThrowsRecord(int) { throw &g_thrown; }
vtrs::TRSError* ThrowsOther(int) { throw orvl::kExportInvalidValue; }
vtrs::TRSError* Succeeds(int) { return nullptr; }

TEST(CoreFrame, TurnsEveryFailureIntoARecord) {
    // A thrown record comes back as itself, not as a copy; the value thrown by ThrowsOther is not
    // a record and is answered with one of domain 4, code 2.
    EXPECT_EQ(orvl::CoreFrame<&ThrowsRecord>::Call(1), vtrs::ToHost(&g_thrown));
    EXPECT_EQ(orvl::CoreFrame<&Succeeds>::Call(1), nullptr);
    const ::TRSError* e = orvl::CoreFrame<&ThrowsOther>::Call(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(e->severity, 3u);
}

// A negative argument makes the body throw, so one function serves both the normal and the failing
// call.
uint32_t CountsOrThrows(int n) {
    if (n < 0) throw std::bad_alloc();
    return static_cast<uint32_t>(n);
}
const char* TextOrThrows(int n) {
    if (n < 0) throw orvl::error(9);
    return "text";
}

TEST(ValueFrame, AnswersTheNeutralOrTheGivenValueWhenTheBodyThrows) {
    EXPECT_EQ((orvl::ValueFrame<&CountsOrThrows>::Call(5)), 5u);
    EXPECT_EQ((orvl::ValueFrame<&CountsOrThrows>::Call(-1)), 0u);
    EXPECT_EQ((orvl::ValueFrame<&TextOrThrows>::Call(-1)), nullptr);
    // The outer parentheses are required: the comma between the template arguments would otherwise
    // split the macro's argument.
    EXPECT_EQ((orvl::ValueFrameOr<&CountsOrThrows, 2u>::Call(-1)), 2u);
    EXPECT_EQ((orvl::ValueFrameOr<&CountsOrThrows, 2u>::Call(7)), 7u);
}

// Every call has to return the same address with unchanged contents, since the threads share the
// record without a lock.
TEST(CoreFrame, TheUnknownExceptionRecordIsConstantAcrossThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so that each writes its own element and the vector never
    // reallocates under them. The lambda copies t because the loop goes on changing it.
    std::vector<const ::TRSError*> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) seen[t] = orvl::CoreFrame<&ThrowsOther>::Call(i);
        });
    for (auto& t : threads) t.join();
    for (const ::TRSError* e : seen) {
        EXPECT_EQ(e, seen[0]);
        EXPECT_EQ(e->code, 2u);
    }
}

}  // namespace
