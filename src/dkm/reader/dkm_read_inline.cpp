// The small elements the dispatcher reads itself: their rows, counters and
// the rules that depend on the host's table.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_read_rows.h"
#include "dkm/reader/dkm_reader_internal.h"

namespace orvl {

using namespace dkm_reader;

namespace {

constexpr double kStage = 115200.0;
// Serves as the upper limit for soundEnvelopePointCount, which lives in the reader and is shared
// by ReadSoundEnvelope and ReadSoundEnvelopePoint.
constexpr int32_t kMaxEnvelopePoints = 8;

constexpr DKMNames kPoint{DKMPointAttrName};
constexpr DKMNames kSolid{SolidColorAttrName};
constexpr DKMNames kEnvelopePoint{DKMSoundEnvelopePointAttrName};
constexpr DKMNames kMarkup{DKMMarkupElementAttrName};
constexpr DKMNames kPrivateData{DKMPrivateDataItemAttrName};
constexpr DKMNames kClassDefinition{DKMClassDefinitionAttrName};
constexpr DKMNames kShape{DKMShapeAttrName};
constexpr DKMNames kStyle{DKMStyleAttrName};
constexpr DKMNames kAssetMapItem{DKMAssetMapItemAttrName};
constexpr DKMNames kVideoDataHRefs{DKMVideoDataHRefsAttrName};
constexpr DKMNames kMorphShape{DKMMorphShapeAttrName};
constexpr DKMNames kSoundInstance{DKMSoundInstanceAttrName};
constexpr DKMNames kFontInstance{DKMFontInstanceAttrName};
constexpr DKMNames kConstantWidth{DKMConstantWidthAttrName};

// Default treatment of unknown attributes in the Element alias below. PointElement and
// ConstantWidthElement choose kIgnore instead.
constexpr auto kNameless = DKMUnknownAttribute::kNameless;

// A not-negative integer: a negative one is reported (18), the default passed.
constexpr DKMReadRow Count(const char* name, uint8_t arg) {
    // A ref of -3 is reported and passed as 0, while 7 goes through as it is. Only the lower side
    // is bounded here.
    return ReadInt(name, arg).Default(0).Min(0.0, DKMBound::kInvalid);
}

// Both coordinates must lie within -115200 to 115200. Neither row names a default for a missing
// attribute.
constexpr DKMReadRow kPointRows[] = {
    ReadReal(kPoint("x"), 1).Bounds(-kStage, kStage),
    ReadReal(kPoint("y"), 2).Bounds(-kStage, kStage),
};
// colorReferenceID: above 65535 as an unsigned value (negatives too) it is
// reported and not stored. MatteColor reads it and its entry does not take
// it (argument 5 lies past its four).
constexpr DKMReadRow kSolidColorRows[] = {
    ReadColour(kSolid("color"), 1).DefaultColour("#000000"),
    ReadReal(kSolid("alpha"), 4).Default(1.0).Bounds(0.0, 1.0),
    ReadInt(kSolid("colorReferenceID"), 5).Default(0).Bounds(0.0, 65535.0, DKMBound::kDropped),
};
// Differs from kSolidColorRows only in the colour used when none is given, white in place of
// black. In both tables the colour starts at argument 1 and alpha is 4, so the colour fills 1 to
// 3.
constexpr DKMReadRow kMatteColorRows[] = {
    ReadColour(kSolid("color"), 1).DefaultColour("#FFFFFF"),
    ReadReal(kSolid("alpha"), 4).Default(1.0).Bounds(0.0, 1.0),
    ReadInt(kSolid("colorReferenceID"), 5).Default(0).Bounds(0.0, 65535.0, DKMBound::kDropped),
};
// Each value is judged by itself: a mark44 of -1 is passed as 0, and level0 and level1 still keep
// what they were given.
constexpr DKMReadRow kEnvelopePointRows[] = {
    Count(kEnvelopePoint("mark44"), 1),
    Count(kEnvelopePoint("level0"), 2),
    Count(kEnvelopePoint("level1"), 3),
};
// markupChildID is passed as converted, negatives included.
constexpr DKMReadRow kMarkupRows[] = {
    ReadGuid(kMarkup("referenceID"), 1),
    ReadInt(kMarkup("markupChildID"), 2).Default(-1),
    ReadKeyword(kMarkup("referenceType"), 3, DKMReferenceTypeName).Default(0),
};
constexpr DKMReadRow kPrivateDataRows[] = {
    ReadText(kPrivateData("owner"), 1),
    Count(kPrivateData("ref"), 2),
};
constexpr DKMReadRow kClassDefinitionRows[] = {ReadText(kClassDefinition("value"), 1)};
// The first seven arguments have the order of kElementGuidRows, with isDrawingObject and
// isFloating added after them. The run is not reused as it stands because privateDataID is read
// through Count here, so a negative one is reported and becomes 0, where the shared run uses
// ReadUInt.
constexpr DKMReadRow kShapeRows[] = {
    ReadText(kShape("name"), 1),
    ReadBool(kShape("locked"), 2).Default(false),
    ReadBool(kShape("selected"), 3).Default(false),
    ReadBool(kShape("isInBackground"), 4).Default(false),
    ReadBool(kShape("cacheAsBitmap"), 5).Default(false),
    ReadGuid(kShape("referenceID"), 6),
    Count(kShape("privateDataID"), 7),
    ReadBool(kShape("isDrawingObject"), 8).Default(false),
    ReadBool(kShape("isFloating"), 9).Default(false),
};
// Fill and stroke styles share this row. An absent index and a negative one both arrive as 0, but
// only the negative one is reported.
constexpr DKMReadRow kStyleRows[] = {Count(kStyle("index"), 1)};
constexpr DKMReadRow kAssetMapItemRows[] = {ReadText(kAssetMapItem("key"), 1)};
constexpr DKMReadRow kVideoDataHRefsRows[] = {ReadText(kVideoDataHRefs("href"), 1)};
// The acceleration may lie on either side of zero, from -100 to 100, and its default 0 is the
// middle of that range. The mappingType default is the first name in its table.
constexpr DKMReadRow kMorphShapeRows[] = {
    ReadInt(kMorphShape("acceleration"), 1).Default(0).Bounds(-100.0, 100.0),
    ReadKeyword(kMorphShape("mappingType"), 2, DKMMappingTypeName).Default(0),
};
constexpr DKMReadRow kSoundInstanceRows[] = {ReadText(kSoundInstance("libraryItemName"), 1)};
constexpr DKMReadRow kFontInstanceRows[] = {ReadText(kFontInstance("libraryItemName"), 1)};
// Both required; a value counts only when it is a number.
constexpr DKMReadRow kConstantWidthRows[] = {
    ReadReal(kConstantWidth("left"), 1).Bounds(0.0, 1.0).With(kDKMReadCountsWhenValid),
    ReadReal(kConstantWidth("right"), 2).Bounds(0.0, 1.0).With(kDKMReadCountsWhenValid),
};

// One element: its entry, its rows and how its table reports.
template <uint32_t K, const auto& Rows, DKMUnknownAttribute Unknown = kNameless,
          bool NamelessColour = false, bool NamelessRequired = false>
using Element = DKMReadElement<K, Rows, Unknown, NamelessColour, NamelessRequired>;

using PointElement = Element<dkm::entry::WritePoint, kPointRows, DKMUnknownAttribute::kIgnore>;
using SolidColorElement = Element<dkm::entry::WriteSolidColor, kSolidColorRows, kNameless, true>;
using MatteColorElement = Element<dkm::entry::WriteMatteColor, kMatteColorRows, kNameless, true>;
using EnvelopePointElement = Element<dkm::entry::WriteSoundEnvelopePoint, kEnvelopePointRows>;
using MarkupElement = Element<dkm::entry::BeginMarkupElement, kMarkupRows>;
using PrivateDataElement = Element<dkm::entry::BeginPrivateDataItem, kPrivateDataRows>;
using ClassDefinitionElement = Element<dkm::entry::BeginClassDefinition, kClassDefinitionRows>;
using ShapeElement = Element<dkm::entry::BeginDOMShape, kShapeRows>;
using FillStyleElement = Element<dkm::entry::BeginFillStyle, kStyleRows>;
using StrokeStyleElement = Element<dkm::entry::BeginStrokeStyle, kStyleRows>;
using AssetMapItemElement = Element<dkm::entry::BeginAssetMapItem, kAssetMapItemRows>;
using VideoDataHRefsElement = Element<dkm::entry::BeginVideoDataHRefs, kVideoDataHRefsRows>;
using MorphShapeElement = Element<dkm::entry::BeginMorphShape, kMorphShapeRows>;
using SoundInstanceElement = Element<dkm::entry::WriteDOMSoundInstance, kSoundInstanceRows>;
using FontInstanceElement = Element<dkm::entry::WriteDOMFontInstance, kFontInstanceRows>;
using ConstantWidthElement = Element<dkm::entry::BeginConstantWidth, kConstantWidthRows,
                                     DKMUnknownAttribute::kIgnore, false, true>;

}  // namespace

// pointCount grows in the dispatcher after the call, whatever its result.
::TRSError* ReadPoint(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return PointElement::Read(reader, attributes);
}

::TRSError* ReadSolidColor(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return SolidColorElement::Read(reader, attributes);
}

// Read and checked in any case; handed on as a namespaced element when the
// host's table cannot take it.
::TRSError* ReadMatteColor(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The walk comes before the test of the host's table, so the attributes are checked and
    // reported even when the event cannot be called. Its result is not tested, unlike in
    // ReadConstantWidth: none of these rows is required, so there is no missing value that would
    // hold the element back.
    DKMReadValues v;
    MatteColorElement::Walk(reader, attributes, v);
    // The fallback is given the original attribute array, not the values in v, so defaults and
    // corrections made by the walk do not reach the namespaced element.
    if (!DKMEntryUsable(reader, MatteColorElement::kEntry)) {
        return HandOnAsNamespaced(reader, attributes);
    }
    return MatteColorElement::Send(reader, v);
}

::TRSError* ReadSoundEnvelope(OrvalisDKMReaderData& reader, const char**, uint32_t) {
    // Makes room for eight new points. It has to happen for each envelope, since the count would
    // otherwise carry over from the one before, and it is done before the sink is called, so it
    // holds whatever the sink returns. The attributes are not looked at.
    reader.dkm.soundEnvelopePointCount = 0;
    return CallDKMSink<dkm::entry::BeginSoundEnvelope>(reader);
}

// At most eight points per envelope, none before the entry's first envelope
// (the count starts at eight).
::TRSError* ReadSoundEnvelopePoint(OrvalisDKMReaderData& reader, const char** attributes,
                                   uint32_t) {
    // A reference, so the increment below changes the reader's own counter and the next point sees
    // it.
    int32_t& count = reader.dkm.soundEnvelopePointCount;
    // With seven points counted, 7 + 1 is not above 8 and the eighth is accepted; with eight
    // counted, 9 is above 8 and the error is raised. The test stands before the walk, so a surplus
    // point raises this error before its attributes are examined.
    if (count + 1 > kMaxEnvelopePoints) ThrowError(kDKMReaderWrongChild);
    DKMReadValues v;
    // A point whose walk fails is neither sent nor counted, so it does not use up one of the eight
    // places. The null result means no error object is passed back.
    if (!EnvelopePointElement::Walk(reader, attributes, v)) return nullptr;
    // Raised before the sink is called, so a point counts even if the sink returns an error for
    // it.
    ++count;
    return EnvelopePointElement::Send(reader, v);
}

::TRSError* ReadMarkupElement(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return MarkupElement::Read(reader, attributes);
}

::TRSError* ReadPrivateDataItem(OrvalisDKMReaderData& reader, const char** attributes,
                                uint32_t) {
    return PrivateDataElement::Read(reader, attributes);
}

// Only the first attribute counts: it must be a non-empty href.
::TRSError* ReadExternal(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The check below compares with names[0] alone. If the name table grew, that comparison would
    // no longer cover it, so the build stops here instead.
    static_assert(DKMExternalAttrName.count == 1);
    // The array holds names and values in turn, the first name at 0 and its value at 1. It may be
    // null, or start with a null when the element has no attributes, and the null test on the
    // array must come first because the second test reads from it.
    const bool first = attributes != nullptr && attributes[0] != nullptr;
    if (!first || std::string_view(attributes[0]) != DKMExternalAttrName.names[0]) {
        // Both reports are made, in this order, for a wrong first name and also for an element
        // with no attributes at all. An href that comes second, after another attribute, ends here
        // too. BeginExternal is then not called.
        ReportDKMError(reader, kDKMReaderInvalidAttribute, nullptr, nullptr,
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
        ReportDKMError(reader, kDKMReaderRequiredAttributeMissing, nullptr, nullptr,
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
        return nullptr;
    }
    // The text is copied into the reader, so the pointer given to the sink refers to storage that
    // outlives this function. It holds only until this slot is next written.
    std::string& href = reader.dkm.copies[0];
    // A null value is turned into an empty string, since assigning from a null pointer is
    // undefined. It then takes the same path as href="": one report, for the missing attribute,
    // and no call.
    href.assign(attributes[1] != nullptr ? attributes[1] : "");
    if (href.empty()) {
        ReportDKMError(reader, kDKMReaderRequiredAttributeMissing, nullptr, nullptr,
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
        return nullptr;
    }
    return CallDKMSink<dkm::entry::BeginExternal>(reader, href.c_str());
}

::TRSError* ReadClassDefinition(OrvalisDKMReaderData& reader, const char** attributes,
                                uint32_t) {
    return ClassDefinitionElement::Read(reader, attributes);
}

::TRSError* ReadDOMShape(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return ShapeElement::Read(reader, attributes);
}

::TRSError* ReadDOMTextRun(OrvalisDKMReaderData& reader, const char**, uint32_t) {
    // The event takes no arguments and the attributes are not walked, so nothing about them is
    // reported here.
    return CallDKMSink<dkm::entry::BeginDOMTextRun>(reader);
}

::TRSError* ReadFillStyle(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Reads the same index row as ReadStrokeStyle; the two differ only in the event that receives
    // it.
    return FillStyleElement::Read(reader, attributes);
}

::TRSError* ReadStrokeStyle(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return StrokeStyleElement::Read(reader, attributes);
}

::TRSError* ReadAssetMapItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return AssetMapItemElement::Read(reader, attributes);
}

::TRSError* ReadVideoDataHRefs(OrvalisDKMReaderData& reader, const char** attributes,
                               uint32_t) {
    return VideoDataHRefsElement::Read(reader, attributes);
}

::TRSError* ReadMorphShape(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return MorphShapeElement::Read(reader, attributes);
}

::TRSError* ReadDOMSoundInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                 uint32_t) {
    return SoundInstanceElement::Read(reader, attributes);
}

::TRSError* ReadDOMFontInstance(OrvalisDKMReaderData& reader, const char** attributes,
                                uint32_t) {
    return FontInstanceElement::Read(reader, attributes);
}

// Both widths must be numbers; the element reaches BeginConstantWidth only
// with its Begin and End both usable, else it is handed on as a namespaced
// element with its attributes.
::TRSError* ReadConstantWidth(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    // With left="0.2" and no right, or with a right that is not a number, the walk fails and the
    // element stops here. It is not handed on as a namespaced element either, because that happens
    // only after both widths have been accepted.
    if (!ConstantWidthElement::Walk(reader, attributes, v)) return nullptr;
    // Both entries are tested before anything is sent, so a host that takes the Begin but not the
    // End never gets an opening without its close. ReadMatteColor tests a single entry because
    // WriteMatteColor is one complete call.
    if (!DKMEntryUsable(reader, dkm::entry::BeginConstantWidth) ||
        !DKMEntryUsable(reader, dkm::entry::EndConstantWidth)) {
        return HandOnAsNamespaced(reader, attributes);
    }
    return ConstantWidthElement::Send(reader, v);
}

::TRSError* ReadVariablePointWidth(OrvalisDKMReaderData& reader, const char**, uint32_t) {
    // Passes on only the start of the element; as in ReadDOMTextRun, its attributes are left
    // unread.
    return CallDKMSink<dkm::entry::BeginVariablePointWidth>(reader);
}

}  // namespace orvl
