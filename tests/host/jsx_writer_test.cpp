// Suite 14 as a host reaches it: the table through Orvalis_GetAPI of the
// loaded library, driven on a writer that the document-file suite made on
// the host's stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/io/host_fakes.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/jsx_writer_suite.h"
#include "support/external_tools.h"
#include "support/host_library.h"

namespace {

// Checks the JSX writer table in two ways: as raw 64-bit words, to pin its size and where its
// count stops, and through its calls, to pin the exact text that reaches the host's stream. The
// document-file suite creates and closes the writer, and the JSX suite writes between those two
// calls. OK ends the running test at the first call that returns an error object; ASSERT_EQ does
// this with a plain return, so the macro fits only in functions returning void.
#define OK(call) ASSERT_EQ((call), nullptr) << #call

TEST(JSXWriterHostTest, CountWordLeavesOutTheLastEightEntries) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const auto* suite = lib.suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->count, 212u);
    EXPECT_EQ(sizeof(OrvalisJSXWriterSuite), 220 * sizeof(uint64_t));
    uint64_t words[220];
    std::memcpy(words, suite, sizeof words);
    // Word 0 is the count itself, so entries start at 1. The loop runs past the counted words to
    // cover all 220.
    for (int k = 1; k < 220; ++k) EXPECT_NE(words[k], 0u) << "entry " << k;
    EXPECT_EQ(reinterpret_cast<uint64_t>(suite->EndPaintBrushStroke), words[219]);
    // The count includes its own word: 212 words are indexes 0 to 211, so this is the last counted
    // entry and 212 to 219 are the eight beyond it.
    EXPECT_EQ(reinterpret_cast<uint64_t>(suite->EndConstantWidth), words[211]);
}

TEST(JSXWriterHostTest, StreamWriterWritesPathsWithoutNamespaceDeclarations) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
    const auto* files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
    const auto* jsx = lib.suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
    ASSERT_NE(files, nullptr);
    ASSERT_NE(jsx, nullptr);
    OrvalisDKMFile* doc = nullptr;
    OK(files->CreateDKMFile(&doc));
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0));

    const TaggedReal x{1, 0, 0, nullptr}, y{2, 0, 0, nullptr}, x2{1.5, 0, 0, nullptr};
    OK(jsx->BeginElementById(w, 10));  // "elements"
    OK(jsx->BeginPath(w, nullptr, 1, "outline"));
    OK(jsx->BeginPathData(w));
    OK(jsx->PathMoveTo(w, &x, &y, 0));
    OK(jsx->PathLineTo(w, &x2, &y, 0, 0));
    OK(jsx->PathClosePath(w, &x2, &y));
    OK(jsx->EndPathData(w));
    OK(jsx->EndPath(w));
    // With null and zero arguments the element gets no attributes, and with no children it comes
    // out as a self-closing tag.
    OK(jsx->BeginDOMShape(w, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0));
    OK(jsx->EndDOMShape(w));
    OK(jsx->EndElementById(w, 10));
    OK(files->CloseDocumentWriter(doc, w));
    EXPECT_EQ(stream.data,
              "<elements>\r\n  <Path name=\"outline\" winding=\"nonZero\" data=\"AAKAUIAFAAg\" "
              "/>\r\n  <DOMShape/>\r\n</elements>");
    if (orvl::test::HaveXmllint()) {
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(stream.data, report)) << report;
    }
    EXPECT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
    EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
}

}  // namespace
