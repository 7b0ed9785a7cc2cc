// Documents read by the FXG reader into the FXG writer (suites 3 and 10 on
// one writer) and documents written through suite 3 copied that way come
// back equal in canonical form.
#include <gtest/gtest.h>

#include <string>

#include "frame/suites.h"
#include "fxg/fxg_ids.h"
#include "fxg/fxg_reader.h"
#include "fxg_writer_support.h"
#include "support/external_tools.h"
#include "support/test_input.h"

namespace {

using namespace orvl::test;

// A failed xmllint run marks the test as failed, with the tool's report and the document in the
// message, but does not end it. The caller's comparison still runs on whatever text was obtained.
std::string Canonical(const std::string& document) {
    std::string canonical, report;
    EXPECT_TRUE(XmllintCanonical(document, canonical, report)) << report << "\n" << document;
    return canonical;
}

// The document read into a fresh FXG writer; the writer's output.
std::string Copy(const std::string& document, bool preserveSpace) {
    // Each copy needs its own writer, since a writer refuses a second root once its first one has
    // ended.
    FXGDoc doc;
    const uint8_t on = preserveSpace ? 1 : 0;
    // The property has to be set before the reader sends its first element. When on, the writer
    // adds no line breaks or indentation, so the whitespace in the copy is what the source had.
    // When off, the writer lays out the document itself.
    EXPECT_EQ(doc.s.SetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on),
              nullptr);
    MemorySource source(document);
    // The same handle goes in with both suites, so what either suite writes lands in one stream in
    // document order.
    const vtrs::TRSError* result = orvl::ReadFXG(orvl::GetFXGWriterSuite(), doc.handle,
                                                 orvl::GetTLFWriterSuite(), doc.handle, source, 0);
    // An error may carry no element name, and streaming a null character pointer is undefined,
    // hence the fallback to an empty string. The text after it shows how far the copy got.
    EXPECT_EQ(result, nullptr) << (result ? result->code : 0) << " "
                               << (result && result->elementName ? result->elementName : "")
                               << "\n" << doc.Text();
    // The writer buffers its output, and the stream's bytes lack the tail until it is flushed.
    doc.w().FlushOutput();
    return doc.stream.bytes;
}

TEST(FXGWriterRoundTrip, EveryElementCopiesExactly) {
    if (!HaveXmllint()) GTEST_SKIP() << "no xmllint";
    const std::string original = ReadTestData("fxg/every_element.fxg");
    const std::string copy = Copy(original, true);
    // Comparing canonical forms ignores differences such as attribute order or the way an empty
    // element is closed. Whitespace between elements still counts, which is why the copy is made
    // with preserve space on.
    EXPECT_EQ(Canonical(copy), Canonical(original)) << copy;
}

// States, State and DesignLayer are refused wherever they stand: the copy
// drops them with everything inside.
TEST(FXGWriterRoundTrip, RefusedElementsAreDropped) {
    if (!HaveXmllint()) GTEST_SKIP() << "no xmllint";
    const std::string head = "<Graphic version=\"2.0\" xmlns=\"" ORVALIS_NS_FXG "\"><Group>";
    // The Rect of width 2 would be accepted on its own, so its absence shows that a refused
    // element takes its whole content with it. The Rect of width 1 shows that copying resumes
    // after the refused end tag. Copy also expects a null result, so dropping is not reported as
    // an error.
    const std::string copy =
        Copy(head + "<states><State name=\"a\"/></states><DesignLayer><Rect width=\"2\"/>"
                    "</DesignLayer><Rect width=\"1\"/></Group></Graphic>",
             true);
    EXPECT_EQ(Canonical(copy), Canonical(head + "<Rect width=\"1\"/></Group></Graphic>"));
}

// A document written through suite 3 in the default layout copies to the
// same bytes.
TEST(FXGWriterRoundTrip, WrittenDocumentCopiesToTheSameBytes) {
    FXGDoc doc;
    ASSERT_EQ(doc.Graphic(), nullptr);
    ASSERT_EQ(doc.s.BeginLibrary(doc.handle, nullptr), nullptr);
    ASSERT_EQ(doc.s.BeginDefinition(doc.handle, "star", nullptr), nullptr);
    // This Group is the content of the definition and must be closed before it. An end call that
    // does not match the open element fails and blocks the writer.
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndDefinition(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndLibrary(doc.handle), nullptr);
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.Rect(Real(10), Real(5)), nullptr);
    // Fill and stroke are opened before EndRect, which makes them children of the Rect. The
    // filters further down come after EndRect and belong to the Group.
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, orvl::fxg::kKindFill, nullptr), nullptr);
    TaggedReal half = Real(0.5), one = Real(1), x = Real(2);
    ASSERT_EQ(doc.s.WriteSolidColor(doc.handle, 0x12, 0x34, 0x56, &half, nullptr), nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, orvl::fxg::kKindFill), nullptr);
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, orvl::fxg::kKindStroke, nullptr), nullptr);
    ASSERT_EQ(doc.s.WriteSolidColorStroke(doc.handle, &x, 1, 1, 0, 0, &one, 0, 0, 0xFF, &one,
                                          nullptr),
              nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, orvl::fxg::kKindStroke), nullptr);
    ASSERT_EQ(doc.s.EndRect(doc.handle), nullptr);
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, orvl::fxg::kKindFilters, nullptr), nullptr);
    TaggedReal blur = Real(6), four = Real(4);
    ASSERT_EQ(doc.s.WriteBlurFilter(doc.handle, &blur, &four, 2, nullptr), nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, orvl::fxg::kKindFilters), nullptr);
    ASSERT_EQ(doc.s.BeginBitmapImage(doc.handle, FXG_DISPLAY(doc.d), "@Embed('a.png')", &x, &x, 1,
                                     nullptr),
              nullptr);
    ASSERT_EQ(doc.s.EndBitmapImage(doc.handle), nullptr);
    // The display record is shared by the calls that use it, so x changes from 0 to 2 only now.
    // The group, the rectangle and the image before it were written with the default x.
    doc.d.x = x;
    ASSERT_EQ(doc.s.BeginPlaceObject(doc.handle, "star", FXG_DISPLAY(doc.d), nullptr), nullptr);
    ASSERT_EQ(doc.s.EndPlaceObject(doc.handle, "star"), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    // EndGraphic has already pushed the end of the document to the stream, so no flush is needed
    // before taking the bytes.
    const std::string written = doc.stream.bytes;
    // Equality here covers the XML declaration, line ends, indentation and number formatting.
    // Preserve space is off so that the second writer produces its own layout, as the first one
    // did.
    EXPECT_EQ(Copy(written, false), written);
}

}  // namespace
