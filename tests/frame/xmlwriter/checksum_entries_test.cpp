// Core suite entries 11 and 12: the checksum of the element a reader
// reports and of the element a writer closed last.
#include <gtest/gtest.h>

#include <string>

#include "frame/parser_handle.h"
#include "frame/suites.h"
#include "frame/context/element_stack.h"
#include "dkm/writer/dkm_writer_context.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

const OrvalisCoreSuite& Core() { return *static_cast<const OrvalisCoreSuite*>(GetCoreSuite()); }

// The expected digest is computed straight from the bytes, without an element or a context, so a
// match shows exactly which bytes the element's stream received.
std::string MD5Of(std::string_view bytes) {
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteBytes(bytes.data(), bytes.size());
    std::string text;
    FormatDigestHex(md5.Finish(), kMD5DigestSize, text);
    return text;
}

ElementRecord Record(uint32_t id) {
    ElementRecord record;
    record.id = id;
    return record;
}

TEST(ElementChecksumEntry, GivesTheDigestOfTheElementClosedLast) {
    OrvalisFXGWriterData writer;
    writer.subtreeHashMode = 1;
    // Hashing has to be on before the element is pushed and "abc" is written. The digest is then
    // kept when the element is popped, which is the state the entry reads.
    writer.checksumStream.SetHashMode(1);
    PushOpenElement(writer, Record(22));
    writer.checksumStream.WriteString("abc");
    PopOpenElement(writer);
    const char* text = nullptr;
    EXPECT_EQ(Core().GetElementChecksum(WriterHandle(&writer), &text), nullptr);
    EXPECT_EQ(std::string(text), MD5Of("abc"));
    // The caller gets a pointer into the writer's own checksumText, not a copy to free. It must
    // not be used after the writer is gone.
    EXPECT_EQ(text, writer.checksumText.c_str());

    PushOpenElement(writer, Record(23));  // the kept digest is gone
    ::TRSError* record = Core().GetElementChecksum(WriterHandle(&writer), &text);
    ASSERT_EQ(record, vtrs::ToHost(&writer.record));
    EXPECT_EQ(record->domain, 2u);
    EXPECT_EQ(record->code, 39u);
    EXPECT_EQ(record->severity, 3u);
    EXPECT_EQ(record->line, 0);
    EXPECT_EQ(record->column, 0u);
}

TEST(ElementChecksumEntry, FailsWhereChecksumsAreOff) {
    // No hash mode is set on this writer, so closing the element leaves no digest. The entry
    // answers with 39 as if nothing had been closed, and the writer counts as failed afterwards.
    OrvalisDKMWriterData writer(1);
    PushOpenElement(writer, Record(257));
    PopOpenElement(writer);
    const char* text = nullptr;
    ::TRSError* record = Core().GetElementChecksum(WriterHandle(&writer), &text);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->code, 39u);
    EXPECT_TRUE(writer.HasFailed());
    // Without a handle there is no context whose record could be filled, so the error comes back
    // in a record with domain 4 instead of the writer's 2.
    EXPECT_EQ(Core().GetElementChecksum(nullptr, &text)->domain, 4u);
}

class FakeParser : public ParserHandle {
public:
    explicit FakeParser(OrvalisUserData* context) : context_(context) {}
    uint32_t CurrentLine() const override { return 1; }
    uint32_t CurrentColumn() const override { return 0; }
    OrvalisUserData* UserData() const override { return context_; }

private:
    OrvalisUserData* context_;
};

TEST(ParsedElementChecksumEntry, PendingElementThenInnermostOpenOne) {
    OrvalisFXGReaderData reader;
    reader.subtreeHashMode = 1;
    reader.checksumStream.SetHashMode(1);
    FakeParser parser(&reader);
    // The cast to ParserHandle comes first because the handle is opaque: its address must be that
    // of the base part. Reinterpreting a FakeParser pointer directly would be wrong if the two
    // addresses differed.
    auto* handle = reinterpret_cast<OrvalisParser*>(static_cast<ParserHandle*>(&parser));
    const char* text = nullptr;

    // Nothing pending or open.
    ::TRSError* record = Core().GetParsedElementChecksum(handle, &text);
    ASSERT_EQ(record, vtrs::ToHost(&reader.record));
    EXPECT_EQ(record->domain, 1u);
    EXPECT_EQ(record->code, 28u);

    // An id in recordTemplate marks a start tag not yet pushed, and the entry reads the checksum
    // stream at that point. Asking does not end the stream: "ab" is followed by "c", and the
    // second answer covers "abc".
    reader.recordTemplate.id = 22;  // a start tag being reported
    reader.checksumStream.WriteBytes("ab", 2);
    EXPECT_EQ(Core().GetParsedElementChecksum(handle, &text), nullptr);
    EXPECT_EQ(std::string(text), MD5Of("ab"));
    reader.checksumStream.WriteBytes("c", 1);  // the element's stream goes on
    EXPECT_EQ(Core().GetParsedElementChecksum(handle, &text), nullptr);
    EXPECT_EQ(std::string(text), MD5Of("abc"));

    PushOpenElement(reader, std::move(reader.recordTemplate));
    // After the move the template is reset, so no element is pending and the entry turns to the
    // innermost open one. That element took over the bytes so far, so adding "d" gives the digest
    // of "abcd".
    ResetElementRecord(reader.recordTemplate);
    reader.checksumStream.WriteBytes("d", 1);
    EXPECT_EQ(Core().GetParsedElementChecksum(handle, &text), nullptr);
    EXPECT_EQ(std::string(text), MD5Of("abcd"));

    OrvalisTLFReaderData tlf;  // a reader whose hash mode is off
    FakeParser dkmParser(&tlf);
    EXPECT_EQ(Core().GetParsedElementChecksum(
                  reinterpret_cast<OrvalisParser*>(static_cast<ParserHandle*>(&dkmParser)), &text)
                  ->code,
              28u);
    EXPECT_EQ(Core().GetParsedElementChecksum(nullptr, &text)->domain, 4u);
}

}  // namespace
}  // namespace orvl
