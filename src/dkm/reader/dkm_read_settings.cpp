// The settings, publishing and script elements: printer and encoder
// settings, publish items, tasks, PD records, includes, SWC records, frame
// scripts and nodes.
#include <string_view>

#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_reader_internal.h"

namespace orvl {

using namespace dkm_reader;

namespace {

// Turns the attributes of one element into a call on the matching entry of the host. The constexpr
// row tables say how each attribute is read, which argument position it fills and what default or
// limits it has; a DKMReadElement joins one table to one entry. Most handlers just call Read,
// while ReadPD and ReadFramescript run Walk and Send themselves because they must look at a value
// in between. ReadInclude chooses between two entries and ReadSwcItem chooses by element id.
// Values live in a local DKMReadValues for a single call, and problems are reported on the reader.
constexpr DKMNames kPrinter{DKMPrinterSettingsAttrName};
constexpr DKMNames kEncoder{DKMEncoderSettingsAttrName};
constexpr DKMNames kPublish{DKMPublishItemAttrName};
constexpr DKMNames kTask{DKMTaskAttrName};
constexpr DKMNames kPD{DKMPDAttrName};
constexpr DKMNames kInclude{DKMIncludeAttrName};
constexpr DKMNames kSwc{DKMSwcAttrName};
constexpr DKMNames kSwcItem{DKMSwcItemAttrName};
constexpr DKMNames kFramescript{DKMFramescriptAttrName};
constexpr DKMNames kNodes{DKMNodesAttrName};

// The four page margins share this default and range, so a change here moves all of them. A margin
// of 360 fits, 238 does not.
constexpr DKMReadRow Margin(const char* name, uint8_t arg) {
    return ReadInt(name, arg).Default(360).Bounds(239.0, 230400.0);
}

// storyBoardMargin above 57600 read as unsigned (a negative one too) is
// reported (21) and sent.
constexpr DKMReadRow kPrinterRows[] = {
    Margin(kPrinter("pageMarginLeft"), 1),
    Margin(kPrinter("pageMarginTop"), 2),
    Margin(kPrinter("pageMarginRight"), 3),
    Margin(kPrinter("pageMarginBottom"), 4),
    ReadInt(kPrinter("storyBoardMargin"), 5).Default(180).Bounds(0.0, 57600.0),
    ReadBool(kPrinter("centerHorizontal"), 6).Default(true),
    ReadBool(kPrinter("centerVertical"), 7).Default(true),
    ReadBool(kPrinter("disablePostscript"), 8).Default(false),
    ReadReal(kPrinter("scale"), 9).Default(100.0).Bounds(1.0, 10000.0),
    ReadKeyword(kPrinter("layout"), 10, DKMPrintLayoutName).Default(0),
    ReadKeyword(kPrinter("framesToPrint"), 11, DKMFramesToPrintName).Default(0),
    ReadBool(kPrinter("labelPages"), 12).Default(false),
    ReadInt(kPrinter("frameCountAcrossPage"), 13).Default(3).Bounds(1.0, 128.0),
    ReadKeyword(kPrinter("platform"), 14, DKMPlatformName).Default(0),
    ReadText(kPrinter("modeData"), 15),
    ReadText(kPrinter("namesData"), 16),
};
// importAudio and syncVideo are read as integers limited to 0 and 1, not with ReadBool, so the
// entry gets them as integers. The number after each name is the argument position, which must
// follow the entry's parameter order.
constexpr DKMReadRow kEncoderRows[] = {
    ReadInt(kEncoder("importAudio"), 1).Default(1).Bounds(0.0, 1.0),
    ReadInt(kEncoder("syncVideo"), 2).Default(1).Bounds(0.0, 1.0),
    ReadUInt(kEncoder("dropRatio"), 3).Default(0),
    ReadUInt(kEncoder("quality"), 4).Default(1),
    ReadUInt(kEncoder("scale"), 5).Default(100),
    ReadUInt(kEncoder("keyframes"), 6).Default(24),
};
constexpr DKMReadRow kPublishRows[] = {
    ReadUInt(kPublish("publishSize"), 1).Default(0),
    ReadUInt(kPublish("publishTime"), 2).Default(0),
    ReadBool(kPublish("publishDebug"), 3).Default(false),
};
// Neither text has a default or is required, so a missing one leaves its slot null, the state that
// ReadPD tests for on its own n.
constexpr DKMReadRow kTaskRows[] = {
    ReadText(kTask("description"), 1),
    ReadText(kTask("script"), 2),
};
// n is required (checked by the handler, which reports it as "name"); an
// empty n is reported (18) and sent.
constexpr uint8_t kPDNameArg = 1;
// n carries no Required() so that its absence is left to ReadPD. Adding it would move the check
// into the walk, ahead of the handler's own report.
constexpr DKMReadRow kPDRows[] = {
    ReadText(kPD("n"), kPDNameArg).With(kDKMReadEmptyIsInvalid),
    ReadKeyword(kPD("t"), 2, DKMPDTypeName).Default(0),
    ReadText(kPD("v"), 3),
};
// href is the one attribute the older entry takes. ReadInclude reports the others itself, which is
// why the element built on this table ignores unknown names.
constexpr DKMReadRow kIncludeOlderRows[] = {ReadText(kInclude("href"), 1)};
constexpr DKMReadRow kIncludeRows[] = {
    ReadText(kInclude("href"), 1),
    ReadInt(kInclude("itemIcon"), 2).Default(2),
    ReadBool(kInclude("loadImmediate"), 3).Default(true),
    ReadText(kInclude("itemID"), 4),
    ReadInt(kInclude("lastModified"), 5).Default(0).Min(0.0, DKMBound::kInvalid),
};
constexpr DKMReadRow kSwcRows[] = {
    ReadText(kSwc("hashKey"), 1),
    ReadText(kSwc("href"), 2),
};
// Three elements share these rows, so a new or moved position must suit the entries of SwcItem,
// IncludesItem and ExportAfterItem alike.
constexpr DKMReadRow kSwcItemRows[] = {
    ReadText(kSwcItem("name"), 1),
    ReadText(kSwcItem("implementation"), 2),
    ReadUInt(kSwcItem("version"), 3).Default(0),
    ReadBool(kSwcItem("isTopLevel"), 4).Default(false),
    ReadText(kSwcItem("intrinsicClass"), 5),
    ReadText(kSwcItem("intrinsicScript"), 6),
};
// Used both in the row and in ReadFramescript's look-up, so the two stay on the same slot.
constexpr uint8_t kLanguageArg = 1;
constexpr DKMReadRow kFramescriptRows[] = {
    ReadText(kFramescript("language"), kLanguageArg).Required(),
    ReadText(kFramescript("breakpoints"), 2),
    ReadText(kFramescript("offsets"), 3),
    ReadText(kFramescript("href"), 4),
};
constexpr DKMReadRow kNodesRows[] = {
    ReadInt(kNodes("index"), 1).Default(0),
    ReadUInt(kNodes("size"), 2).Default(0),
    ReadUInt(kNodes("frml"), 3).Default(0),
    ReadInt(kNodes("flags"), 4).Default(0),
};

using PrinterElement = DKMReadElement<dkm::entry::WritePrinterSettings, kPrinterRows>;
using EncoderElement = DKMReadElement<dkm::entry::BeginEncoderSettings, kEncoderRows>;
using PublishElement = DKMReadElement<dkm::entry::WritePublishItem, kPublishRows>;
using TaskElement = DKMReadElement<dkm::entry::WriteTask, kTaskRows>;
using PDElement = DKMReadElement<dkm::entry::WritePD, kPDRows>;
using IncludeOlderElement = DKMReadElement<dkm::entry::WriteInclude, kIncludeOlderRows,
                                           DKMUnknownAttribute::kIgnore>;
using IncludeElement = DKMReadElement<dkm::entry::WriteInclude2, kIncludeRows>;
using SwcElement = DKMReadElement<dkm::entry::BeginSwc, kSwcRows>;
using FramescriptElement = DKMReadElement<dkm::entry::BeginFramescript, kFramescriptRows>;
using NodesElement = DKMReadElement<dkm::entry::BeginNodes, kNodesRows>;

using SwcItemCall = ::TRSError* (*)(OrvalisDKMReaderData&, const char**);
// Links an element id, known at run time, to a Read whose entry is fixed at compile time as a
// template argument.
struct SwcItemForm {
    uint32_t id;
    SwcItemCall read;
};
constexpr SwcItemForm kSwcItems[] = {
    {DKMElementId("SwcItem"), &DKMReadElement<dkm::entry::BeginSwcItem, kSwcItemRows>::Read},
    {DKMElementId("IncludesItem"),
     &DKMReadElement<dkm::entry::BeginIncludesItem, kSwcItemRows>::Read},
    {DKMElementId("ExportAfterItem"),
     &DKMReadElement<dkm::entry::BeginExportAfterItem, kSwcItemRows>::Read},
};

// Fixes the reader's domain for the handlers here. It does not end the element: ReadPD returns
// after it, ReadInclude carries on.
void Report(OrvalisDKMReaderData& reader, uint32_t code, const char* name, const char* value) {
    ReportDKMError(reader, code, name, value, ORVALIS_DOMAIN_DKM_READER, nullptr);
}

}  // namespace

::TRSError* ReadPrinterSettings(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return PrinterElement::Read(reader, attributes);
}

::TRSError* ReadEncoderSettings(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return EncoderElement::Read(reader, attributes);
}

::TRSError* ReadPublishItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return PublishElement::Read(reader, attributes);
}

::TRSError* ReadTask(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return TaskElement::Read(reader, attributes);
}

// A PD without n: fatal (6, reported as "name"), no call.
::TRSError* ReadPD(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    // The result of Walk is not used; whether to send rests on the null test below.
    PDElement::Walk(reader, attributes, v);
    // Null means that n was not given. An n of "" is a valid pointer to an empty string, so it
    // passes this test and goes on to Send.
    if (DKMArgAs<const char*>(v.words[kPDNameArg]) == nullptr) {
        Report(reader, kDKMReaderRequiredAttributeMissing, "name", "");
        // The null return hands no host error to the caller; the failure is known from the report
        // alone.
        return nullptr;
    }
    return PDElement::Send(reader, v);
}

// The newer entry where the host's table holds it; with the older one every
// attribute but href is a bad value (18), well formed or not.
::TRSError* ReadInclude(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // Asked for each element against this reader's host, so the same document can take either path
    // on different hosts.
    if (DKMEntryUsable(reader, dkm::entry::WriteInclude2)) {
        return IncludeElement::Read(reader, attributes);
    }
    // The list holds name and value pairs and ends at a null name, hence the step of two; a null
    // list counts as empty. Without this loop the older element would drop the extra attributes
    // silently. For href="a" itemIcon="3", href is skipped and itemIcon gives one report.
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        const std::string_view name(pair[0]);
        if (name == kInclude("href")) continue;
        uint32_t index = 0;
        // A name that Include has but the older entry cannot carry is an invalid value; a name
        // outside the list is an invalid attribute. index is only an output the search needs.
        const bool known = FindInNameList(DKMIncludeAttrName.names, pair[0], index);
        Report(reader, known ? kDKMReaderInvalidValue : kDKMReaderInvalidAttribute, pair[0],
               pair[1] != nullptr ? pair[1] : "");
    }
    // The reports above do not stop the element: href is still read and sent.
    return IncludeOlderElement::Read(reader, attributes);
}

::TRSError* ReadSwc(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return SwcElement::Read(reader, attributes);
}

::TRSError* ReadSwcItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    for (const SwcItemForm& f : kSwcItems)
        if (f.id == id) return f.read(reader, attributes);
    // An id outside the table makes no call and no report.
    return nullptr;
}

// language must be given and not empty (else fatal, 6).
::TRSError* ReadFramescript(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    DKMReadValues v;
    // Walk fails when the required language is missing. Returning here also protects the next
    // test, which reads through the pointer without a null check.
    if (!FramescriptElement::Walk(reader, attributes, v)) return nullptr;
    // An empty language satisfies Required(), so it needs this test of its own; it gets the same
    // code as a missing one.
    if (*DKMArgAs<const char*>(v.words[kLanguageArg]) == '\0') {
        Report(reader, kDKMReaderRequiredAttributeMissing, "language", "");
        return nullptr;
    }
    return FramescriptElement::Send(reader, v);
}

::TRSError* ReadNodes(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return NodesElement::Read(reader, attributes);
}

}  // namespace orvl
