// The JSX handler bridge's own rules (its table and record, the JSX forms
// it rebuilds, its older, whole-element and pair entries, the values it
// supplies, its failure guard) and the interface's slot order and
// answering operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "handler_checks.h"
#include "jsx_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace jsx_test;
namespace route = jsx_route;

// Flat arguments go through the bridge's entries into a recording handler, and the tests read back
// the parameters an operation received. The handler's order lists the slots reached and its answer
// is what operations return; both stay until cleared or reset, so a test that reuses one handler
// clears between groups. Tests that draw on an ArgumentStore bind the library first. The last two
// tests look at the interface itself: the default answers of its operations and its slot order.
// Reals made here carry fixed tag words and a null text unless one is given.
TaggedReal Tagged(double value, const char* text = nullptr) {
    return TaggedReal{value, 0x7A5E01FEu, 0x02FE7A5Eu, text};
}

// The tuple's indexes count the operation's parameters, not the entry's arguments. The two can
// differ: the style mask is the fourth argument of EdgesLineTo after the writer, but arrives as
// parameters 3, 4 and 5, counted from 0.
template <class Row>
const auto& LastOf(const RecordingHandler& h) {
    return h.Last<Row>();
}

TEST(JSXBridge, TableAndRecord) {
    const OrvalisJSXWriterSuite& bridge = Bridge();
    EXPECT_EQ(bridge.count, 212u);
    // The count includes its own word, so 212 means entries 1 to 211. Copying 220 words also takes
    // in the eight behind the last entry, which must be zero.
    uint64_t words[220];
    std::memcpy(words, &bridge, sizeof words);
    for (int k = 1; k <= 211; ++k) EXPECT_NE(words[k], 0u) << "entry " << k;
    for (int k = 212; k < 220; ++k) EXPECT_EQ(words[k], 0u) << "nothing behind the count, " << k;
    TRSError* record = GetJSXBridgeErrorRecord();
    // The record has one fixed address, which lets other tests recognise it by pointer. The DKM
    // bridge has a different one, so a failure also shows which bridge it came from.
    EXPECT_EQ(record, GetJSXBridgeErrorRecord());
    EXPECT_NE(record, GetDKMBridgeErrorRecord());
    EXPECT_EQ(record->domain, 4u);
    EXPECT_EQ(record->code, 2u);
    EXPECT_EQ(record->severity, 3u);
    EXPECT_EQ(record->line, 0);
    EXPECT_EQ(record->column, 0u);
    EXPECT_STREQ(record->message, "Unknown exception");
}

TEST(JSXBridge, RebuildsTheJSXForms) {
    client_test::BindLibrary();
    const OrvalisJSXWriterSuite& b = Bridge();
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);

    // The style mask: bits 0, 1, 2 as three flags, higher bits dropped.
    struct MaskCase {
        uint32_t mask;
        bool bit0, bit1, bit2;
    };
    // Mask 5 is binary 101 and gives true, false, true. Mask 8 sets bit 3 alone, so all three
    // flags must be false.
    for (const MaskCase& c : {MaskCase{5, true, false, true}, MaskCase{8, false, false, false}}) {
        ASSERT_EQ(b.EdgesLineTo(w, 10, -20, 1, c.mask), nullptr);
        const auto& line = LastOf<route::Operation_EdgesLineTo>(h);
        EXPECT_EQ(std::get<3>(line).value, c.bit0) << c.mask;
        EXPECT_EQ(std::get<4>(line).value, c.bit1) << c.mask;
        EXPECT_EQ(std::get<5>(line).value, c.bit2) << c.mask;
    }

    // Optional integers: null stays null; values arrive as copies.
    ASSERT_EQ(b.CubicsEndGroup(w, nullptr, nullptr), nullptr);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_CubicsEndGroup>(h)).present);
    EXPECT_FALSE(std::get<1>(LastOf<route::Operation_CubicsEndGroup>(h)).present);
    class Writing : public RecordingHandler {
    public:
        // The entry takes pointers to const, the operation pointers it may write through. Writing
        // 70 and 80 here while the caller's ax and ay stay 7 and 8 proves that the bridge passes
        // its own copies.
        TRSError* CubicsEndGroup(int32_t* x, int32_t* y) override {
            seen = x != nullptr && y != nullptr && *x == 7 && *y == 8;
            *x = 70;
            *y = 80;
            return nullptr;
        }
        bool seen = false;
    } writing;
    const int32_t ax = 7, ay = 8;
    ASSERT_EQ(b.CubicsEndGroup(AsHandle(writing), &ax, &ay), nullptr);
    EXPECT_TRUE(writing.seen);
    EXPECT_EQ(ax, 7);
    EXPECT_EQ(ay, 8);

    // The symbol instance: the optional matrix, and depth (argument 35)
    // after keepOnStage (argument 36) in the operation's order.
    const TaggedReal zero = Tagged(0.0);
    double values[16];
    // Sixteen distinct values, 0 to 22.5, so that a swapped or dropped element shows in the
    // comparison.
    for (int k = 0; k < 16; ++k) values[k] = k * 1.5;
    for (const double* m : {static_cast<const double*>(nullptr), static_cast<const double*>(values)}) {
        ASSERT_EQ(b.BeginDOMSymbolInstance(w, "item", 0, "n", 0, 0, 0, m, &zero, &zero, &zero, &zero,
                                           &zero, &zero, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 1,
                                           nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                           0, 17, 1),
                  nullptr);
        const auto& kept = LastOf<route::Operation_BeginDOMSymbolInstance>(h);
        EXPECT_EQ(std::get<5>(kept).present, m != nullptr);
        if (m != nullptr) {
            EXPECT_EQ(std::memcmp(std::get<5>(kept).matrix.values, values, sizeof values), 0);
        }
        EXPECT_TRUE(std::get<21>(kept).value) << "keepOnStage";
        // The depth check is the one that catches a swap: 17 taken as keepOnStage would still be
        // true, but depth would then be 1.
        EXPECT_EQ(std::get<22>(kept).value, 17u) << "depth";
    }

    // Private attributes are wrapped, not taken over; the namespace URI
    // comes before the prefix as in the entry.
    ArgumentStore store;
    // With a null handle the second call below would only repeat the null case.
    ASSERT_NE(store.privHandle(), nullptr);
    ASSERT_EQ(b.BeginNamespacedElement(w, "el", nullptr, "urn:x", "p"), nullptr);
    EXPECT_FALSE(std::get<1>(LastOf<route::Operation_BeginNamespacedElement>(h)).present);
    ASSERT_EQ(b.BeginNamespacedElement(w, "el", store.privHandle(), "urn:x", "p"), nullptr);
    const auto& ns = LastOf<route::Operation_BeginNamespacedElement>(h);
    EXPECT_EQ(std::get<1>(ns).handle, store.privHandle());
    EXPECT_STREQ(std::get<2>(ns).value, "urn:x");
    EXPECT_STREQ(std::get<3>(ns).value, "p");
    ASSERT_EQ(b.EndNamespacedElement(w, "el", "urn:x", "p"), nullptr);
    // The End operation has no private attributes, so the URI moves up from index 2 to index 1.
    EXPECT_STREQ(std::get<1>(LastOf<route::Operation_EndNamespacedElement>(h)).value, "urn:x");

    // The path entries' flags reach the operations; closing carries a point;
    // the transform's seven reals keep their order.
    const TaggedReal x = Tagged(1.5, "1.5"), y = Tagged(-2.0);
    ASSERT_EQ(b.PathLineTo(w, &x, &y, 2, 1), nullptr);
    const auto& line = LastOf<route::Operation_PathLineTo>(h);
    EXPECT_EQ(std::get<2>(line).value, 2u);
    EXPECT_TRUE(std::get<3>(line).value);
    ASSERT_EQ(b.PathClosePath(w, &x, &y), nullptr);
    const auto& close = LastOf<route::Operation_PathClosePath>(h);
    // This compares pointers, not characters: the text must arrive as the caller's own string, not
    // a copy.
    EXPECT_EQ(std::get<0>(close).value.GetText(), x.text);
    EXPECT_EQ(std::get<1>(close).value.GetValue(), -2.0);
    TaggedReal t[7];
    // Each real holds its position plus 0.25, so 3.25 in scaleY means the fourth argument and 5.25
    // in skewX the sixth.
    for (int k = 0; k < 7; ++k) t[k] = Tagged(k + 0.25);
    // The seventh is a NaN, which must pass through unchanged. It equals nothing, itself included,
    // hence the isnan check below.
    t[6].value = std::nan("");
    ASSERT_EQ(b.WriteTransform(w, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6]), nullptr);
    const CKTTransform& transform = std::get<0>(LastOf<route::Operation_WriteTransform>(h)).value;
    EXPECT_EQ(transform.x.GetValue(), 0.25);
    EXPECT_EQ(transform.scaleY.GetValue(), 3.25);
    EXPECT_EQ(transform.skewX.GetValue(), 5.25);
    EXPECT_TRUE(std::isnan(transform.skewY.GetValue()));
}

TEST(JSXBridge, OlderWholeAndPairedEntries) {
    client_test::BindLibrary();
    const OrvalisJSXWriterSuite& b = Bridge();
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);

    // The older forms reach the newer operations with their defaults.
    ArgumentStore store;
    std::apply([&](auto... a) { return b.BeginDOMFontItem(w, a...); }, ArgsOf<39>(store, 1));
    // Entry 39 has no argument for this last parameter; the bridge supplies -1.
    EXPECT_EQ(std::get<12>(LastOf<route::Operation_BeginDOMFontItem2>(h)).value, -1);
    std::apply([&](auto... a) { return b.BeginDOMInputText(w, a...); }, ArgsOf<102>(store, 1));
    std::apply([&](auto... a) { return b.BeginDOMDynamicText(w, a...); }, ArgsOf<104>(store, 1));
    std::apply([&](auto... a) { return b.BeginDOMStaticText(w, a...); }, ArgsOf<106>(store, 1));
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMInputText2>(h)).value.includeOutlines);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMDynamicText2>(h)).value.includeOutlines);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMStaticText2>(h)).value.includeOutlines);
    // These are slots, not entry numbers: the font item is 64, then input, dynamic and static text
    // are 40, 42 and 44.
    EXPECT_EQ(h.order, (std::vector<int>{64, 40, 42, 44}));
    // WriteInclude is no older form here: it carries its own parameters.
    h.Clear();
    ASSERT_EQ(b.WriteInclude(w, "lib/a.xml", 3, 1, "id", 9), nullptr);
    const auto& include = LastOf<route::Operation_WriteInclude>(h);
    EXPECT_EQ(std::get<1>(include).value, 3);
    EXPECT_STREQ(std::get<3>(include).value, "id");
    EXPECT_EQ(std::get<4>(include).value, 9u);

    // Four End twins answer null and call nothing; the constant width is a
    // pair that reaches the handler twice.
    h.Clear();
    // A made-up pointer that is only compared. With it, a null answer from an End twin shows that
    // the bridge answered by itself instead of passing on the handler's answer.
    h.answer = reinterpret_cast<TRSError*>(uintptr_t{0x40});
    for (auto end : {b.EndVideoDataHRefs, b.EndClassDefinition, b.EndMorphCurves, b.EndExternal})
        EXPECT_EQ(end(w), nullptr);
    EXPECT_TRUE(h.order.empty());
    const TaggedReal left = Tagged(1.0, "1"), right = Tagged(2.0);
    EXPECT_EQ(b.BeginConstantWidth(w, &left, &right), h.answer);
    EXPECT_EQ(b.EndConstantWidth(w), h.answer);
    EXPECT_EQ(b.BeginMorphCurves(w, 1, 2, 3, 4, 5, 6, 7, 8, 1), h.answer);
    // BeginMorphCurves adds one call, 164, while its End twin above added none. The constant width
    // adds one for each half, 202 and 203.
    EXPECT_EQ(h.order, (std::vector<int>{202, 203, 164}));
    const auto& width = LastOf<route::Operation_BeginConstantWidth>(h);
    EXPECT_EQ(std::get<0>(width).value.GetText(), left.text);
    EXPECT_EQ(std::get<1>(width).value.GetValue(), 2.0);
    // Without this reset the calls below would answer 0x40 and fail their null checks.
    h.answer = nullptr;

    // Values the entries lack: the linear gradient's focal point, the blur's
    // knockout and strength.
    ASSERT_EQ(b.BeginLinearGradientAsPaint(w, 1, 1), nullptr);
    const CKTGradient& gradient =
        std::get<0>(LastOf<route::Operation_BeginLinearGradientAsPaint>(h)).value;
    EXPECT_EQ(gradient.spreadMethod, 1u);
    EXPECT_EQ(gradient.focalPointRatio.GetValue(), 0.0);
    // A null text marks a real the bridge made from a number, as opposed to one passed on from the
    // caller.
    EXPECT_EQ(gradient.focalPointRatio.GetText(), nullptr);
    const TaggedReal blur = Tagged(3.0, "3");
    ASSERT_EQ(b.WriteBlurFilter(w, &blur, &blur, 2, 1), nullptr);
    const CDKMFilterCommon& filter = std::get<0>(LastOf<route::Operation_WriteBlurFilter>(h)).value;
    EXPECT_FALSE(filter.knockout);
    EXPECT_EQ(filter.strength.GetValue(), 1.0);
    EXPECT_EQ(filter.strength.GetText(), nullptr);
    EXPECT_TRUE(filter.isEnabled);

    // The document's argument 9 is not read.
    auto args = ArgsOf<21>(store, 1);
    std::apply([&](auto... a) { return b.BeginDOMDocument(w, a...); }, args);
    // Taken as a copy, because the next call records the same operation again and a reference
    // would then compare the new record with itself.
    const auto first = LastOf<route::Operation_BeginDOMDocument>(h);
    // Tuple index 8 is argument 9, counted from 1 after the writer. Its neighbour at index 9 is
    // read and becomes dkmVersion.
    std::get<8>(args) = "anything";
    std::apply([&](auto... a) { return b.BeginDOMDocument(w, a...); }, args);
    EXPECT_TRUE(SameTuple(first, LastOf<route::Operation_BeginDOMDocument>(h)));
    const CDKDocumentAttributes2& document = std::get<0>(first).value;
    EXPECT_EQ(document.dkmVersion, std::get<9>(args));
    EXPECT_EQ(document.scaleContentWithStage, std::get<95>(args) == 1);
}

TEST(JSXBridge, FailuresAreGuarded) {
    handler_checks::CheckFailuresAreGuarded<jsx_test::JSXVocab>();
    // A null real is refused with the same record.
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);
    const TaggedReal y = Tagged(1.0);
    // The null is tried once as the second real and once as the first. In both cases the bridge
    // must refuse before it calls the operation, which the empty order confirms.
    EXPECT_EQ(Bridge().PathClosePath(w, &y, nullptr), GetJSXBridgeErrorRecord());
    EXPECT_EQ(Bridge().BeginConstantWidth(w, nullptr, &y), GetJSXBridgeErrorRecord());
    EXPECT_TRUE(h.order.empty());
}

// The operations with a body answer null on a handler that keeps them.
class PureOnlyHandler : public IJSXHandler {
public:
// Overrides an operation without a body to answer 0x10, the value ExpectDefaultAnswer looks for.
// The names come as a parenthesised list, so std::tie followed by it forms a call that uses each
// parameter and keeps unused-parameter warnings away.
#define ORVL_TEST_OVERRIDE_Pure(name, params, names)            \
    TRSError* name params override {                            \
        static_cast<void>(std::tie names);                      \
        return reinterpret_cast<TRSError*>(uintptr_t{0x10});    \
    }
// Expands to nothing, so the interface's own body stays in force. An operation marked Null that
// had no body would leave this class abstract, and the test would not compile.
#define ORVL_TEST_OVERRIDE_Null(name, params, names)
// The body column, Pure or Null, is pasted into the macro name and so picks one of the two forms
// above for each row.
#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    ORVL_TEST_OVERRIDE_##body(name, params, names)
#include "client/jsx_handler_ops.def"
#undef ORVL_TEST_OVERRIDE_Pure
#undef ORVL_TEST_OVERRIDE_Null
};

TEST(JSXHandlerInterface, TheSixteenOperationsWithABodyAnswerNull) {
    PureOnlyHandler handler;
    handler_checks::ExpectDefaultAnswers<jsx_test::JSXVocab, kJSXCountedEntries>(handler);
    const CKTReal x(1.0);
    // These two are called directly on the handler, without the bridge, so the null comes from the
    // interface's own bodies.
    EXPECT_EQ(handler.PathClosePath(x, x), nullptr);
    EXPECT_EQ(handler.EdgesCurveTo(1, 2, 3, 4, false, true, false, true), nullptr);
}

// The slot order against the DKM interface's: runs of the same operations,
// and the JSX names of paints, strokes and their styles.
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) #name,
// Slots count from 1, so the name of DKM slot n is at index n - 1.
constexpr std::string_view kDKMNames[] = {
#include "client/dkm_handler_ops.def"
};

TEST(JSXHandlerInterface, SlotsFollowTheDKMInterface) {
    struct Run {
        int jsxFirst, jsxLast, dkmFirst;
        std::string_view from, to;  // the DKM name's part that the JSX name replaces
    };
    // Each run maps consecutive JSX slots to consecutive DKM slots. For JSX slot 90 the run
    // starting at 89 gives DKM slot 92 + 1 = 93, and AsPaint is added to that name. For slot 121
    // it is DKM slot 124 with FillStyle replaced by Paint. The runs leave out 88, 202 and 203,
    // which are checked by name after the loop.
    const Run runs[] = {
        {1, 34, 1, "", ""},           {35, 35, 35, "WriteInclude2", "WriteInclude"},
        {36, 63, 36, "", ""},         {64, 69, 66, "", ""},
        {70, 87, 74, "", ""},         {89, 95, 92, "", "AsPaint"},
        {96, 105, 99, "", ""},        {106, 117, 109, "", "AsStroke"},
        {118, 120, 121, "", ""},      {121, 122, 124, "FillStyle", "Paint"},
        {123, 124, 126, "StrokeStyle", "Stroke"}, {125, 194, 128, "", ""},
        {195, 200, 202, "", ""},      {201, 201, 214, "", ""},
    };
    auto jsxName = [](int slot) { return route::kOperationNames[slot - 1]; };
    for (const Run& run : runs) {
        for (int s = run.jsxFirst; s <= run.jsxLast; ++s) {
            std::string expected(kDKMNames[run.dkmFirst + (s - run.jsxFirst) - 1]);
            if (!run.from.empty()) {
                // If the DKM name lacks the part to replace, find gives npos and replace throws
                // out_of_range, so a wrong run fails the test instead of passing unnoticed.
                expected.replace(expected.find(run.from), run.from.size(), run.to);
            } else {
                // An empty from means the suffix is appended; with an empty to as well, both
                // interfaces must use the same name.
                expected += run.to;
            }
            EXPECT_EQ(jsxName(s), expected) << "slot " << s;
        }
    }
    EXPECT_EQ(jsxName(88), "WriteTransform");
    EXPECT_EQ(jsxName(202), "BeginConstantWidth");
    EXPECT_EQ(jsxName(203), "EndConstantWidth");
    // With the runs and the three single names, this total leaves no slot unchecked.
    EXPECT_EQ(std::size(route::kOperationNames), 203u);
    static_assert(route::Operation_BeginDOMDocument::kEntry == 21);
    // Slot and entry are separate numberings: PathMoveTo is the 81st operation but suite entry 7.
    // Mixing them up would call the wrong function.
    static_assert(route::Operation_PathMoveTo::kSlot == 81 && route::Operation_PathMoveTo::kEntry == 7);
    static_assert(route::Operation_BeginConstantWidth::kEntry == 210);
    static_assert(route::Operation_BeginDOMFontItem2::kEntry == 197);
    static_assert(route::Operation_WriteExternal::kEntry == 192);
}

}  // namespace
}  // namespace orvl::client_tests
