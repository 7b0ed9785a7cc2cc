// The FXG writer as a host reaches it: suite 3 and the core suite's writer
// entries through Orvalis_GetAPI of the loaded library, C types only.
#include <cstring>
#include <string>

#include "orvalis/core_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "support/host_library.h"
#include "support/host_memory_stream.h"

namespace {

using orvl::test::HostMemoryStream;

// Drives the FXG writer purely through C function tables. Each test loads the library, takes the
// core suite and the FXG suite from it, and creates a writer over an in-memory stream. The core
// suite makes and releases the writer, the FXG suite fills it through nested Begin and End calls,
// and the tests then search the stream's bytes. Success is a null record, so the writing calls are
// asserted against nullptr and the first failure stops the test. Reals travel by address, which is
// why they are built as named variables first.
TaggedReal Real(double value) {
    TaggedReal r{};
    r.value = value;
    return r;
}

TEST(FXGWriterHostTest, SuiteThreeWritesADocument) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto* fxg = lib.suite<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(fxg, nullptr);
    EXPECT_EQ(fxg->count, 72u);
    // OnError answers null even without a writer, unlike EndGraphic below, which turns a null
    // writer into a fatal record.
    EXPECT_EQ(fxg->OnError(nullptr, 3, nullptr), nullptr);

    HostMemoryStream stream;
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(core->CreateFXGWriter(&w, &stream, HostMemoryStream::Table()), nullptr);
    TaggedReal zero = Real(0), one = Real(1), nan = Real(__builtin_nan(""));
    const double version = 2.0;
    ASSERT_EQ(fxg->BeginGraphic(w, &zero, &zero, &zero, &zero, &version, &nan, &nan, 0, 0, 0,
                                nullptr),
              nullptr);
    ASSERT_EQ(fxg->BeginPath(w, &zero, &one, &one, &zero, &zero, 0, &one, nullptr, 0, 1, 0, 0, 0,
                             nullptr, nullptr),
              nullptr);
    ASSERT_EQ(fxg->BeginPathData(w), nullptr);
    TaggedReal ten = Real(10);
    ASSERT_EQ(fxg->PathMoveTo(w, &zero, &zero, 0), nullptr);
    ASSERT_EQ(fxg->PathLineTo(w, &ten, &zero, 1, 0), nullptr);
    ASSERT_EQ(fxg->PathClosePath(w), nullptr);
    ASSERT_EQ(fxg->EndPathData(w), nullptr);
    ASSERT_EQ(fxg->EndPath(w), nullptr);
    ASSERT_EQ(fxg->EndGraphic(w), nullptr);
    // The line from (0, 0) to (10, 0) keeps its y, so it is written as H10. The match starts at
    // the tag name, so an attribute written for one of the plain values given to BeginPath would
    // break it.
    EXPECT_NE(stream.bytes.find("<Path data=\"M0 0H10Z\"/>"), std::string::npos) << stream.bytes;

    const char* symbol = nullptr;
    // The writer still serves name mangling after its root is closed; the space in the name
    // becomes an underscore.
    EXPECT_EQ(core->MangleFXGName(&w, "my shape", &symbol, 1), nullptr);
    EXPECT_STREQ(symbol, "my_shape");
    // Library stands only as the root's first child.
    const TRSError* late = fxg->BeginLibrary(w, nullptr);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->code, 13u);
    EXPECT_EQ(core->ReleaseFXGWriterB(&w), nullptr);
    // Releasing the writer must leave the host's stream unreleased, since the stream belongs to
    // the test.
    EXPECT_EQ(stream.releases, 0);

    const TRSError* none = fxg->EndGraphic(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->code, 9u);
    EXPECT_EQ(none->severity, static_cast<uint64_t>(ORVALIS_SEVERITY_FATAL));
    const TRSError* refused = core->CreateFXGWriter(&w, nullptr, HostMemoryStream::Table());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->code, 15u);
}

TEST(FXGWriterHostTest, PaintsAndPrivateElements) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    const auto* fxg = lib.suite<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    HostMemoryStream stream;
    OrvalisWriter* w = nullptr;
    ASSERT_EQ(core->CreateFXGWriter(&w, &stream, HostMemoryStream::Table()), nullptr);
    TaggedReal zero = Real(0), one = Real(1), nan = Real(__builtin_nan(""));
    const double version = 2.0;
    ASSERT_EQ(fxg->BeginGraphic(w, &zero, &zero, &zero, &zero, &version, &nan, &nan, 0, 0, 0,
                                nullptr),
              nullptr);
    ASSERT_EQ(fxg->BeginEllipse(w, &zero, &one, &one, &zero, &zero, 0, &one, nullptr, 0, 1, 0, 0,
                                &one, &one, nullptr),
              nullptr);
    // The number that opens a property element must be given again to close it, here 2 both times.
    ASSERT_EQ(fxg->BeginPropertyElement(w, 2, nullptr), nullptr);
    ASSERT_EQ(fxg->WriteSolidColor(w, 0xFF, 0, 0, &one, nullptr), nullptr);
    ASSERT_EQ(fxg->EndPropertyElement(w, 2), nullptr);
    ASSERT_EQ(fxg->EndEllipse(w), nullptr);
    ASSERT_EQ(fxg->BeginPrivate(w, nullptr), nullptr);
    ASSERT_EQ(fxg->BeginNamespacedElement(w, "urn:x", "x", "note", nullptr), nullptr);
    ASSERT_EQ(fxg->WriteCharacters(w, "a & b"), nullptr);
    ASSERT_EQ(fxg->EndNamespacedElement(w, "urn:x", "x", "note"), nullptr);
    ASSERT_EQ(fxg->EndPrivate(w), nullptr);
    ASSERT_EQ(fxg->EndGraphic(w), nullptr);
    // The components 0xFF, 0, 0 become #FF0000, and the final real of 1 adds no attribute to the
    // tag.
    EXPECT_NE(stream.bytes.find("<SolidColor color=\"#FF0000\"/>"), std::string::npos)
        << stream.bytes;
    // The namespace is declared on the element itself, and the ampersand in the text comes out
    // escaped.
    EXPECT_NE(stream.bytes.find("<x:note xmlns:x=\"urn:x\">a &amp; b</x:note>"),
              std::string::npos)
        << stream.bytes;
    EXPECT_EQ(core->ReleaseFXGWriterB(&w), nullptr);
}

}  // namespace
