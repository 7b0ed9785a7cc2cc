// The context family: defaults, ownership, buffered output.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/context/context.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/xmlwriter/xml_text.h"
#include "support/memory_writer.h"
#include "dkm/writer/dkm_writer_context.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

using test::MemoryOutputStream;
using test::MemoryWriter;

// Pins the state a writer has before anything is written. Some values belong together and must
// change together: indentUnit is indentWidth spaces, and startTagEnd is ">" followed by lineBreak.
TEST(Contexts, FreshWriterDefaults) {
    OrvalisDKMWriterData writer(1);
    EXPECT_EQ(writer.writerState, kStateNothingPending);
    EXPECT_EQ(writer.depth, 0);
    EXPECT_EQ(writer.indentWidth, 2);
    EXPECT_EQ(writer.indentUnit, "  ");
    EXPECT_EQ(writer.lineBreak, "\r\n");
    EXPECT_EQ(writer.startTagEnd, ">\r\n");
    EXPECT_EQ(writer.precision, 15);
    EXPECT_EQ(writer.contentCheck, 1);
    EXPECT_EQ(writer.rootBegun, 0);
    EXPECT_EQ(writer.documentMajor, 1.0);
    EXPECT_EQ(writer.supportedMajor, 2.0);
    EXPECT_EQ(writer.supportedMinor, 4.0);
    EXPECT_EQ(writer.lastPathCommand, 18u);
    EXPECT_EQ(writer.envelopePointCount, 8u);
    // The two lists start with one item each, the FXG namespace URI and the empty prefix.
    EXPECT_EQ(writer.uriList, std::vector<std::string>{kFXGNamespaceURI});
    EXPECT_EQ(writer.prefixList, std::vector<std::string>{""});
    EXPECT_EQ(writer.recordTemplate.id, kNoElementId);
    EXPECT_EQ(writer.recordTemplate.flags[0], 1);
    EXPECT_EQ(writer.tlf.characterStack.size(), 1u);
    EXPECT_EQ(writer.tlf.TopTextLeafAttrs()->fontFamily, std::string("Arial"));
    EXPECT_TRUE(writer.HasNoError());
    EXPECT_FALSE(writer.checksumStream.IsHashing());

    // The constructor argument shows up in contentCheck: 1 above, 0 here.
    EXPECT_EQ(OrvalisDKMWriterData(0).contentCheck, 0);
    EXPECT_EQ(OrvalisTLFReaderData().tlfElementId, -1);
    EXPECT_EQ(OrvalisFXGWriterData().nextSymbolNumber, 1u);
}

// The context is filled through its own type but destroyed through a pointer to the base, so the
// base destructor has to reach the derived members. The vectors are given contents first, since
// empty ones would own no memory that could leak.
TEST(Contexts, DeletingThroughABaseReleasesEverything) {
    auto stream = std::make_shared<MemoryOutputStream>();
    std::unique_ptr<OrvalisUserData> context;
    {
        auto* writer = new OrvalisFXGWriterData();
        writer->BindOutput(stream);
        writer->elementStack.resize(3);
        writer->namespaceScopes.push_back({{"p", "urn:p"}});
        writer->fxg.definitionNames.push_back("d");
        writer->Write("<Graphic");
        context.reset(writer);
    }
    context.reset();  // the sanitizer builds check nothing leaks
    // The test keeps its own shared_ptr to the stream, so the bytes can still be read after the
    // context is gone.
    EXPECT_EQ(stream->bytes, "<Graphic");  // flushed on the way out
    std::unique_ptr<OrvalisUserData> reader(new OrvalisFXGReaderData());
    reader.reset();
}

// Writes 20000 small elements and checks that the stream sees few, large writes instead of one for
// every call.
TEST(Contexts, OutputReachesTheStreamInLargePieces) {
    MemoryWriter<OrvalisFXGWriterData> writer;
    const uint8_t no = 0;
    std::size_t written = 0;
    for (int i = 0; i < 20000; ++i) {
        OpenStartTag(*writer, "Rect", true);
        WriteBoolAttribute(*writer, "visible", 1, &no);
        WriteEscapedStringAttribute(*writer, "id", "r&1", nullptr);
        CloseElementTag(*writer, "Rect", true);
    }
    // Bytes still in the buffer plus bytes already delivered make the full output. The sum is
    // taken before Text() is called, and Text() must then return exactly that many bytes.
    written = writer->BufferedOutput().size() + writer.stream().bytes.size();
    EXPECT_GT(written, 20000u * 30u);
    // Allows one write for every full kOutputFlushSize bytes of output and one more for a
    // remainder.
    EXPECT_LE(writer.stream().writes, written / kOutputFlushSize + 1);
    const std::string& text = writer.Text();
    EXPECT_EQ(text.size(), written);
    // The 32 characters end just after the escaped id value: 6 for "<Rect ", 14 for the visible
    // attribute, 1 space, 4 up to the opening quote and 7 for "r&amp;1".
    EXPECT_EQ(text.substr(0, 32), "<Rect visible=\"true\" id=\"r&amp;1");
}

TEST(Contexts, AStreamThatTakesLessIsError2) {
    MemoryWriter<OrvalisFXGWriterData> writer;
    writer.stream().failWrites = true;
    writer->Write("abc");
    try {
        writer->FlushOutput();
        // FAIL() returns from the test, so the lines after the try block run just when the
        // exception was thrown.
        FAIL() << "no error";
    } catch (const error& e) {
        EXPECT_EQ(e.code(), 2u);
    }
    writer.stream().failWrites = false;
    writer->FlushOutput();  // the failed bytes are not offered again
    EXPECT_EQ(writer.stream().bytes, "");
}

// Plays the host's side of an output stream. The functions are static and get the object back from
// the untyped handle; Write reports the full size as taken and returns 0 for success.
struct HostSink {
    std::string bytes;
    int released = 0;
    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* taken) {
        static_cast<HostSink*>(h)->bytes.append(static_cast<const char*>(data), size);
        *taken = size;
        return 0;
    }
    static void Release(void* h) { ++static_cast<HostSink*>(h)->released; }
};

TEST(Contexts, HostStreamsAreWrittenThroughTheContextsAdapter) {
    HostSink sink;
    // The braces zero the table, so any slot not set below is null.
    OrvalisOutputStreamTable table{};
    table.count = 2;
    table.Release = &HostSink::Release;
    table.Write = &HostSink::Write;
    {
        OrvalisFXGWriterData writer;
        writer.Write("x");
        // The "x" written before binding must not turn up later: the final check expects the sink
        // to hold just the two elements.
        EXPECT_THROW(writer.FlushOutput(), error);  // unbound: no write function
        // With true as the last argument the context takes over the handle and releases it once
        // when it is destroyed.
        writer.BindHostOutput(&sink, &table, true);
        writer.Write("<a/>");
        writer.FlushOutput();
        // Left unflushed on purpose of the check: the destructor at the end of this block has to
        // deliver it, which is why the sink is examined after the block.
        writer.Write("<b/>");
    }
    EXPECT_EQ(sink.bytes, "<a/><b/>");
    EXPECT_EQ(sink.released, 1);
}

}  // namespace
}  // namespace orvl
