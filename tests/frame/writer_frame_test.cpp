// The writer frame with a policy of its own: what the policy decides (where
// a caught code goes, whether the entry then ends with the record) is kept
// apart from what the frame shape decides (refusal, clearing, the result).
#include <gtest/gtest.h>

#include "frame/writer_frame.h"

namespace {

struct Context {
    vtrs::TRSError record;
};

// Keeps the code of a caught orvl::error in caughtCode without recording it
// and ends the entry with the record; anything else is recorded as the
// frame's code.
struct KeepCodePolicy {
    using Context = ::Context;
    static bool RecordCaught(Context& w, int32_t unexpectedCode) {
        try {
            throw;
        } catch (const orvl::error& e) {
            w.record.caughtCode = e.code();
            return true;
        } catch (...) {
            SetError(&w.record, unexpectedCode, ORVALIS_SEVERITY_FATAL);
            return false;
        }
    }
};

template <orvl::FrameShape Shape, typename Body>
::TRSError* Framed(Context& w, Body&& body) {
    return orvl::RunWriterFrame<KeepCodePolicy, Shape>(w, orvl::kCodeUnknownWriterError, body);
}

TEST(WriterFrame, ThePolicyDecidesWhatACaughtFailureLeaves) {
    Context w;
    // Nothing recorded, yet the policy ends the entry with the record.
    EXPECT_EQ(Framed<orvl::kFullFrame>(w, [] { orvl::ThrowError(5); }), vtrs::ToHost(&w.record));
    EXPECT_EQ(w.record.severity, 0u);
    EXPECT_EQ(w.record.caughtCode, 5u);
    // A record of severity 0 refuses nothing; the next full frame clears it.
    int runs = 0;
    EXPECT_EQ(Framed<orvl::kFullFrame>(w, [&] { ++runs; }), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.record.caughtCode, 0u);

    // Anything else takes the frame's code and makes later calls refused.
    EXPECT_EQ(Framed<orvl::kFullFrame>(w, [] { throw 1; }), vtrs::ToHost(&w.record));
    EXPECT_EQ(w.record.code, 11u);
    EXPECT_EQ(w.record.severity, 2u);  // the class of code 11
    EXPECT_EQ(Framed<orvl::kReducedFrame>(w, [&] { ++runs; }), vtrs::ToHost(&w.record));
    EXPECT_EQ(runs, 1);
    // The property shape runs whatever the record holds.
    EXPECT_EQ(Framed<orvl::kPropertyFrame>(w, [&] { ++runs; }), vtrs::ToHost(&w.record));
    EXPECT_EQ(runs, 2);
}

}  // namespace
