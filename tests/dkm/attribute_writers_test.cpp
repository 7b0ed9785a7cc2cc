// The typed attribute writers: defaults, limits, clamping, text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;
using namespace orvl;

// A writer with an open start tag and nothing written yet.
struct OpenTag : Writer {
    // The layers start tag is opened and its text taken away, so text() in a test holds only the
    // attributes, each with its leading space.
    OpenTag() {
        BeginDKMElement(&context, DKMContainerId("layers"));
        Take();
    }
};

// The default is compared at the row's precision: 1.0000000000000002 equals 1 at 15 digits and is
// left out, but differs at 17 digits and is written. A value past a bound is replaced by it with
// code 3, so 500 becomes 200. An infinity writes nothing even when a bound exists, though the
// bound still reports code 3; without one, nothing is reported.
TEST(DKMRealAttribute, DefaultsLimitsAndTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const char* text;
        // An empty optional reaches the writer as a null pointer, which stands for no default or
        // no bound on that side.
        std::optional<double> def, max, min;
        int32_t precision;
        uint32_t writeDefaults;
        const char* expected;
        Outcome outcome;
    } const cases[] = {
        {1.0000000000000002, nullptr, 1.0, {}, {}, 15, 0, "", {}},
        {1.0000000000000002, nullptr, 1.0, {}, {}, 17, 0, " a=\"1.0000000000000002\"", {}},
        {1.5, "1.50", 1.5, {}, {}, 15, 0, "", {}},
        {1.5, "1.50", 1.5, {}, {}, 15, 1, " a=\"1.50\"", {}},
        {500.0, nullptr, 1.0, 200.0, 0.1, 15, 0, " a=\"200\"", {3, 1}},
        {0.05, nullptr, 1.0, 200.0, 0.1, 15, 0, " a=\"0.1\"", {3, 1}},
        {inf, nullptr, {}, 200.0, {}, 15, 0, "", {3, 1}},
        {inf, nullptr, {}, {}, {}, 15, 0, "", {}},
        {nan, "5", {}, {}, {}, 15, 0, "", {}},
        {1.23456, nullptr, {}, {}, {}, 3, 0, " a=\"1.23\"", {}},
        {1.0, "", {}, {}, {}, 15, 0, " a=\"1\"", {}},
        {1e-5, "1.0E-5", {}, {}, {}, 15, 0, " a=\"1.0E-5\"", {}},
        // A text that is not a number text is not written: the value is.
        {12.0, "12px", {}, {}, {}, 15, 0, " a=\"12\"", {}},
        {1.0, "1\"><x", {}, {}, {}, 15, 0, " a=\"1\"", {}},
        {250.0, "250.0", {}, 200.0, {}, 15, 0, " a=\"200\"", {3, 1}},  // the bound replaces the
                                                                       // text
    };
    for (const Case& c : cases) {
        // Each row gets its own tag, because both the text and the recorded warnings add up over
        // the calls on one writer.
        OpenTag w;
        w.context.precision = c.precision;
        w.context.defaultsWritten = c.writeDefaults;
        const TaggedReal value = Real(c.value, c.text);
        ::TRSError* e = vtrs::ToHost(
            WriteDKMRealAttribute(w.context, "a", &value, c.def ? &*c.def : nullptr,
                                  c.max ? &*c.max : nullptr, c.min ? &*c.min : nullptr));
        EXPECT_EQ(w.text(), c.expected) << c.value << " " << (c.text ? c.text : "-");
        EXPECT_EQ(Of(e), c.outcome) << c.value;
    }
    // A null value is the one case here that throws instead of returning an error record.
    OpenTag w;
    EXPECT_THROW(WriteDKMRealAttribute(w.context, "a", nullptr, nullptr, nullptr, nullptr),
                 COrvalis_Export_ErrorCode);
}

TEST(DKMRealAttribute, AnEarlierProblemOfTheCallStays) {
    OpenTag w;
    const double max = 1.0;
    const TaggedReal big = Real(5.0);
    SetError(&w.context.record, 7, 3);  // an invalid-value warning recorded first
    EXPECT_EQ(Of(vtrs::ToHost(WriteDKMRealAttribute(w.context, "a", &big, nullptr, &max, nullptr))),
              (Outcome{7, 1}));
    // The column counts the problems: the earlier one plus the clamp of 5 to 1. The clamp still
    // takes effect, but code 7 is not overwritten by code 3.
    EXPECT_EQ(w.record().column, 2u);
    EXPECT_EQ(w.text(), " a=\"1\"");
}

TEST(DKMIntegerAttributes, ClampAndDefaults) {
    OpenTag w;
    const int32_t def = -1, max = 100, min = -100;
    // A value equal to its default writes nothing and returns null, so "a" is missing from the
    // text below.
    EXPECT_EQ(WriteDKMIntAttribute(w.context, "a", -1, &def, &max, &min), nullptr);
    EXPECT_EQ(Of(vtrs::ToHost(WriteDKMIntAttribute(w.context, "b", 150, &def, &max, &min))),
              (Outcome{3, 1}));
    WriteDKMIntAttribute(w.context, "c", -150, &def, &max, &min);
    const uint32_t udef = 0, umax = 100;
    // 4000000000 does not fit a signed 32-bit integer; read as one it would be negative and escape
    // the upper bound of 100.
    WriteDKMUIntAttribute(w.context, "d", 4000000000u, &udef, &umax, nullptr);
    WriteDKMUIntAttribute(w.context, "e", 0, nullptr, nullptr, nullptr);  // no default: written
    EXPECT_EQ(w.text(), " b=\"100\" c=\"-100\" d=\"100\" e=\"0\"");
    // The clamps of b, c and d each count once.
    EXPECT_EQ(w.record().column, 3u);
}

TEST(DKMFlagAndWordAttributes, Forms) {
    OpenTag w;
    const int32_t zero = 0, one = 1;
    // The raw number is compared with the default, not its truth value: 2 against a default of 1
    // is still written, although both mean true. Only f3, with 0 against 0, is left out.
    WriteDKMFlagAttribute(w.context, "f1", 2, &zero);
    WriteDKMFlagAttribute(w.context, "f2", 2, &one);
    WriteDKMFlagAttribute(w.context, "f3", 0, &zero);
    WriteDKMFlagAttribute(w.context, "f4", 0, &one);
    WriteDKMEnumAttribute(w.context, "t", DKMLayerTypeName, 3, &zero, false);
    WriteDKMEnumAttribute(w.context, "u", DKMLayerTypeName, 0, &zero, false);
    // Each channel keeps its low byte: 256 becomes 00, 255 becomes FF. The next colour equals its
    // default text and is left out.
    WriteDKMColorAttribute(w.context, "c", 256, 255, 0, "#000000");
    WriteDKMColorAttribute(w.context, "d", 0, 0, 0, "#000000");
    WriteDKMBlendModeAttribute(w.context, 11);
    WriteDKMBlendModeAttribute(w.context, 10);
    EXPECT_EQ(
        w.text(),
        " f1=\"true\" f2=\"true\" f4=\"false\" t=\"guide\" c=\"#00FF00\" blendMode=\"multiply\"");
    // The values just outside both ends of the accepted range, since 0 and 3 passed above.
    for (const int32_t bad : {-1, 4}) {
        try {
            WriteDKMEnumAttribute(w.context, "t", DKMLayerTypeName, bad, &zero, false);
            ADD_FAILURE() << bad;
        } catch (const error& e) {
            EXPECT_EQ(e.code(), 9u);
        }
    }
    // An unknown blend mode throws code 7, where the general enum writer throws code 9.
    try {
        WriteDKMBlendModeAttribute(w.context, 23);
        ADD_FAILURE();
    } catch (const error& e) {
        EXPECT_EQ(e.code(), 7u);
    }
}

TEST(DKMPointAndListAttributes, ClampAndLeaveOut) {
    OpenTag w;
    const FixedPoint origin{};
    EXPECT_EQ(WriteDKMPointAttribute(w.context, "p", {0, 0}, &origin), nullptr);
    // Coordinates are in 1/256 units: 256 is written as 1 and -512 as -2.
    EXPECT_EQ(WriteDKMPointAttribute(w.context, "q", {256, -512}, &origin), nullptr);
    // The limit is 115200 * 256 = 29491200, so the first coordinate is over by a single unit; the
    // second, -156250 when divided, is clamped to -115200.
    EXPECT_EQ(
        Of(vtrs::ToHost(WriteDKMPointAttribute(w.context, "r", {29491201, -40000000}, &origin))),
        (Outcome{3, 1}));
    EXPECT_EQ(w.record().column, 1u);  // one warning for the pair
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1};
    WriteDKMRealListAttribute(w.context, "m", m, 16);
    // One NaN among the 16 numbers drops the whole attribute, and so does a null list; neither "n"
    // nor "o" appears.
    m[3] = std::numeric_limits<double>::quiet_NaN();
    WriteDKMRealListAttribute(w.context, "n", m, 16);
    WriteDKMRealListAttribute(w.context, "o", nullptr, 16);
    EXPECT_EQ(w.text(),
              " q=\"1, -2\" r=\"115200, -115200\" m=\"1 0 0 0 0 1 0 0 0 0 1 0 0.5 0 0 1\"");
}

}  // namespace
