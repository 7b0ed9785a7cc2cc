// TLF state and the contexts of the TLF writer and the TLF reader. Writers
// that embed TLF markup (DKM, FXG) are built on the TLF writer context.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/context/context.h"
#include "frame/records/format_stack.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/keyword_hash.h"

namespace orvl {

class OrvalisTLFWriterData;
namespace tlf_reader {
struct FlatFormatBlocks;
}

// TLF state of every TLF-capable reader and writer.
class OrvalisTLFData {
public:
    // Opens or closes the TLF element `id` (base id + TLF index - 1).
    using ElementCallback = void (*)(OrvalisTLFWriterData* writer, int32_t id);

    OrvalisTLFData();
    virtual ~OrvalisTLFData();

    // The innermost character format, or null.
    const CompTLFTextLeafAttrs* TopTextLeafAttrs() const {
        return characterStack.empty() ? nullptr : &characterStack.back();
    }

    FormatStack<CTLFTextFlowAttrs> textFlowStack;
    FormatStack<CompTLFParagraphAttrs> paragraphStack;
    FormatStack<CompTLFTextLeafAttrs> characterStack;
    ElementCallback startElement = nullptr;
    ElementCallback endElement = nullptr;
    uint32_t baseId = 1;
    std::array<uint8_t, 10> stateFlags{};
    uint32_t whiteSpaceMode = kWhiteSpaceUnset;  // WhiteSpaceMode
    CTLFTextFlowAttrs defaultTextFlow;
    CompTLFParagraphAttrs defaultParagraph;
    CompTLFTextLeafAttrs defaultCharacter;
};

// A writer that can write TLF markup: a writer core and the TLF state.
class OrvalisTLFWriterData : public OrvalisWriterUserData {
public:
    OrvalisTLFWriterData();
    ~OrvalisTLFWriterData() override;

    OrvalisTLFData tlf;
};

// A reader that can read TLF markup: a reader core, the host's TLF event
// table and the TLF state.
class OrvalisTLFReaderData : public OrvalisReaderUserData {
public:
    explicit OrvalisTLFReaderData(std::unique_ptr<vtrs::ITRSFile> owned = nullptr);
    ~OrvalisTLFReaderData() override;

    int32_t tlfElementId = -1;
    int32_t tlfSecondElementId = -1;
    const void* tlfEventTable = nullptr;  // TLF writer suite layout
    void* tlfEventHandle = nullptr;       // first argument of every TLF event-table call
    TLF_Hash_Table tlfTable;
    OrvalisTLFData tlf;
    uint32_t inContent = 0;
    // The stand-alone reader's record of each open XML element: the size of
    // the element stack its start tag left, or 0 when it pushed nothing.
    std::vector<size_t> tlfStackSizes;
    // The paragraph and span state and text state around each open
    // TextFlow: a TextFlow inside TLF text (through an unknown element)
    // starts afresh, and its end gives the outer flow its state back.
    struct OuterFlowState {
        decltype(OrvalisTLFData::stateFlags) stateFlags{};
        uint32_t inContent = 0;
    };
    std::vector<OuterFlowState> outerFlowStates;
    // The flat forms of the innermost character and paragraph formats, made
    // when an event first needs them (tlf/tlf_reader_internal.h).
    std::unique_ptr<tlf_reader::FlatFormatBlocks, void (*)(tlf_reader::FlatFormatBlocks*)>
        flatBlocks{nullptr, nullptr};
};

}  // namespace orvl
