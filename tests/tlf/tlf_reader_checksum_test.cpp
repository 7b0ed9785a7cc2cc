// The TLF formats in the byte form of element digests.
#include "tlf/tlf_reader_checksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/io/bin_buffered_output_stream.h"

namespace orvl {
namespace {

// Keeps the bytes; names and texts show as text, every other byte as <xx>.
class ByteLog final : public vtrs::ITRSBinBufferedOutputStream {
public:
    uint64_t FlushBuffer(uint64_t) override { return 0; }
    // Two hex digits in angle brackets take four characters and the terminator, which fit in the
    // buffer of 8.
    uint64_t WriteByte(uint8_t v) override {
        char b[8];
        std::snprintf(b, sizeof b, "<%02X>", v);
        log += b;
        return 1;
    }
    // Goes through WriteByte, so a wider value shows its bytes in the order written: a 32-bit 3
    // reads <03><00><00><00>.
    uint64_t WriteBytes(const void* d, uint64_t n) override {
        for (uint64_t i = 0; i < n; ++i) WriteByte(static_cast<const uint8_t*>(d)[i]);
        return n;
    }
    uint64_t WriteString(const char* t) override {
        log += t;
        return std::strlen(t);
    }
    // std::to_string prints six decimals, so 5.0 shows as {5.000000}; the result is the size of a
    // double.
    uint64_t WriteDouble(double v) override {
        log += "{" + std::to_string(v) + "}";
        return 8;
    }
    const uint8_t* Finish() override { return nullptr; }
    uint64_t GetResultSize() override { return 0; }
    std::string log;
};

// Each function gets a record, the stream and a reference record, and equal members add nothing.
// The font family is the exception: it is written even when both records agree.
TEST(TLFReaderChecksum, DefaultsAddOnlyTheFontFamily) {
    ByteLog s;
    AddTLFContainerAttributesToChecksum(CTLFTextFlowAttrs(), s, CTLFTextFlowAttrs());
    AddTLFParagraphAttributesToChecksum(CTLFParagraphAttrs(), s, CTLFParagraphAttrs());
    // Checked before the character call, because the log keeps growing.
    EXPECT_EQ(s.log, "");
    AddTLFCharacterAttributesToChecksum(CTLFTextLeafAttrs(), s, CTLFTextLeafAttrs());
    EXPECT_EQ(s.log, "fontFamilyArial");
}

TEST(TLFReaderChecksum, ContainerKindsAndValues) {
    CTLFTextFlowAttrs r;
    r.paddingLeftKind = 1;  // "inherit": the kind byte
    r.paddingTop = 5.0;     // a number that differs: the double
    r.columnCountKind = 0;  // kinds differ: the count as 32 bits
    r.columnCount = 3;
    r.verticalAlign = 2;
    ByteLog s;
    AddTLFContainerAttributesToChecksum(r, s, CTLFTextFlowAttrs());
    EXPECT_EQ(s.log,
              "paddingLeft<01>paddingTop{5.000000}columnCount<03><00><00><00>verticalAlign<02>");
}

// A null font family adds nothing, not even its name. A colour goes in as three bytes without its
// kind, a number with a unit as the double and then a percent byte.
TEST(TLFReaderChecksum, CharacterRules) {
    CTLFTextLeafAttrs r;
    r.fontFamily = nullptr;
    r.whiteSpaceCollapse = 0;  // written as 2
    r.backgroundColorKind = 0;
    r.backgroundColor = CKTColor(1, 2, 3);
    r.baselineShiftKind = 0;
    r.baselineShift = CTLFDoublePercentUnion(CKTReal(4.0), true);
    r.locale = "fr";
    CTLFTextLeafAttrs ref;
    // Makes the kinds differ, 0 in r against 1 here.
    ref.baselineShiftKind = 1;
    ByteLog s;
    AddTLFCharacterAttributesToChecksum(r, s, ref);
    EXPECT_EQ(s.log,
              "whiteSpaceCollapse<02>backgroundColor<01><02><03>baselineShift{4.000000}<01>"
              "localefr");
}

TEST(TLFReaderChecksum, LinkAndImageValues) {
    const CTLFTextLeafAttrs leaf;
    TLFWorkingRecords w(leaf);
    TLFInlineValues v;
    // The records hold a pointer to v, so the changes made to v below show in the second call.
    w.inlineValues = &v;
    ByteLog s;
    AddTLFElementToChecksum(5, w, s, CTLFTextFlowAttrs(), CTLFParagraphAttrs(),
                            CTLFTextLeafAttrs());
    // With no link target set, the name href still goes in, without a value.
    EXPECT_EQ(s.log, "fontFamilyArialhref");
    v.widthKind = 0;
    v.width = CTLFDoublePercentUnion(CKTReal(50.0), true);
    v.source = "a.png";
    s.log.clear();
    AddTLFElementToChecksum(13, w, s, CTLFTextFlowAttrs(), CTLFParagraphAttrs(),
                            CTLFTextLeafAttrs());
    EXPECT_EQ(s.log, "fontFamilyArialwidth{50.000000}<01>sourcea.png");
}

}  // namespace
}  // namespace orvl
