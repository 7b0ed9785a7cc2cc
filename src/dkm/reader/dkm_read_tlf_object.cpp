// The TLF font and the TLF text object (the layout of a TLF text
// container). The text object's table passes unknown names over, and its
// reals reach the host as numbers only, without their texts.
#include <cstring>

#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "frame/base/number_text.h"
#include "frame/records/tagged_real.h"

namespace orvl {

namespace {

constexpr DKMNames kFont{DKMTLFFontAttrName};
constexpr DKMNames kObject{DKMTLFTextObjectAttrName};

constexpr DKMReadRow kFontRows[] = {
    ReadText(kFont("platformName"), 1),
    ReadText(kFont("psName"), 2),
    ReadBool(kFont("bold"), 3).Default(false),
    ReadBool(kFont("italic"), 4).Default(false),
};
using FontElement = DKMReadElement<dkm::entry::WriteTLFFont, kFontRows>;

constexpr uint8_t kBaselineKindArg = 4, kBaselineValueArg = 5;
constexpr uint8_t kUnread = 40;
constexpr double kBaselineLimit = 1000.0;
// The kind a number sets (after the three words).
constexpr int32_t kBaselineNumber = 3;

// A padding outside 0..1000 is reported (21) and keeps its default; every
// other bounded value is kept. firstBaselineOffset is read by the handler.
constexpr DKMReadRow Padding(const char* name, uint8_t arg) {
    return ReadReal(name, arg).Default(2.0).Bounds(0.0, 1000.0, DKMBound::kDropped);
}
constexpr DKMReadRow kObjectRows[] = {
    ReadInt(kObject("columnCount"), 1).Default(1).Bounds(1.0, 50.0),
    ReadReal(kObject("columnGap"), 2).Default(20.0).Bounds(0.0, 1000.0),
    ReadKeyword(kObject("verticalAlign"), 3, DKMVerticalAlignName).Default(0),
    ReadText(kObject("selectFirstBaselineOffset"), kUnread),
    ReadText(kObject("firstBaselineOffset"), kUnread + 1),
    ReadInt(nullptr, kBaselineKindArg).Default(0),
    ReadReal(nullptr, kBaselineValueArg).Default(0.0),
    Padding(kObject("paddingLeft"), 6),
    Padding(kObject("paddingTop"), 7),
    Padding(kObject("paddingRight"), 8),
    Padding(kObject("paddingBottom"), 9),
    ReadKeyword(kObject("type"), 10, DKMTLFTextTypeName).Default(0),
    ReadBool(kObject("background"), 11).Default(false),
    ReadColour(kObject("backgroundColor"), 12).DefaultColour("#FFFFFF"),
    ReadReal(kObject("backgroundAlpha"), 15).Default(1.0).Bounds(0.0, 1.0),
    ReadBool(kObject("border"), 16).Default(false),
    ReadColour(kObject("borderColor"), 17).DefaultColour("#000000"),
    ReadReal(kObject("borderAlpha"), 20).Default(1.0).Bounds(0.0, 1.0),
    ReadReal(kObject("borderWidth"), 21).Default(1.0).Bounds(1.0, 100.0),
    ReadBool(kObject("paddingLock"), 22).Default(false),
    ReadBool(kObject("multiline"), 23).Default(true),
    ReadKeyword(kObject("editPolicy"), 24, DKMEditPolicyName).Default(1),
    ReadKeyword(kObject("antiAliasType"), 25, DKMAntiAliasTypeName).Default(0),
    ReadBool(kObject("embedFonts"), 26).Default(false),
    ReadInt(kObject("maxChars"), 27).Default(0).Bounds(0.0, 65535.0),
    ReadBool(kObject("displayAsPassword"), 28).Default(false),
    ReadText(kObject("text"), 29),
};
using ObjectElement = DKMReadElement<dkm::entry::BegintlfTextObject, kObjectRows,
                                     DKMUnknownAttribute::kIgnore>;
static_assert(kDKMEntryArgCount<dkm::entry::BegintlfTextObject> == 29);

// firstBaselineOffset: one of its words, else a number (kind 3 and the
// value, reported 21 outside 0..1000 and kept); anything else is passed
// over without a report.
void ReadBaselineOffset(OrvalisDKMReaderData& reader, const char* text, DKMReadValues& v) {
    uint32_t index = 0;
    if (FindInNameList(DKMFirstBaselineOffsetName.names, text, index)) {
        v.words[kBaselineKindArg] = DKMArgWord(static_cast<int32_t>(index));
        return;
    }
    if (!IsNumberText(text, 0, false)) return;
    const double value = ParseStrictNumber(text);
    if (value < 0.0 || value > kBaselineLimit) {
        ReportDKMError(reader, kDKMReaderOutOfRange, kObject("firstBaselineOffset"), text,
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
    }
    v.words[kBaselineKindArg] = DKMArgWord(kBaselineNumber);
    v.reals[kBaselineValueArg] = TaggedReal{value, kTaggedRealTag1, kTaggedRealTag2, nullptr};
    v.words[kBaselineValueArg] =
        DKMArgWord(static_cast<const TaggedReal*>(&v.reals[kBaselineValueArg]));
}

}  // namespace

::TRSError* ReadTLFFont(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return FontElement::Read(reader, attributes);
}

::TRSError* ReadtlfTextObject(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    ObjectElement::Walk(reader, attributes, v);
    const char* baseline = nullptr;
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2)
        if (std::strcmp(pair[0], kObject("firstBaselineOffset")) == 0) baseline = pair[1];
    if (baseline != nullptr) ReadBaselineOffset(reader, baseline, v);
    // Numbers only: a writer behind the table prints them its own way. The
    // reals read live in the values; defaults have no text.
    for (const DKMReadRow& r : kObjectRows) {
        if (r.kind != DKMReadKind::Real) continue;
        if (DKMArgAs<const TaggedReal*>(v.words[r.arg]) == &v.reals[r.arg])
            v.reals[r.arg].text = nullptr;
    }
    return ObjectElement::Send(reader, v);
}

}  // namespace orvl
