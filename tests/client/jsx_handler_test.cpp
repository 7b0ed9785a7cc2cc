// The JSX writer handler: loading its 212 words, hand-over and release,
// the oval and rectangle check, whole elements, and the places where its
// arguments depart from the DKM writer handler's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "handler_checks.h"
#include "jsx_handler_support.h"

namespace orvl::client_tests {
namespace {

using namespace jsx_test;
using client_test::JSXCalls;
// Tuple of the logged arguments of an entry with signature Fn. The writer is element 0, so
// std::get of n in these tests is the nth argument after the writer.
template <class Fn>
using LoggedOf = typename client_test::LoggedArgs<Fn>::type;

template <class Fn>
const LoggedOf<Fn>& LastJSXCall(int entry) {
    // The cast throws std::bad_any_cast when the entry has not been called since the last Clear,
    // or when Fn is not the signature it was logged with. The reference points into the log, so
    // the next call of the same entry or a Clear ends its life.
    return std::any_cast<const LoggedOf<Fn>&>(JSXCalls().last[entry]);
}

TEST(JSXWriterHandler, LoadsTheCountedWordsAndRefusesAShorterTable) {
    // Each word holds 0x1000 plus its index, so a copied word tells which place it came from. The
    // words are only compared, not called. The array is static because the lambda below must be
    // captureless to convert to a plain function pointer.
    static uint64_t fake[220];
    for (uint64_t k = 0; k < 220; ++k) fake[k] = 0x1000 + k;
    client_test::BindGetAPI(+[](uint32_t, const void** out) -> uint32_t {
        *out = fake;
        return 0;
    });
    struct Counted {
        uint64_t words[212];
    };
    SuiteCopy<Counted, ORVALIS_SUITE_JSX_WRITER> copy;
    // Word 0 is the table's count. 211 is one short of the 212 words of Counted and is refused
    // with 6, leaving the copy unloaded. The same object then accepts a count of 220, more than it
    // needs, and its last word, 211, is filled.
    fake[0] = 211;
    EXPECT_EQ(copy.Load(), 6u);
    EXPECT_FALSE(copy.loaded());
    fake[0] = 220;
    EXPECT_EQ(copy.Load(), 0u);
    EXPECT_EQ(copy.get()->words[211], 0x1000u + 211);
    // The fake words are not functions, so the library must be bound again before a real handler
    // loads its suite.
    client_test::BindLibrary();

    ZJSXWriterHandler handler(nullptr, false);
    ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
    // The count is read after the first load. An unchanged count after the second load shows that
    // the handler kept the table it already had.
    const int asked = client_test::Requests(ORVALIS_SUITE_JSX_WRITER);
    EXPECT_EQ(handler.LoadJSXWriterSuite(), 0u);
    EXPECT_EQ(client_test::Requests(ORVALIS_SUITE_JSX_WRITER), asked) << "nothing asked again";
}

TEST(JSXWriterHandler, HandOverAndRelease) {
    handler_checks::CheckHandOverAndRelease<jsx_test::JSXVocab>();
}

TEST(JSXWriterHandler, RefusesOnlyAnUndefinedObjectWidth) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZJSXWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
    const CKTReal undefined = UndefinedReal(), zero(0.0);
    const CDKElementAttrs element;
    // With the log emptied here, an empty order further down proves that neither refused call
    // reached the suite.
    JSXCalls().Clear();
    TRSError* oval = handler.BeginDOMOvalObject(undefined, zero, zero, zero, element, false, zero,
                                                zero, zero);
    TRSError* rect = handler.BeginDOMRectangleObject(undefined, zero, zero, zero, element, false,
                                                     zero, zero, zero, zero);
    ASSERT_NE(oval, nullptr);
    // Both operations answer with the same record address, so a caller cannot tell the two
    // refusals apart by pointer.
    EXPECT_EQ(oval, rect) << "the handler's own record";
    EXPECT_EQ(oval->domain, 2u);
    EXPECT_EQ(oval->code, 9u);
    EXPECT_EQ(oval->severity, 3u);
    EXPECT_TRUE(JSXCalls().order.empty());
    // Undefined values in other places go through: the second and third reals of the oval, and the
    // last real of the rectangle. The results are not looked at; the log of entries 59 and 61
    // decides.
    handler.BeginDOMOvalObject(zero, undefined, undefined, zero, element, false, zero, zero, zero);
    handler.BeginDOMRectangleObject(zero, zero, zero, zero, element, false, zero, zero, zero,
                                    undefined);
    EXPECT_EQ(JSXCalls().order, (std::vector<int>{59, 61}));
}

TEST(JSXWriterHandler, WholeElementsStopAtAFailedBegin) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZJSXWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
    JSXCalls().Clear();
    ASSERT_EQ(handler.WriteExternal("lib.xml"), nullptr);
    EXPECT_EQ(JSXCalls().order, (std::vector<int>{192, 193}));
    // No element is open, so this end fails, and the writer goes on answering with the same
    // record. That is what makes the begin inside the next WriteExternal fail.
    TRSError* failure = handler.EndElementById(1);
    ASSERT_NE(failure, nullptr);
    JSXCalls().Clear();
    EXPECT_EQ(handler.WriteExternal("lib.xml"), failure);
    // Entry 193, the closing half, is left out once 192 has failed, and the begin's error is what
    // the caller gets.
    EXPECT_EQ(JSXCalls().order, std::vector<int>{192});
}

TEST(JSXWriterHandler, PassesTheJSXEntriesArguments) {
    client_test::BindLibrary();
    MemoryWriter writer;
    ZJSXWriterHandler handler(writer.handle(), false);
    ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
    // Only the second real carries a text, which lets the checks below recognise it by its text
    // pointer as well as by its value.
    const CKTReal one(1.0), two(2.0, "2.0");
    const CDKElementAttrs element;
    const CDKAccessAttribGroup access;

    // Depth goes before keepOnStage, against the operation's order; a
    // missing matrix crosses as null.
    handler.BeginDOMSymbolInstance("item", access, element, 0, 0, nullptr, one, one, one, one, one,
                                   one, 0, 0, false, false, nullptr, nullptr, false, false, true,
                                   true, 42);
    const auto& instance = LastJSXCall<OrvJSX_BeginDOMSymbolInstance_fn>(53);
    // The log keeps a pointed-to argument as an optional copy, so a null pointer shows as an empty
    // optional.
    EXPECT_FALSE(std::get<7>(instance).has_value()) << "matrix3D";
    EXPECT_EQ(std::get<35>(instance), 42u) << "depth";
    EXPECT_EQ(std::get<36>(instance), 1u) << "keepOnStage";

    // The path operations pass their flags; closing passes its point.
    handler.PathLineTo(one, two, 2, true);
    const auto& line = LastJSXCall<OrvJSX_PathLineTo_fn>(8);
    // EXPECT_EQ on two const char pointers compares addresses: the text must cross as the same
    // pointer, not as an equal copy.
    EXPECT_EQ(std::get<2>(line)->text, two.GetText());
    EXPECT_EQ(std::get<3>(line), 2u);
    EXPECT_EQ(std::get<4>(line), 1u);
    handler.PathClosePath(two, one);
    const auto& close = LastJSXCall<OrvJSX_PathClosePath_fn>(11);
    EXPECT_EQ(std::get<1>(close)->value, 2.0);
    EXPECT_EQ(std::get<2>(close)->value, 1.0);

    // The transform's reals in the record's order, undefined ones too.
    CKTTransform transform;
    transform.x = CKTReal(1.0);
    transform.skewY = UndefinedReal();
    handler.WriteTransform(transform);
    const auto& placed = LastJSXCall<OrvJSX_WriteTransform_fn>(71);
    EXPECT_EQ(std::get<1>(placed)->value, 1.0);
    // NaN is unequal to itself, so an undefined real can only be checked with isnan.
    EXPECT_TRUE(std::isnan(std::get<7>(placed)->value));

    // The constant width is two entries; the style mask packs three flags.
    JSXCalls().Clear();
    handler.BeginConstantWidth(one, two);
    handler.EndConstantWidth();
    EXPECT_EQ(JSXCalls().order, (std::vector<int>{210, 211}));
    handler.EdgesLineTo(1, 2, false, false, false, true);
    // The last flag alone gives 4, which is bit 2. With all four flags set, the curve below gives
    // 7 and not 15, so one of the four travels outside the mask.
    EXPECT_EQ(std::get<4>(LastJSXCall<OrvJSX_EdgesLineTo_fn>(18)), 4u);
    handler.EdgesCurveTo(1, 2, 3, 4, true, true, true, true);
    EXPECT_EQ(std::get<6>(LastJSXCall<OrvJSX_EdgesCurveTo_fn>(19)), 7u);

    // The namespace URI before the prefix; swatches without id and name.
    handler.BeginNamespacedElement("el", nullptr, "urn:x", "p");
    const auto& ns = LastJSXCall<OrvJSX_BeginNamespacedElement_fn>(195);
    EXPECT_EQ(std::get<2>(ns), nullptr);
    EXPECT_STREQ(std::get<3>(ns), "urn:x");
    EXPECT_STREQ(std::get<4>(ns), "p");
    handler.BeginRadialGradientSwatchItem(1, 0, two);
    EXPECT_EQ(std::get<3>(LastJSXCall<OrvJSX_BeginRadialGradientSwatchItem_fn>(163))->text,
              two.GetText());
    handler.BeginLinearGradientAsPaint(CKTGradient(2, 1, CKTReal(0.75)));
    // Comparing the whole tuple shows that the gradient's 0.75 has no argument in this entry: only
    // the writer, 2 and 1 arrive.
    EXPECT_EQ(LastJSXCall<OrvJSX_BeginLinearGradientAsPaint_fn>(73),
              std::make_tuple(writer.handle(), 2, 1));

    // The document's empty text before the version group.
    const CDKDocumentAttributes2 document("2.10");
    handler.BeginDOMDocument(document, access);
    const auto& doc = LastJSXCall<OrvJSX_BeginDOMDocument_fn>(21);
    EXPECT_STREQ(std::get<9>(doc), "");
    EXPECT_STREQ(std::get<10>(doc), "2.10");
}

// A small document written through the handler reads as the same calls on
// the suite write it.
TEST(JSXWriterHandler, WritesWhatTheSuiteWrites) {
    client_test::BindLibrary();
    // The reals carry no text, as do the handler's r1 and r2 below, so the numbers are all that
    // either route has to write.
    const TaggedReal one{1.0, 0, 0, nullptr}, two{2.0, 0, 0, nullptr};
    MemoryWriter direct;
    {
        const OrvalisJSXWriterSuite& s = LibraryJSX();
        OrvalisWriter* w = direct.handle();
        s.BeginElementById(w, 10);
        s.BeginPath(w, nullptr, 1, "outline");
        s.BeginPathData(w);
        s.PathMoveTo(w, &one, &two, 0);
        s.PathLineTo(w, &two, &two, 0, 0);
        s.PathClosePath(w, &two, &one);
        s.EndPathData(w);
        s.EndPath(w);
        s.WriteSolidColorAsPaint(w, 0x12, 0x34, 0x56, &one);
        s.EndElementById(w, 10);
    }
    MemoryWriter through;
    {
        // The inner block destroys the handler before the writer it works on is closed.
        ZJSXWriterHandler h(through.handle(), false);
        ASSERT_EQ(h.LoadJSXWriterSuite(), 0u);
        const CKTReal r1(1.0), r2(2.0);
        EXPECT_EQ(h.BeginElementById(10), nullptr);
        EXPECT_EQ(h.BeginPath(nullptr, 1, "outline"), nullptr);
        EXPECT_EQ(h.BeginPathData(), nullptr);
        EXPECT_EQ(h.PathMoveTo(r1, r2, false), nullptr);
        EXPECT_EQ(h.PathLineTo(r2, r2, 0, false), nullptr);
        EXPECT_EQ(h.PathClosePath(r2, r1), nullptr);
        EXPECT_EQ(h.EndPathData(), nullptr);
        EXPECT_EQ(h.EndPath(), nullptr);
        EXPECT_EQ(h.WriteSolidColorAsPaint(CKTColor(0x12, 0x34, 0x56), r1), nullptr);
        EXPECT_EQ(h.EndElementById(10), nullptr);
    }
    const std::string text = direct.Close();
    // Two empty documents would also be equal, so the text must first be seen to hold the path's
    // name.
    EXPECT_NE(text.find("outline"), std::string::npos) << text;
    EXPECT_EQ(through.Close(), text);
}

}  // namespace
}  // namespace orvl::client_tests
