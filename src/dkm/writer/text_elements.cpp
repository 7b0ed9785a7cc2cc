/*
 * Holds the steps of the text elements that a single row cannot express, called as hooks from the
 * row lists. Each reads what it needs from the DKMRowContext and acts on the writer there: one
 * checks before output, a pair switches the markup state around a TLF text object, and one picks
 * how an attribute is written.
 */
#include "dkm/writer/text_elements.h"

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_row_engine.h"

namespace orvl::dkm_text {
namespace {

// selectFirstBaselineOffset: the word indexes of DKMFirstBaselineOffsetName
// and the number.
constexpr uint32_t kNoOffset = 0;
constexpr uint32_t kLastWord = 2;
constexpr uint32_t kNumberOffset = 3;

}  // namespace

void RequireExtentsToWrite(DKMRowContext& call) {
    const auto autoExpand = call.Arg<uint32_t>(7);
    if (autoExpand == 0 || autoExpand == 1) return;
    // Only the pointers are tested, so an extent of 0 passes; autoExpand 2 with a null height is
    // code 9.
    CheckWriterCondition(call.Arg<const TaggedReal*>(1) != nullptr &&
                             call.Arg<const TaggedReal*>(2) != nullptr,
                         call.writer, kCodeInvalidParameter);
}

void EnterTLFTextObject(DKMRowContext& call) {
    call.writer.rawXml = 0;
    call.writer.tlfMarkupMode = kInsideTLFMarkup;
}

void LeaveTLFTextObject(DKMRowContext& call) {
    call.writer.rawXml = 1;
    call.writer.tlfMarkupMode = kOutsideTLFMarkup;
}

void WriteFirstBaselineOffset(DKMRowContext& call) {
    static constexpr DKMNames kNames{DKMTLFTextObjectAttrName};
    static constexpr const char* kName = kNames("firstBaselineOffset");
    const auto select = call.Arg<uint32_t>(4);
    if (select == kNoOffset) return;
    if (select == kNumberOffset) {
        const double minimum = 0.0, maximum = 1000.0;
        WriteDKMRealAttribute(call.writer, kName, call.Arg<const TaggedReal*>(5), nullptr,
                              &maximum, &minimum);
        return;
    }
    // Values from 4 up stop here, before the cast turns them into a word index.
    CheckWriterCondition(select <= kLastWord, call.writer, kCodeInvalidParameter);
    WriteDKMEnumAttribute(call.writer, kName, DKMFirstBaselineOffsetName,
                          static_cast<int32_t>(select), nullptr, false);
}

}  // namespace orvl::dkm_text
