// The DKM handler adapters' own rules: the bridge's rebuilding of flat
// forms, its older and whole-element entries, its failure guard; the writer
// handler's loading, hand-over, argument check, whole elements, dropped
// values and flattening; the interface's answering operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>

#include "client/handler_conventions.h"
#include "handler_checks.h"
#include "dkm_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace dkm_test;
using client_test::DKMCalls;
namespace route = dkm_route;

// Both tags carry the values under which a real's text is accepted, so a test that wants the text
// refused spoils a tag afterwards. With the default null text the real is a bare number.
TaggedReal Tagged(double value, const char* text = nullptr) {
    return TaggedReal{value, 0x7A5E01FEu, 0x02FE7A5Eu, text};
}

// Deduces the row's own tuple type and hands back a reference, so a test that compares two calls
// of the same operation must copy the first result before making the second call.
template <class Row>
const auto& LastOf(const RecordingHandler& h) {
    return h.Last<Row>();
}

// ---- The bridge -----------------------------------------------------------------

TEST(DKMBridge, TableAndRecord) {
    const OrvalisDKMWriterSuite& bridge = Bridge();
    // The count covers the entries and not itself: the table is 237 words long, the count in word
    // 0 and entries 1 to 236 after it.
    EXPECT_EQ(bridge.count, 236u);
    TRSError* record = GetDKMBridgeErrorRecord();
    // The same address must come back from each call, because other tests recognise a guarded
    // failure by comparing pointers with this record.
    EXPECT_EQ(record, GetDKMBridgeErrorRecord());
    EXPECT_EQ(record->domain, 4u);
    EXPECT_EQ(record->code, 2u);
    EXPECT_EQ(record->severity, 3u);
    EXPECT_EQ(record->line, 0);
    EXPECT_EQ(record->column, 0u);
    EXPECT_STREQ(record->message, "Unknown exception");
}

TEST(DKMBridge, RebuildsFlatFormsByTheirRules) {
    const OrvalisDKMWriterSuite& b = Bridge();
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);

    // A real keeps its text only with both tags right.
    TaggedReal x = Tagged(1.5, "1.50");
    // Spoiling one tag is enough. The value 1.5 still crosses and only the text "1.50" is dropped,
    // while y, with both tags intact, keeps its text pointer uncopied.
    x.tag2 = 0;
    const TaggedReal y = Tagged(-2.0, "-2");
    ASSERT_EQ(b.WritePoint(w, &x, &y), nullptr);
    const auto& point = LastOf<route::Operation_WritePoint>(h);
    EXPECT_EQ(std::get<0>(point).value.GetValue(), 1.5);
    EXPECT_EQ(std::get<0>(point).value.GetText(), nullptr);
    EXPECT_EQ(std::get<1>(point).value.GetText(), y.text);

    // Only a flag of 1 is true; colour channels keep their low 8 bits.
    ASSERT_EQ(b.WriteTLFFont(w, "a", "b", 2, 1), nullptr);
    // The two flags went in as 2 and 1. A nonzero value is not enough, so 2 arrives as false.
    EXPECT_FALSE(std::get<2>(LastOf<route::Operation_WriteTLFFont>(h)).value);
    EXPECT_TRUE(std::get<3>(LastOf<route::Operation_WriteTLFFont>(h)).value);
    // All bits set includes bit 0, so this case tells a comparison with 1 from a mere test of the
    // lowest bit.
    ASSERT_EQ(b.WriteTLFFont(w, "a", "b", 0xFFFFFFFFu, 0), nullptr);
    EXPECT_FALSE(std::get<2>(LastOf<route::Operation_WriteTLFFont>(h)).value);
    const TaggedReal alpha = Tagged(0.5);
    // Each channel is masked and not clamped: 0x1FF becomes 0xFF, 0x100 becomes 0, and 0xAB is
    // unchanged.
    ASSERT_EQ(b.WriteColorItem(w, 0x1FF, 0x100, 0xAB, &alpha), nullptr);
    EXPECT_TRUE(std::get<0>(LastOf<route::Operation_WriteColorItem>(h)).value == CKTColor(0xFF, 0, 0xAB));

    // The style mask: bits 0, 1, 2 as three flags, higher bits ignored.
    struct MaskCase {
        // One mask as passed to the entry, with the three flags the handler must receive for it.
        uint32_t mask;
        bool bit0, bit1, bit2;
    };
    // 5 is binary 101, so bits 0 and 2 are set. 8 has only bit 3 and gives three false flags. 0xF2
    // has bit 1 set among its low three, and its high four bits must not leak into the flags.
    for (const MaskCase& c : {MaskCase{5, true, false, true}, MaskCase{8, false, false, false},
                              MaskCase{0xF2, false, true, false}}) {
        // The command flag, 1 here, is a separate argument from the mask, so it must arrive as
        // true in all three cases, even when the mask yields no flag.
        ASSERT_EQ(b.EdgesLineTo(w, 10, -20, 1, c.mask), nullptr);
        const auto& line = LastOf<route::Operation_EdgesLineTo>(h);
        EXPECT_EQ(std::get<0>(line).value, 10);
        EXPECT_EQ(std::get<1>(line).value, -20);
        EXPECT_TRUE(std::get<2>(line).value);
        EXPECT_EQ(std::get<3>(line).value, c.bit0) << c.mask;
        EXPECT_EQ(std::get<4>(line).value, c.bit1) << c.mask;
        EXPECT_EQ(std::get<5>(line).value, c.bit2) << c.mask;
    }

    // Optional integers: null stays null; values arrive as copies.
    ASSERT_EQ(b.CubicsEndGroup(w, nullptr, nullptr), nullptr);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_CubicsEndGroup>(h)).present);
    const int32_t ax = 7, ay = 8;
    h.before = [] {};
    // The operation takes pointers to mutable integers while the entry takes pointers to const
    // ones. This handler writes through its pointers to show that they lead to the bridge's copies
    // and not to the caller's ax and ay.
    class Writing : public RecordingHandler {
    public:
        TRSError* CubicsEndGroup(int32_t* x, int32_t* y) override {
            // The null test comes before the reads, but the writes below it are unconditional, so
            // this handler may only be called with both integers present.
            seen = x != nullptr && y != nullptr && *x == 7 && *y == 8;
            *x = 70;
            *y = 80;
            return nullptr;
        }
        bool seen = false;
    } writing;
    ASSERT_EQ(b.CubicsEndGroup(AsHandle(writing), &ax, &ay), nullptr);
    EXPECT_TRUE(writing.seen);
    EXPECT_EQ(ax, 7);
    EXPECT_EQ(ay, 8);

    // The optional matrix and private attributes.
    TaggedReal zero = Tagged(0.0);
    // The sixteen values run from 0 to 22.5 in steps of 1.5 and are all different, so an element
    // copied to the wrong place shows in the byte comparison.
    double values[16];
    for (int k = 0; k < 16; ++k) values[k] = k * 1.5;
    // The null pass comes first, then the filled one. Both go through the same handler, and the
    // kept tuple is fetched anew after each call.
    for (const double* m : {static_cast<const double*>(nullptr), static_cast<const double*>(values)}) {
        ASSERT_EQ(b.BeginDOMSymbolInstance(w, "item", 0, "n", 0, 0, 0, m, &zero, &zero, &zero, &zero,
                                           &zero, &zero, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, nullptr, 0),
                  nullptr);
        const auto& kept = std::get<5>(LastOf<route::Operation_BeginDOMSymbolInstance>(h));
        EXPECT_EQ(kept.present, m != nullptr);
        if (m != nullptr) {
            EXPECT_EQ(std::memcmp(kept.matrix.values, values, sizeof values), 0);
        }
    }
    ArgumentStore store;
    ASSERT_NE(store.privHandle(), nullptr);
    ASSERT_EQ(b.BeginNamespacedElement(w, "el", nullptr, "p", "urn:x"), nullptr);
    EXPECT_FALSE(std::get<1>(LastOf<route::Operation_BeginNamespacedElement>(h)).present);
    ASSERT_EQ(b.BeginNamespacedElement(w, "el", store.privHandle(), "p", "urn:x"), nullptr);
    const auto& ns = LastOf<route::Operation_BeginNamespacedElement>(h);
    // The same handle must come out as went in. The store still owns it, which is why the bridge
    // may wrap it for the call but not keep or release it.
    EXPECT_EQ(std::get<1>(ns).handle, store.privHandle()) << "wrapped, not taken over";
    EXPECT_STREQ(std::get<2>(ns).value, "urn:x") << "the namespace before the prefix";
    EXPECT_STREQ(std::get<3>(ns).value, "p");
}

TEST(DKMBridge, OlderEntriesReachTheNewerOperationsWithTheirDefaults) {
    const OrvalisDKMWriterSuite& b = Bridge();
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);
    // The older entry takes only the path. The other four arguments of the newer operation, 2,
    // true, null and 0, are supplied by the bridge.
    ASSERT_EQ(b.WriteInclude(w, "lib/a.xml"), nullptr);
    const auto& include = LastOf<route::Operation_WriteInclude2>(h);
    EXPECT_STREQ(std::get<0>(include).value, "lib/a.xml");
    EXPECT_EQ(std::get<1>(include).value, 2);
    EXPECT_TRUE(std::get<2>(include).value);
    EXPECT_EQ(std::get<3>(include).value, nullptr);
    EXPECT_EQ(std::get<4>(include).value, 0u);

    ArgumentStore store;
    // Clearing drops the include call, so that the order checked at the end holds just the four
    // calls below.
    h.Clear();
    std::apply([&](auto... a) { return b.BeginDOMFontItem(w, a...); }, store.ArgsOf<39>(1));
    // The older font entry has no argument for this position, so the bridge fills in -1.
    EXPECT_EQ(std::get<12>(LastOf<route::Operation_BeginDOMFontItem2>(h)).value, -1);
    std::apply([&](auto... a) { return b.BeginDOMInputText(w, a...); }, store.ArgsOf<101>(0));
    std::apply([&](auto... a) { return b.BeginDOMDynamicText(w, a...); }, store.ArgsOf<103>(0));
    std::apply([&](auto... a) { return b.BeginDOMStaticText(w, a...); }, store.ArgsOf<105>(0));
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMInputText2>(h)).value.includeOutlines);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMDynamicText2>(h)).value.includeOutlines);
    EXPECT_FALSE(std::get<0>(LastOf<route::Operation_BeginDOMStaticText2>(h)).value.includeOutlines);
    // The handler logs operation numbers, which differ from entry numbers: the font call through
    // entry 39 is logged as 66, and the text calls through entries 101, 103 and 105 as 40, 42 and
    // 44.
    EXPECT_EQ(h.order, (std::vector<int>{66, 40, 42, 44}));
}

TEST(DKMBridge, WholeElementsAndSuppliedValues) {
    const OrvalisDKMWriterSuite& b = Bridge();
    RecordingHandler h;
    OrvalisWriter* w = AsHandle(h);
    // A made-up address that is only compared here and never read. Being non-null, it shows
    // whether an entry passes on the handler's answer or gives its own.
    h.answer = reinterpret_cast<TRSError*>(uintptr_t{0x40});
    // The End twins answer null and call nothing, whatever the handler says.
    for (auto end : {b.EndVideoDataHRefs, b.EndClassDefinition, b.EndMorphCurves, b.EndExternal,
                     b.EndConstantWidth, b.EndWidthMarker, b.Endpaintbrushdefinition})
        EXPECT_EQ(end(w), nullptr);
    // Checked before the Begin calls below, since those do reach the handler and would fill the
    // log.
    EXPECT_TRUE(h.order.empty());
    const TaggedReal left = Tagged(1.0), right = Tagged(2.0);
    // An element that the handler writes whole does all its work in the Begin entry, so the
    // handler's answer must come back from here. The matching End has nothing left to do.
    EXPECT_EQ(b.BeginConstantWidth(w, &left, &right), h.answer);
    EXPECT_EQ(b.BeginMorphCurves(w, 1, 2, 3, 4, 5, 6, 7, 8, 1), h.answer);
    EXPECT_EQ(h.order, (std::vector<int>{217, 167}));
    const auto& curves = LastOf<route::Operation_WriteMorphCurves>(h);
    // The entry takes the points as loose integers and the bridge pairs them up. The last pair, 7
    // and 8, becomes the fourth point.
    EXPECT_TRUE(std::get<3>(curves).value == (FixedPoint{7, 8}));
    // The calls below are expected to succeed, so the handler has to answer null again.
    h.answer = nullptr;

    // Values the entries lack: the gradient's focal point, the blur's
    // knockout and strength.
    ASSERT_EQ(b.BeginLinearGradient(w, 1, 1, 9), nullptr);
    const CKTGradient& gradient = std::get<0>(LastOf<route::Operation_BeginLinearGradient>(h)).value;
    EXPECT_EQ(gradient.spreadMethod, 1u);
    EXPECT_EQ(gradient.focalPointRatio.GetValue(), 0.0);
    EXPECT_EQ(gradient.focalPointRatio.GetText(), nullptr);
    const TaggedReal blur = Tagged(3.0, "3");
    // The arguments 2 and 1 are the quality and the enabled flag. The strength has no argument of
    // its own and comes out as 1.0 without text.
    ASSERT_EQ(b.WriteBlurFilter(w, &blur, &blur, 2, 1), nullptr);
    const CDKMFilterCommon& filter = std::get<0>(LastOf<route::Operation_WriteBlurFilter>(h)).value;
    EXPECT_FALSE(filter.knockout);
    EXPECT_EQ(filter.strength.GetValue(), 1.0);
    EXPECT_EQ(filter.strength.GetText(), nullptr);
    EXPECT_TRUE(filter.isEnabled);
    EXPECT_EQ(filter.quality, 2u);

    // The documents' argument 9 is not read; the record's defaults are all
    // overwritten by the arguments.
    ArgumentStore store;
    // Kept in a variable so that one argument can be changed between two otherwise equal calls.
    auto args = store.ArgsOf<224>(1);
    std::apply([&](auto... a) { return b.BeginDOMDocument3(w, a...); }, args);
    // Copied by value, because the second call to the same operation is recorded too and both
    // results are needed for the comparison.
    const auto first = LastOf<route::Operation_BeginDOMDocument3>(h);
    // The tuple leaves out the writer, which is argument 0 of the entry, so index 8 here is
    // argument 9. In the same way index 9 is argument 10 and index 97 is argument 98.
    std::get<8>(args) = "anything";
    std::apply([&](auto... a) { return b.BeginDOMDocument3(w, a...); }, args);
    EXPECT_TRUE(SameTuple(first, LastOf<route::Operation_BeginDOMDocument3>(h)));
    const CDKDocumentAttributes3& document = std::get<0>(first).value;
    EXPECT_EQ(document.dkmVersion, std::get<9>(args));
    EXPECT_EQ(document.timelineHeight, 1u) << "argument 47, not the default";
    EXPECT_EQ(document.filetypeName, std::get<97>(args));
}

TEST(DKMBridge, FailuresAreGuarded) {
    handler_checks::CheckFailuresAreGuarded<dkm_test::DKMVocab>();
    // A null real is refused with the same record.
    RecordingHandler h;
    const TaggedReal y = Tagged(1.0);
    // The refusal happens while the arguments are being rebuilt, before the handler is reached,
    // which is why the handler's log must stay empty.
    EXPECT_EQ(Bridge().WritePoint(AsHandle(h), nullptr, &y), GetDKMBridgeErrorRecord());
    EXPECT_TRUE(h.order.empty());
}

// The operations with a body answer null on a handler that keeps them.
class PureOnlyHandler : public IDKMHandler {
public:
// Overrides one operation with a non-null marker answer. The names argument is a parenthesised
// list, so std::tie followed by it forms a call that uses every parameter and keeps
// unused-parameter warnings away.
#define ORVL_TEST_OVERRIDE_Pure(name, params, names)            \
    TRSError* name params override {                            \
        static_cast<void>(std::tie names);                      \
        return reinterpret_cast<TRSError*>(uintptr_t{0x10});    \
    }
// Expands to nothing, so an operation listed as Null is not overridden and keeps the interface's
// body.
#define ORVL_TEST_OVERRIDE_Null(name, params, names)
// Pastes the body word of each row, Pure or Null, onto the macro name and so picks one of the two
// expansions above. A row with another body word would not compile here.
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    ORVL_TEST_OVERRIDE_##body(name, params, names)
#include "client/dkm_handler_ops.def"
#undef ORVL_TEST_OVERRIDE_Pure
#undef ORVL_TEST_OVERRIDE_Null
};

TEST(DKMHandlerInterface, TheSixteenOperationsWithABodyAnswerNull) {
    PureOnlyHandler handler;
    handler_checks::ExpectDefaultAnswers<dkm_test::DKMVocab, kDKMSuiteEntries>(handler);
    const TaggedReal x = Tagged(1.0);
    const int32_t c = 1;
    // A null cannot come from an override, because those answer 0x10. It shows that the
    // interface's own body ran, once reached through the bridge and once called directly.
    EXPECT_EQ(Bridge().PathMoveTo(AsHandle(handler), &x, &x, 1), nullptr);
    EXPECT_EQ(handler.CubicsMoveTo(c, c), nullptr);
}

// ---- The writer handler ----------------------------------------------------------

TEST(DKMWriterHandler, LoadsTheMinimumAndRefusesAShorterTable) {
    // Static, so that the lambda below can use it without a capture. Only a lambda that captures
    // nothing converts to the plain function pointer that the unary plus asks for.
    static uint64_t fake[237];
    // Each word holds a value that names its place, so a copied word shows where it came from.
    // These are not addresses of functions, and no entry of this table may be called.
    for (uint64_t k = 0; k < 237; ++k) fake[k] = 0x1000 + k;
    client_test::BindGetAPI(+[](uint32_t, const void** out) -> uint32_t {
        *out = fake;
        return 0;
    });
    SuiteCopy<OrvalisDKMWriterSuite, ORVALIS_SUITE_DKM_WRITER> copy;
    // One below the 236 entries needed: loading answers 6 and the copy stays unloaded. The larger
    // count of 237 further down is accepted, and the same copy can be loaded after the refusal.
    fake[0] = 235;
    EXPECT_EQ(copy.Load(), 6u);
    EXPECT_FALSE(copy.loaded());
    fake[0] = 237;
    EXPECT_EQ(copy.Load(), 0u);
    const auto* words = reinterpret_cast<const uint64_t*>(copy.get());
    EXPECT_EQ(words[0], 237u);
    // The word at index 235 must hold 0x1000 + 235, which shows that the entries keep their
    // positions in the copy.
    EXPECT_EQ(words[235], 0x1000u + 235);
    // Puts the library back in place of the fake table, which the handler below would otherwise
    // load.
    client_test::BindLibrary();

    // Loading works without a writer, since only the suite is asked for.
    ZDKMWriterHandler handler(nullptr, false);
    ASSERT_EQ(handler.LoadDKMWriterSuite(), 0u);
    const int asked = client_test::Requests(ORVALIS_SUITE_DKM_WRITER);
    EXPECT_EQ(handler.LoadDKMWriterSuite(), 0u);
    EXPECT_EQ(client_test::Requests(ORVALIS_SUITE_DKM_WRITER), asked) << "nothing asked again";
}

TEST(DKMWriterHandler, HandOverAndRelease) {
    handler_checks::CheckHandOverAndRelease<dkm_test::DKMVocab>();
}

TEST(DKMWriterHandler, RefusesOnlyAnUndefinedObjectWidth) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZDKMWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadDKMWriterSuite(), 0u);
    const CKTReal undefined = UndefinedReal(), zero(0.0);
    const CDKElementAttrs element;
    // Starts the log afresh so that the refused calls can be shown to reach no entry at all.
    DKMCalls().Clear();
    TRSError* oval = handler.BeginDOMOvalObject(undefined, zero, zero, zero, element, false, zero,
                                                zero, zero);
    TRSError* rect = handler.BeginDOMRectangleObject(undefined, zero, zero, zero, element, false,
                                                     zero, zero, zero, zero);
    ASSERT_NE(oval, nullptr);
    // The two operations answer the same address, so one record serves both refusals. It differs
    // from the bridge's record, with domain 2 and code 9 against 4 and 2.
    EXPECT_EQ(oval, rect) << "the handler's own record";
    EXPECT_EQ(oval->domain, 2u);
    EXPECT_EQ(oval->code, 9u);
    EXPECT_EQ(oval->severity, 3u);
    EXPECT_EQ(oval->line, 0);
    EXPECT_TRUE(DKMCalls().order.empty());
    // An undefined height or a width of 0 goes to the writer.
    handler.BeginDOMOvalObject(zero, undefined, zero, zero, element, false, zero, zero, zero);
    handler.BeginDOMRectangleObject(zero, zero, zero, zero, element, false, zero, zero, zero, zero);
    // This log holds suite entry numbers: 59 is the oval's Begin and 61 the rectangle's. The two
    // refused calls left no trace.
    EXPECT_EQ(DKMCalls().order, (std::vector<int>{59, 61}));
}

TEST(DKMWriterHandler, WholeElementsStopAtAFailedBegin) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZDKMWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadDKMWriterSuite(), 0u);
    DKMCalls().Clear();
    ASSERT_EQ(handler.WriteMorphCurves({1, 2}, {3, 4}, {5, 6}, {7, 8}, true), nullptr);
    // One operation of the handler becomes two entries of the suite, the Begin at 158 and the End
    // at 159.
    EXPECT_EQ(DKMCalls().order, (std::vector<int>{158, 159}));
    // A mismatched end leaves a failure in the writer; later Begins return it.
    TRSError* failure = handler.EndElementById(1);
    ASSERT_NE(failure, nullptr);
    // Drops what came before, so the log shows only the second write.
    DKMCalls().Clear();
    EXPECT_EQ(handler.WriteMorphCurves({1, 2}, {3, 4}, {5, 6}, {7, 8}, true), failure);
    // The End at 159 is missing: once the Begin fails, its error is returned and no End follows
    // for an element that was not opened.
    EXPECT_EQ(DKMCalls().order, std::vector<int>{158});
}

TEST(DKMWriterHandler, FlattensByTheEntriesLists) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZDKMWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadDKMWriterSuite(), 0u);
    // The style mask and the command flag.
    const int32_t x = 256, y = -512;
    // The first flag is the command flag and crosses as 1. The other three, true, false and true,
    // pack into bits 0, 1 and 2 as 1 + 4 = 5, the reverse of the bridge's unpacking of 5.
    handler.EdgesLineTo(x, y, true, true, false, true);
    // The log keeps the last arguments under the entry number as std::any. The type named in the
    // cast must be exactly that entry's tuple, or the cast throws. Index 0 is the writer, so the
    // operation's arguments start at 1.
    const auto& line = std::any_cast<const client_test::LoggedArgs<OrvDKM_EdgesLineTo_fn>::type&>(
        DKMCalls().last[18]);
    EXPECT_EQ(std::get<1>(line), 256);
    EXPECT_EQ(std::get<2>(line), -512);
    EXPECT_EQ(std::get<3>(line), 1u);
    EXPECT_EQ(std::get<4>(line), 5u);

    // A real with an empty text crosses without text; a missing matrix and
    // missing private attributes cross as null.
    const CKTReal empty(2.5, "");
    const CKTReal texted(1.25, "1.25");
    const CDKElementAttrs element;
    const CDKAccessAttribGroup access;
    handler.BeginDOMSymbolInstance("item", access, element, 0, 0, nullptr, empty, texted, empty,
                                   empty, empty, empty, 0, 0, false, false, nullptr, nullptr);
    const auto& instance =
        std::any_cast<const client_test::LoggedArgs<OrvDKM_BeginDOMSymbolInstance_fn>::type&>(
            DKMCalls().last[53]);
    // Pointer arguments such as this one are logged as optionals, so a null pointer appears as an
    // optional without a value.
    EXPECT_FALSE(std::get<7>(instance).has_value()) << "matrix3D";
    EXPECT_EQ(std::get<8>(instance)->value, 2.5);
    EXPECT_EQ(std::get<8>(instance)->text, nullptr);
    // The text crosses as the same pointer that the CKTReal holds, so it is valid only as long as
    // that real keeps it.
    EXPECT_EQ(std::get<9>(instance)->text, texted.GetText());
    // Both tags must be set like this, because the bridge drops the text of a real with a wrong
    // tag.
    EXPECT_EQ(std::get<9>(instance)->tag1, 0x7A5E01FEu);
    EXPECT_EQ(std::get<9>(instance)->tag2, 0x02FE7A5Eu);
    // The operation takes the namespace before the prefix and the entry takes them the other way
    // round, so the handler swaps them. Both are plain strings, so the compiler would not notice a
    // missing swap.
    handler.BeginNamespacedElement("el", nullptr, "urn:x", "p");
    const auto& ns = std::any_cast<const client_test::LoggedArgs<OrvDKM_BeginNamespacedElement_fn>::type&>(
        DKMCalls().last[194]);
    EXPECT_EQ(std::get<2>(ns), nullptr);
    EXPECT_STREQ(std::get<3>(ns), "p") << "the prefix before the namespace";
    EXPECT_STREQ(std::get<4>(ns), "urn:x");

    // The stipple stroke's density first; the gradient's focal point and the
    // blur's knockout and strength are not the entries' to take.
    const CDKMStrokeAttr stroke;
    // The operation's last integer moves to the front: 1, 2, 0 here reach the entry as 0, 1, 2.
    handler.BeginStippleStroke(stroke, 1, 2, 0);
    const auto& stipple =
        std::any_cast<const client_test::LoggedArgs<OrvDKM_BeginStippleStroke_fn>::type&>(
            DKMCalls().last[95]);
    EXPECT_EQ(std::get<8>(stipple), 0);
    EXPECT_EQ(std::get<9>(stipple), 1);
    EXPECT_EQ(std::get<10>(stipple), 2);
    handler.BeginLinearGradient(CKTGradient(2, 1, CKTReal(0.75, "0.75")), 4);
    const auto& linear =
        std::any_cast<const client_test::LoggedArgs<OrvDKM_BeginLinearGradient_fn>::type&>(
            DKMCalls().last[72]);
    // Comparing the whole tuple shows that nothing else crosses: the writer, the gradient's 2 and
    // 1, and the separate argument 4. The focal point of 0.75 has no place in it.
    EXPECT_EQ(linear, std::make_tuple(writer.handle(), 2, 1, uint16_t{4}));
    // The strength of 4.0 differs from both blur amounts, so it would be noticed if it landed in
    // one of their places.
    CDKMFilterCommon blur(CKTReal(2.0), CKTReal(3.0), 1, true, CKTReal(4.0), true);
    handler.WriteBlurFilter(blur);
    const auto& blurred =
        std::any_cast<const client_test::LoggedArgs<OrvDKM_WriteBlurFilter_fn>::type&>(
            DKMCalls().last[79]);
    EXPECT_EQ(std::get<1>(blurred)->value, 2.0);
    EXPECT_EQ(std::get<2>(blurred)->value, 3.0);
    EXPECT_EQ(std::get<3>(blurred), 1);
    EXPECT_EQ(std::get<4>(blurred), 1u);

    // The documents' empty text before the version group.
    const CDKDocumentAttributes3 document("2.2");
    // Only the version is given, so the other values seen below are the record's defaults
    // flattened into the entry's long argument list.
    handler.BeginDOMDocument3(document, access);
    const auto& doc = std::any_cast<const client_test::LoggedArgs<OrvDKM_BeginDOMDocument3_fn>::type&>(
        DKMCalls().last[224]);
    // This is the argument 9 that the bridge ignores; the handler fills it with an empty text, not
    // null. Indices here count the writer as 0, so the version is at 10.
    EXPECT_STREQ(std::get<9>(doc), "");
    EXPECT_STREQ(std::get<10>(doc), "2.2");
    EXPECT_EQ(std::get<1>(doc), 255) << "background red";
    EXPECT_EQ(std::get<98>(doc), nullptr) << "filetypeName";
}

}  // namespace
}  // namespace orvl::client_tests
