// The FXG reader's driver, its element dispatch and its character data.
#include "fxg/fxg_reader.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "frame/base/number_text.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "fxg/fxg_content_model.h"
#include "fxg/fxg_paint_readers.h"
#include "fxg/fxg_reader_internal.h"
#include "tlf/tlf_reader.h"
#include "tlf/xml_parse_driver.h"

namespace orvl {

using namespace fxg_reader;
using namespace fxg;

namespace {

using OpenTag = OrvalisFXGReaderData::OpenTag;
using Opened = OrvalisFXGReaderData::Opened;

// Narrower than the test in FXGReader_CharacterDataHandler, which collects text in any state other
// than kOutsideTLFMarkup.
bool InTextContent(const OrvalisFXGReaderData& reader) {
    return TextContentState(reader) == kInsideTLFMarkup;
}

// Called inside a catch block: an orvl::error with its own code, anything
// else as code 1 "User abort", with the element's key as attribute name.
void ReportCaught(OrvalisFXGReaderData& reader, const NameParts& name) {
    const std::string key = name.Key();
    try {
        // Throws the exception in flight again so that its type can choose the code. Outside a
        // catch block this would end the program.
        throw;
    } catch (const error& e) {
        ReportFXGError(reader, e.code(), key.c_str(), nullptr, kDomain);
    } catch (...) {
        ReportFXGError(reader, kFXGReaderUserAbort, key.c_str(), nullptr, kDomain);
    }
}


// ---- Element records --------------------------------------------------------------

// The record being started is the element's digest only while digests are
// kept; otherwise its id and name alone go onto the stack.
void ResetPendingRecord(OrvalisFXGReaderData& reader) {
    if (reader.checksumStream.IsHashing()) {
        ResetElementRecord(reader.recordTemplate);
    } else {
        reader.recordTemplate.id = kNoElementId;
        reader.recordTemplate.name.clear();
    }
}

// Puts the record prepared by StartElement onto the stack and leaves the template empty for the
// next element. While digests are kept the whole record is moved and then reset, because a
// moved-from record has no dependable content.
void PushPendingRecord(OrvalisFXGReaderData& reader) {
    if (reader.checksumStream.IsHashing()) {
        PushOpenElement(reader, std::move(reader.recordTemplate));
        ResetElementRecord(reader.recordTemplate);
        return;
    }
    ElementRecord& pushed = reader.elementStack.emplace_back();
    pushed.id = reader.recordTemplate.id;
    // The new record's name is empty, so the swap hands the text over without a copy and clears
    // the template's name in the same step.
    if (!reader.recordTemplate.name.empty()) pushed.name.swap(reader.recordTemplate.name);
    reader.recordTemplate.id = kNoElementId;
    reader.lastDigest = {};
}

// A refused element: it and everything inside it send nothing.
void PushRefused(OrvalisFXGReaderData& reader) {
    // kRefused is 60, one past kLastElement, so it has no row in kRows and must be tested for
    // before the table is indexed. Elements inside a refused one get a record of their own, which
    // keeps the stack in step with the tags.
    reader.elementStack.emplace_back().id = kRefused;
    reader.lastDigest = {};
}

// Takes the way out that matches PushPendingRecord, so the hash mode must not change while
// elements are open.
void PopElement(OrvalisFXGReaderData& reader) {
    if (reader.checksumStream.IsHashing()) {
        PopOpenElement(reader);
    } else if (!reader.elementStack.empty()) {
        reader.elementStack.pop_back();
    }
}

// ---- Text ---------------------------------------------------------------------------

// The text pending inside a private element, to the FXG table.
::TRSError* FlushPrivateText(OrvalisFXGReaderData& reader) {
    // The value of inCData at this moment decides between raw text and characters for the whole
    // buffer. The buffer must therefore be flushed before that flag changes. It is emptied even
    // when the event returns an error, so the same text is not sent twice.
    std::string& text = reader.pendingCharacterData;
    if (text.empty()) return nullptr;
    ::TRSError* result = reader.inCData != 0
                             ? Event<entry::WriteRawText>(reader, text.c_str())
                             : Event<entry::WriteCharacters>(reader, text.c_str());
    text.clear();
    return result;
}

// True inside an element passed on within Private, but not directly in Private itself, whose own
// text is not collected.
bool TopIsPrivateElement(const OrvalisFXGReaderData& reader) {
    const ElementRecord* top = TopOpenElement(reader);
    return top != nullptr && top->id == kPrivElement;
}

// The flush at a CDATA boundary.
void FlushAtCdata(OrvalisFXGReaderData& reader, uint8_t cdata) {
    // The pending text is sent before inCData changes, since it belongs to the side of the
    // boundary just left. In a private element holding "a", then a CDATA section with "b", then
    // "c", this gives WriteCharacters for "a", WriteRawText for "b", and WriteCharacters for "c"
    // at the next flush.
    if (InTextContent(reader)) {
        if (FlushTLFCharacterData(reader) != nullptr) {
            ReportFXGError(reader, kFXGReaderUnableToOutputText, nullptr, nullptr, kDomain);
            return;
        }
    } else if (TopIsPrivateElement(reader)) {
        if (::TRSError* result = FlushPrivateText(reader)) {
            ReportFXGHostRecord(reader, result, nullptr);
        }
    }
    reader.inCData = cdata;
}

// ---- Dispatch ------------------------------------------------------------------------

struct StartState {
    const NameParts& name;
    const char** attributes;
    // The id on top of the stack before this element is pushed, or kNoElementId for the root.
    uint32_t parentId;
    uint32_t kind;  // the row's kind
    // Set when the start went to the TLF table. It is kept in the element's OpenTag so that the
    // end can go the same way.
    bool tlfRoute = false;
    // Set by the VariantContent reader. The element is then not pushed, and its end tag sends
    // nothing.
    bool declined = false;
};
// An end tag's name, split only when an end event or a report needs it
// (the namespace read as FXG does not change before the element is popped).
class EndName {
public:
    // Keeps the raw pointer and a reference, no copies, so an EndName must not outlive the end
    // callback it is made in.
    EndName(const char* raw, const OrvalisFXGReaderData& reader) : raw_(raw), reader_(reader) {}
    // Splits the name on the first call and keeps the result. Later calls return the same object,
    // so texts taken from it stay valid as long as the EndName does.
    const NameParts& Parts() const {
        if (!parts_) parts_.emplace(raw_, CurrentNamespaceURI(reader_));
        return *parts_;
    }

private:
    const char* raw_;
    const OrvalisFXGReaderData& reader_;
    mutable std::optional<NameParts> parts_;
};
struct EndState {
    const EndName& name;
    uint32_t kind;
    bool tlfRoute;
};
using StartFn = ::TRSError* (*)(OrvalisFXGReaderData&, StartState&);
using EndFn = ::TRSError* (*)(OrvalisFXGReaderData&, const EndState&);

// What pushing and popping an element changes in the context.
enum class Effect : uint8_t { kNone, kRoot, kLibrary, kPrivate, kVariantContent };

struct ElementRow {
    StartFn start = nullptr;  // null: not read yet (code 7, skipped with its subtree)
    // Null for an element that is complete with its start event, such as SolidColor; EndElement
    // then just pops it.
    EndFn end = nullptr;
    uint32_t kind = 0;  // property kind; for TLF elements the implicit elements to close
    Effect effect = Effect::kNone;
};

// What a TLF element's start closes of the implicit paragraph and span.
enum TLFClose : uint32_t { kCloseNothing = 0, kCloseSpan = 1, kCloseBoth = 3 };

::TRSError* StartProperty(OrvalisFXGReaderData& r, StartState& s) {
    ElementPrivAttrs map;
    CollectElementAttributes(r, s.attributes, map, false);
    // StartElement counts the element once more after pushing it, so a property element raises the
    // counter by two.
    ++r.elementCounter;
    return Event<entry::BeginPropertyElement>(r, s.kind, PrivArgument(map));
}

::TRSError* StartMask(OrvalisFXGReaderData& r, StartState& s) {
    // A mask belongs to the Graphic as a whole when it is the first thing in it or follows a
    // closed Private; elsewhere it is an ordinary property. The counter must be tested before
    // StartProperty raises it.
    if (s.parentId == kGraphic &&
        (r.elementCounter == 1 || r.privateElementState == kPrivateClosed)) {
        BeginGraphicMask(r);
    }
    return StartProperty(r, s);
}

::TRSError* StartContent(OrvalisFXGReaderData& r, StartState& s) {
    // From here on character data is collected and child elements flush it through the TLF table,
    // until EndContent sets the state back.
    SetTextContentState(r, kInsideTLFMarkup);
    return StartProperty(r, s);
}

// Closes a paragraph or span only if it is both open and implicit, so one that the document opened
// itself waits for its own end tag.
void CloseImplicit(OrvalisFXGReaderData& r, uint32_t close) {
    using namespace tlf_reader;
    // kCloseBoth is 3 and includes the span bit, so a request for the paragraph asks for its span
    // as well, while kCloseSpan (1) leaves the paragraph open.
    const bool span = (close & kCloseSpan) != 0 && Flag(r, kSpanOpen) && Flag(r, kSpanImplicit);
    const bool paragraph = close == kCloseBoth && Flag(r, kParagraphOpen) &&
                           Flag(r, kParagraphImplicit);
    ClosePendingParagraphAndSpan(r, paragraph, span);
}

::TRSError* StartTLF(OrvalisFXGReaderData& r, StartState& s) {
    const auto id = static_cast<uint32_t>(r.currentElementId);
    // Must come before the TLF start, or the new element would begin inside the implicit paragraph
    // or span. A P closes both; a Span closes just the span and stays in the implicit paragraph.
    CloseImplicit(r, s.kind);
    s.tlfRoute = true;
    // The TLF vocabulary numbers its elements separately: kDiv, 48 here, becomes 48 - 46 = 2, and
    // kP becomes 3.
    r.tlfElementId = static_cast<int32_t>(id - kTLFIdOffset);
    return TLFStartElement(r, s.attributes, static_cast<int32_t>(id - kTLFIdOffset));
}

::TRSError* StartLinkFormat(OrvalisFXGReaderData& r, StartState& s) {
    // The same three names serve two vocabularies: a property element outside text content, a TLF
    // element within it.
    if (!InTextContent(r)) return StartProperty(r, s);
    // A separate state is needed because s.kind holds the property kind, for instance 11, and
    // StartTLF would take that number for a set of close bits.
    StartState tlf{s.name, s.attributes, s.parentId, kCloseSpan};
    ::TRSError* result = StartTLF(r, tlf);
    // StartTLF marked the local copy, so the route has to be carried back for EndLinkFormat to
    // find it.
    s.tlfRoute = true;
    return result;
}

// The reader is a template argument, so each instance has the plain StartFn signature and its
// address can stand in the constexpr table.
template <::TRSError* (*Read)(OrvalisFXGReaderData&, const char* const*)>
::TRSError* StartReader(OrvalisFXGReaderData& r, StartState& s) {
    return Read(r, s.attributes);
}

::TRSError* StartShape(OrvalisFXGReaderData& r, StartState& s) {
    return ReadFXGShape(r, s.attributes, s.name);
}

::TRSError* StartDefinition(OrvalisFXGReaderData& r, StartState& s) {
    // The throw reaches FXGReader_StartElementHandler, which reports it and marks the element
    // refused, so the content of a misplaced Definition is skipped too.
    if (s.parentId != kLibrary) ThrowError(kFXGReaderWrongChild);
    return ReadFXGDefinition(r, s.attributes);
}

::TRSError* StartGroup(OrvalisFXGReaderData& r, StartState& s) {
    return ReadFXGGroup(r, s.attributes, nullptr);
}

::TRSError* StartPlaceObject(OrvalisFXGReaderData& r, StartState& s) {
    // Shares its reader with Group. The name tells the two apart: null for a Group, and here the
    // tag's own name, which is the name of the Definition it places.
    return ReadFXGGroup(r, s.attributes, s.name.LocalName());
}

::TRSError* StartLibrary(OrvalisFXGReaderData& r, StartState& s) {
    // A counter of 1 means that nothing but the Graphic has been counted, so a Library must come
    // before its siblings. Even a refused element counts and makes a later Library fail.
    if (s.parentId != kGraphic || r.elementCounter != 1) ThrowError(kFXGReaderWrongChild);
    ElementPrivAttrs map;
    CollectElementAttributes(r, s.attributes, map, false);
    return Event<entry::BeginLibrary>(r, PrivArgument(map));
}

::TRSError* StartTransform(OrvalisFXGReaderData& r, StartState& s) {
    ElementPrivAttrs map;
    CollectElementAttributes(r, s.attributes, map, false);
    return Event<entry::BeginTransform>(r, PrivArgument(map));
}

::TRSError* StartPrivate(OrvalisFXGReaderData& r, StartState& s) {
    // Closing a Private leaves the state at kPrivateClosed until the end of the read, so a second
    // one is refused.
    if (r.privateElementState == kPrivateClosed) ThrowError(kFXGReaderPrivateElementDefined);
    ElementPrivAttrs map;
    CollectElementAttributes(r, s.attributes, map, true);
    return Event<entry::BeginPrivate>(r, PrivArgument(map));
}

::TRSError* StartVariantContent(OrvalisFXGReaderData& r, StartState& s) {
    if (r.insideVariantContent != 0) ThrowError(kFXGReaderWrongChild);
    return ReadFXGVariantContent(r, s.attributes, s.declined);
}

// A split name's prefix as a NUL-terminated text: the prefix ends the
// parser's name, so it is one in place ("" when there is none).
const char* PrefixText(const NameParts& name) {
    return name.prefix.empty() ? "" : name.prefix.data();
}

// An element of no FXG id of its own: private inside Private, unknown in the
// current namespace, and otherwise foreign (no event, not pushed).
::TRSError* StartUnknownOrPrivate(OrvalisFXGReaderData& r, StartState& s) {
    // An element without an id cannot be the root of a document.
    if (r.elementStack.empty()) ThrowError(kFXGReaderWrongChild);
    const NameParts& name = s.name;
    ::TRSError* result = nullptr;
    if (r.privateElementState == kPrivateOpen) {
        ElementPrivAttrs map;
        CollectElementAttributes(r, s.attributes, map, true);
        // The namespace is a view that need not end in a NUL, so it is copied into a reused buffer
        // to give the event a C string.
        r.scratchUri.assign(name.uri);
        result = Event<entry::BeginNamespacedElement>(r, r.scratchUri.c_str(), PrefixText(name),
                                                       name.LocalName(), PrivArgument(map));
        // Replaces the id the element came with. StartElement reads currentElementId again
        // afterwards and pushes this value, which also selects EndPrivElement for the end.
        r.currentElementId = kPrivElement;
        // Its begin event has gone out: it is pushed, so that its end goes out too.
        if (s.parentId != kPrivate && s.parentId != kPrivElement &&
            s.parentId != kVariantContent) {
            ReportFXGError(r, kFXGReaderWrongChild, name.LocalName(), nullptr, kDomain);
        }
        return result;
    }
    // When this test fails too, currentElementId stays at -1 and StartElement leaves without
    // pushing. The children of such a foreign element then see its parent as their own.
    if (name.inExpectedUri || name.uri == std::string_view(CurrentNamespaceURI(r))) {
        ElementPrivAttrs map;
        CollectElementAttributes(r, s.attributes, map, false);
        result = Event<entry::BeginUnknownElement>(r, name.LocalName(), PrivArgument(map));
        r.currentElementId = kUnknownElement;
    }
    return result;
}

// ---- Ends ------------------------------------------------------------------------------

::TRSError* EndProperty(OrvalisFXGReaderData& r, const EndState& s) {
    return Event<entry::EndPropertyElement>(r, s.kind);
}

::TRSError* EndMask(OrvalisFXGReaderData& r, const EndState& s) {
    ::TRSError* result = EndProperty(r, s);
    // Runs at the end of each mask, whether or not StartMask called BeginGraphicMask for it, and
    // after the property's end event.
    EndGraphicMask(r);
    return result;
}

// The TLF text pending at an end tag; a failure is reported and the end goes on.
void FlushTLFAtEnd(OrvalisFXGReaderData& r) {
    if (FlushTLFCharacterData(r) != nullptr) {
        ReportFXGError(r, kFXGReaderUnableToOutputText, nullptr, nullptr, kDomain);
    }
}

::TRSError* EndContent(OrvalisFXGReaderData& r, const EndState& s) {
    // The order matters. The pending text belongs in the implicit span, so it goes before that is
    // closed; the paragraph must be closed before the state leaves TLF; the property's own end
    // event comes last.
    FlushTLFAtEnd(r);
    CloseImplicit(r, kCloseBoth);
    SetTextContentState(r, kOutsideTLFMarkup);
    return EndProperty(r, s);
}

// A TLF element ends in the TLF table, where it began. Inside text content
// the pending text goes first, then what is implicit in the element.
::TRSError* EndTLF(OrvalisFXGReaderData& r, const EndState& s) {
    const auto id = static_cast<uint32_t>(r.currentElementId);
    // Of the ids that end here, those up to kTcy (Div, P, Span, A and Tcy) can hold text. The
    // formats, Br, Tab and Img lie above it and go straight to their end event.
    if (InTextContent(r) && id <= kTcy) {
        FlushTLFAtEnd(r);
        // A Div may still hold an implicit paragraph with its span, so both go. P, A and Tcy can
        // leave an implicit span. A Span is itself the span, so there is nothing to close.
        CloseImplicit(r, id == kDiv ? kCloseBoth : id == kSpan ? kCloseNothing : kCloseSpan);
    }
    r.tlfElementId = static_cast<int32_t>(id - kTLFIdOffset);
    (void)s;
    return TLFEndElement(r, static_cast<int32_t>(id - kTLFIdOffset));
}

::TRSError* EndLinkFormat(OrvalisFXGReaderData& r, const EndState& s) {
    // Follows the route recorded at the start rather than the present text state, so that begin
    // and end reach the same event table.
    return s.tlfRoute ? EndTLF(r, s) : EndProperty(r, s);
}

// Makes an end function for an event that has no arguments of its own, with the event as the
// template argument so that it fits the table.
template <uint32_t K>
::TRSError* EndEvent(OrvalisFXGReaderData& r, const EndState&) {
    return Event<K>(r);
}

::TRSError* EndDefinition(OrvalisFXGReaderData& r, const EndState&) {
    // Exactly one group is expected in a Definition, so both 0 and 2 are reported.
    if (r.fxg.definitionGroupCount != 1) {
        ReportFXGError(r, kFXGReaderPropertyChildCount, nullptr, nullptr, kDomain);
    }
    return Event<entry::EndDefinition>(r);
}

::TRSError* EndPlaceObject(OrvalisFXGReaderData& r, const EndState& s) {
    // The name comes from the end tag itself, since for a placed object the tag name is the
    // Definition's name.
    return Event<entry::EndPlaceObject>(r, s.name.Parts().LocalName());
}

// Leaves the bottom entry in place, so there is still a base format to inherit from after the
// outermost RichText has ended.
template <class Stack>
void PopFormat(Stack& stack) {
    if (stack.size() > 1) stack.pop_back();
}

::TRSError* EndRichText(OrvalisFXGReaderData& r, const EndState&) {
    ::TRSError* result = Event<entry::EndRichText>(r);
    PopFormat(r.tlf.textFlowStack);
    PopFormat(r.tlf.paragraphStack);
    PopFormat(r.tlf.characterStack);
    return result;
}

::TRSError* EndVariantContent(OrvalisFXGReaderData& r, const EndState&) {
    // Reads the namespace the element declared, so it must run before ApplyPopEffect drops that
    // declaration.
    return Event<entry::EndVariantContent>(r, CurrentNamespaceURI(r).c_str(),
                                           CurrentNamespacePrefix(r).c_str());
}

::TRSError* EndUnknown(OrvalisFXGReaderData& r, const EndState& s) {
    return Event<entry::EndUnknownElement>(r, s.name.Parts().LocalName());
}

::TRSError* EndPrivElement(OrvalisFXGReaderData& r, const EndState& s) {
    // The last text of the element has to go out before its end event; text ahead of a child was
    // already sent when the child started. A failure is reported and the end event still follows.
    if (::TRSError* text = FlushPrivateText(r)) ReportFXGHostRecord(r, text, nullptr);
    const NameParts& name = s.name.Parts();
    r.scratchUri.assign(name.uri);
    return Event<entry::EndNamespacedElement>(r, r.scratchUri.c_str(), PrefixText(name),
                                              name.LocalName());
}

// ---- The table ---------------------------------------------------------------------------

constexpr std::array<ElementRow, kLastElement + 1> MakeRows() {
    // All rows begin with null functions. The assignments below fill ids 1 to 59, which leaves
    // entry 0, no element, as the one row without a start.
    std::array<ElementRow, kLastElement + 1> t{};
    auto property = [&](uint32_t id, uint32_t kind) { t[id] = {&StartProperty, &EndProperty, kind}; };
    property(kColorTransformProperty, kKindColorTransform);
    property(kFillProperty, kKindFill);
    property(kFiltersProperty, kKindFilters);
    property(kMatrixProperty, kKindMatrix);
    property(kStrokeProperty, kKindStroke);
    property(kTransformProperty, kKindTransform);
    t[kMaskProperty] = {&StartMask, &EndMask, kKindMask};
    t[kContentProperty] = {&StartContent, &EndContent, kKindContent};
    t[kLinkNormalFormat] = {&StartLinkFormat, &EndLinkFormat, kKindLinkNormalFormat};
    t[kLinkHoverFormat] = {&StartLinkFormat, &EndLinkFormat, kKindLinkHoverFormat};
    t[kLinkActiveFormat] = {&StartLinkFormat, &EndLinkFormat, kKindLinkActiveFormat};
    // For the TLF rows the third value is a TLFClose, read by StartTLF. EndTLF does not use it and
    // chooses by id instead.
    t[kDiv] = t[kP] = {&StartTLF, &EndTLF, kCloseBoth};
    t[kSpan] = t[kA] = t[kTcy] = t[kImg] = {&StartTLF, &EndTLF, kCloseSpan};
    t[kBr] = t[kTab] = t[kTextLayoutFormat] = {&StartTLF, &EndTLF, kCloseNothing};

    // Complete in their start event.
    for (uint32_t id : {kBevelFilter, kBlurFilter, kDropShadowFilter, kGlowFilter})
        t[id] = {&StartReader<&ReadFXGFilter>, nullptr};
    t[kColorMatrixFilter] = {&StartReader<&ReadFXGColorMatrixFilter>, nullptr};
    t[kColorTransform] = {&StartReader<&ReadFXGColorTransform>, nullptr};
    t[kGradientEntry] = {&StartReader<&ReadFXGGradientEntry>, nullptr};
    t[kMatrix] = {&StartReader<&ReadFXGMatrix>, nullptr};
    t[kSolidColor] = {&StartReader<&ReadFXGSolidColor>, nullptr};
    t[kSolidColorStroke] = {&StartReader<&ReadFXGSolidColorStroke>, nullptr};
    t[kGradientBevelFilter].start = t[kGradientGlowFilter].start = &StartReader<&ReadFXGFilter>;
    for (uint32_t id : {kLinearGradient, kLinearGradientStroke, kRadialGradient,
                        kRadialGradientStroke})
        t[id].start = &StartReader<&ReadFXGGradient>;
    t[kRichText].start = &StartReader<&ReadFXGRichText>;
    t[kBitmapFill] = {&StartReader<&ReadFXGBitmapFill>, &EndEvent<entry::EndBitmapFill>};
    t[kBitmapImage] = {&StartReader<&ReadFXGBitmapImage>, &EndEvent<entry::EndBitmapImage>};
    t[kEllipse] = {&StartShape, &EndEvent<entry::EndEllipse>};
    t[kLine] = {&StartShape, &EndEvent<entry::EndLine>};
    t[kPath] = {&StartShape, &EndEvent<entry::EndPath>};
    t[kRect] = {&StartShape, &EndEvent<entry::EndRect>};
    // Their end events.
    t[kGradientBevelFilter].end = &EndEvent<entry::EndGradientBevelFilter>;
    t[kGradientGlowFilter].end = &EndEvent<entry::EndGradientGlowFilter>;
    t[kLinearGradient].end = &EndEvent<entry::EndLinearGradient>;
    t[kLinearGradientStroke].end = &EndEvent<entry::EndLinearGradientStroke>;
    t[kRadialGradient].end = &EndEvent<entry::EndRadialGradient>;
    t[kRadialGradientStroke].end = &EndEvent<entry::EndRadialGradientStroke>;
    t[kRichText].end = &EndRichText;

    t[kGraphic] = {&StartReader<&ReadFXGGraphic>, &EndEvent<entry::EndGraphic>, 0, Effect::kRoot};
    t[kGroup] = {&StartGroup, &EndEvent<entry::EndGroup>};
    t[kPlaceObject] = {&StartPlaceObject, &EndPlaceObject};
    t[kDefinition] = {&StartDefinition, &EndDefinition};
    t[kLibrary] = {&StartLibrary, &EndEvent<entry::EndLibrary>, 0, Effect::kLibrary};
    t[kTransform] = {&StartTransform, &EndEvent<entry::EndTransform>};
    t[kPrivate] = {&StartPrivate, &EndEvent<entry::EndPrivate>, 0, Effect::kPrivate};
    t[kVariantContent] = {&StartVariantContent, &EndVariantContent, 0, Effect::kVariantContent};
    // These ids have names in the vocabulary but no reader of their own. The start function
    // replaces the id by kPrivElement or kUnknownElement before the push, so of this group just
    // those two need an end.
    for (uint32_t id : {kSegments, kCDATASection, kUnknownElement, kPrivElement, kStatesProperty,
                        kApplication, kState, kDesignLayer})
        t[id].start = &StartUnknownOrPrivate;
    t[kUnknownElement].end = &EndUnknown;
    t[kPrivElement].end = &EndPrivElement;
    return t;
}

// Built at compile time with 60 entries, 0 to kLastElement. An id must be checked against that
// range before it is used as an index.
constexpr std::array<ElementRow, kLastElement + 1> kRows = MakeRows();

// Called after the element is on the stack, so its own start function still sees the earlier
// state. StartPrivate depends on this when it tests for a Private that has been closed.
void ApplyPushEffect(OrvalisFXGReaderData& r, Effect effect) {
    switch (effect) {
        case Effect::kRoot: r.rootBegun = 1; break;
        case Effect::kLibrary: r.libraryOpen = 1; break;
        case Effect::kPrivate: r.privateElementState = kPrivateOpen; break;
        case Effect::kVariantContent:  // declared by its reader
        case Effect::kNone: break;
    }
}

void ApplyPopEffect(OrvalisFXGReaderData& r, Effect effect) {
    switch (effect) {
        case Effect::kRoot:
            r.rootBegun = 0;
            r.elementCounter = 0;
            break;
        case Effect::kLibrary: r.libraryOpen = 0; break;
        // Closed rather than back to the initial state: StartPrivate refuses a second Private by
        // it, and StartElement reports what follows it in the Graphic, except a mask.
        case Effect::kPrivate: r.privateElementState = kPrivateClosed; break;
        case Effect::kVariantContent:
            // Comes after the end event, which still needs the namespace. From here names are
            // compared with the one that was in force outside.
            PopNamespaceDeclaration(r);
            r.insideVariantContent = 0;
            break;
        case Effect::kNone: break;
    }
}

// FXG element ids by local name (ids 1 to kLastElement; the name table's
// entry 0 is no element), as the element hash table finds them.
constexpr auto kElementNameAt = [](size_t i) { return FXGElementName.names[i + 1]; };
constexpr NameIndex<kLastElement> kElementIndex = MakeNameIndex<kLastElement>(kElementNameAt);

// The index counts from 0 and the ids from 1, so entry 0 is id 1. Find answers kLastElement for a
// name it does not have, which is one past its last entry.
constexpr uint32_t FindElementId(std::string_view local) {
    const size_t entry = kElementIndex.Find(local.data(), local.size(), kElementNameAt);
    return entry == kLastElement ? kHashAbsent : static_cast<uint32_t>(entry + 1);
}

// Looks up each name at compile time and expects its own id back, so a duplicate name or a list
// out of step with the enum stops the build. A near miss and the empty name must not be found.
constexpr bool FindsEveryElement() {
    for (uint32_t id = 1; id <= kLastElement; ++id)
        if (FindElementId(FXGElementName.names[id]) != id) return false;
    return FindElementId("Graphics") == kHashAbsent && FindElementId("") == kHashAbsent;
}
static_assert(FindsEveryElement());

bool InCurrentNamespace(const OrvalisFXGReaderData& r, const NameParts& name) {
    return name.inExpectedUri || name.uri == std::string_view(CurrentNamespaceURI(r));
}

// ---- Start and end of an element ------------------------------------------------------

void StartElement(OrvalisFXGReaderData& r, const NameParts& name, const char** attributes,
                  OpenTag& tag) {
    const ElementRecord* top = TopOpenElement(r);
    // Checked before anything else, so that nothing in a refused subtree is flushed, looked up or
    // reported. The tag still counts as pushed, because its record has to be popped at the end
    // tag.
    if (top != nullptr && top->id == kRefused) {
        PushRefused(r);
        tag.opened = Opened::kPushed;
        return;
    }
    const uint32_t parentId = top != nullptr ? top->id : kNoElementId;
    ResetPendingRecord(r);
    r.currentElementId = -1;

    if (InTextContent(r)) {
        // Text that stood before this tag has to be sent before the element's start event. A
        // failure throws, and the handler then refuses the element.
        if (FlushTLFCharacterData(r) != nullptr) ThrowError(kFXGReaderUnableToOutputText);
    } else if (parentId == kPrivElement) {
        if (FlushPrivateText(r) != nullptr) ThrowError(kFXGReaderUnableToOutputText);
    }

    const char* local = name.LocalName();
    const bool inCurrent = InCurrentNamespace(r, name);
    uint32_t found = FindElementId(name.local);
    // A Definition's name places it; outside the namespace read as FXG the
    // element has no id anyway.
    if (found == kHashAbsent && inCurrent && FindListedName(r.fxg, name.local)) {
        found = kPlaceObject;
    }
    int32_t id = found == kHashAbsent ? -1 : static_cast<int32_t>(found);
    r.currentElementId = id;

    // Inside Private a known name normally loses its id and is passed on as a private element. Two
    // cases keep theirs: VariantContent in its own namespace, and elements of the current
    // namespace inside a VariantContent. A Rect directly in Private is thus passed on, while one
    // inside VariantContent is read as a Rect. The content model is not consulted here.
    if (r.privateElementState == kPrivateOpen) {
        if (id == kVariantContent && name.uri == std::string_view(ORVALIS_NS_ZPD)) {
            if (r.insideVariantContent != 0) {
                ReportFXGError(r, kFXGReaderInvalidElement, local, nullptr, kDomain);
            }
        } else if (r.insideVariantContent == 0 || !inCurrent) {
            id = -1;
        }
    } else if (!inCurrent) {
        // A foreign element is reported with its full key. With id -1 it goes to
        // StartUnknownOrPrivate, which sends no event for it.
        id = -1;
        const std::string key = name.Key();
        ReportFXGError(r, kFXGReaderInvalidElement, key.c_str(), nullptr, kDomain);
    } else if (id == -1) {
        // A document of a newer version may hold elements this reader does not know, so the
        // unknown name is then not reported. The element is passed on as unknown in both cases.
        if (!IsDocumentNewer(r)) ReportFXGError(r, kFXGReaderInvalidElement, local, nullptr, kDomain);
    } else if (const uint32_t refused = CheckFXGContentModel(static_cast<uint32_t>(id), r, true)) {
        ReportFXGError(r, refused, local, nullptr, kDomain);
        PushRefused(r);
        // Counted although it is refused, so a Library after it is no longer the first child.
        ++r.elementCounter;
        tag.opened = Opened::kPushed;
        return;
    }
    r.currentElementId = id;
    r.recordTemplate.id = id < 0 ? kNoElementId : static_cast<uint32_t>(id);

    // Once the Private has ended, a mask is the one child a Graphic may still have. This is a
    // report and not a refusal: the code goes on to the element's start function.
    if (parentId == kGraphic && r.privateElementState == kPrivateClosed && id != kMaskProperty) {
        ReportFXGError(r, kFXGReaderPrivateElementNotLast, local, nullptr, kDomain);
    }
    // The name goes into the digest ahead of what the start function adds for the attributes.
    // Private, its content and placed objects are left out at this point.
    if (r.checksumStream.IsHashing() && r.privateElementState != kPrivateOpen &&
        id != kPlaceObject && id != kPrivate) {
        r.checksumStream.WriteString(local);
    }

    // An id of -1 takes the row of kUnknownElement, whose start function sorts private, unknown
    // and foreign elements apart.
    const ElementRow& row = id < 0 ? kRows[kUnknownElement] : kRows[static_cast<size_t>(id)];
    StartState state{name, attributes, parentId, row.kind};
    ::TRSError* result = nullptr;
    if (row.start == nullptr) ThrowError(kFXGReaderUnknownReaderError);
    result = row.start(r, state);
    // An error returned by the event is reported, but the element is still pushed below, so that
    // its end function runs.
    if (result != nullptr) ReportHostAnswer(r, result, name);
    if (state.declined) {
        tag.opened = Opened::kPlaceholder;
        return;
    }
    // A foreign element: the tag stays as it was made, so EndElement finds nothing to pop for it.
    if (r.currentElementId < 0) return;
    // Read again because the start function may have changed it, for example to kPrivElement. The
    // record and the push effect must use the final id, not the one looked up by name.
    const auto pushedId = static_cast<uint32_t>(r.currentElementId);
    r.recordTemplate.id = pushedId;
    PushPendingRecord(r);
    ++r.elementCounter;
    tag.opened = Opened::kPushed;
    tag.tlfRoute = state.tlfRoute;
    ApplyPushEffect(r, kRows[pushedId].effect);
}

void EndElement(OrvalisFXGReaderData& r, const char* rawName, const OpenTag& tag) {
    const ElementRecord* top = TopOpenElement(r);
    // Foreign and declined elements have no record. Popping for them would remove the parent's.
    if (tag.opened != Opened::kPushed || top == nullptr) {
        r.currentElementId = -1;
        return;
    }
    const uint32_t id = top->id;
    if (id == kRefused || id > kLastElement) {
        PopElement(r);
        return;
    }
    r.currentElementId = static_cast<int32_t>(id);
    const ElementRow& row = kRows[id];
    const EndName name(rawName, r);
    // An exception is caught here so that the pop effect and the pop below still run; otherwise
    // the stack would no longer match the tags.
    try {
        const EndState state{name, row.kind, tag.tlfRoute};
        ::TRSError* result = row.end != nullptr ? row.end(r, state) : nullptr;
        if (result != nullptr) ReportHostAnswer(r, result, name.Parts());
    } catch (...) {
        ReportCaught(r, name.Parts());
    }
    // After the end function, because that may still need the namespace, and before the pop.
    ApplyPopEffect(r, row.effect);
    PopElement(r);
}

// The parser's events, handed to the reader's callbacks.
using FXGReaderEvents =
    XmlReaderEvents<OrvalisFXGReaderData, &FXGReader_StartElementHandler,
                    &FXGReader_EndElementHandler, &FXGReader_CharacterDataHandler,
                    &FXGReader_StartCdataSectionHandler, &FXGReader_EndCdataSectionHandler>;

// The record a read hands back, one per thread, and the texts it points to.
struct ReadResult {
    // Its text pointers refer to the two strings below, so record and strings have to stay
    // together.
    vtrs::TRSError record;
    std::string attributeName;
    std::string attributeValue;
};

ReadResult& ThreadResult() {
    // Owned by the thread, not by the caller. A record handed out is good until the next read on
    // the same thread overwrites it.
    thread_local ReadResult result;
    return result;
}

vtrs::TRSError* ResultRecord(uint32_t domain, uint32_t code) {
    ReadResult& result = ThreadResult();
    result.attributeName.clear();
    result.attributeValue.clear();
    return FatalRecord(result.record, domain, code);
}

// The report that stopped the read, its texts copied out of the context.
vtrs::TRSError* StoppedRecord(const OrvalisFXGReaderData& reader) {
    // Copying the record alone is not enough: its text pointers lead into the reader, which ends
    // with ReadFXG. Each text is therefore copied first and the pointer then set to the copy.
    ReadResult* result = &ThreadResult();
    vtrs::TRSError* out = &result->record;
    *out = reader.record;
    if (reader.record.attributeName != nullptr) {
        result->attributeName = reader.record.attributeName;
        out->attributeName = result->attributeName.c_str();
    }
    if (reader.record.attributeValue != nullptr) {
        result->attributeValue = reader.record.attributeValue;
        out->attributeValue = result->attributeValue.c_str();
    }
    return out;
}

// The count must match exactly, so a shorter or longer table is turned down before any of its
// entries is called.
bool IsAcceptedFXGEventTable(const void* table) {
    return table != nullptr && static_cast<const OrvalisFXGWriterSuite*>(table)->count ==
                                   ORVALIS_FXG_WRITER_SUITE_WORDS;
}

}  // namespace

// ---- Callbacks -------------------------------------------------------------------------

void FXGReader_StartElementHandler(OrvalisFXGReaderData& reader, const char* name,
                                   const char** attributes) {
    // Split before the element starts, against the namespace in force outside it, since a
    // VariantContent declares its own while it is being read.
    const NameParts parts(name, CurrentNamespaceURI(reader));
    OpenTag tag;
    // Taken before StartElement can push. A root that fails is not pushed as refused, so the stack
    // stays empty.
    const bool inside = !reader.elementStack.empty();
    try {
        StartElement(reader, parts, attributes, tag);
    } catch (...) {
        ReportCaught(reader, parts);
        // Refused at its start inside the document: skipped with its subtree.
        if (inside && tag.opened == Opened::kNothing) {
            // Gives the failed element a record for its end tag to pop. One that was already
            // pushed or declined is left as it is.
            PushRefused(reader);
            tag.opened = Opened::kPushed;
        }
    }
    // Foreign, declined and refused elements get an entry too, because each end tag takes one off.
    reader.openTags.push_back(tag);
}

void FXGReader_EndElementHandler(OrvalisFXGReaderData& reader, const char* name) {
    if (reader.openTags.empty()) return;
    const OpenTag tag = reader.openTags.back();
    // Removed before the element is ended, so the list is back at the parent's tag whatever the
    // end does.
    reader.openTags.pop_back();
    EndElement(reader, name, tag);
}

void FXGReader_CharacterDataHandler(OrvalisFXGReaderData& reader, const char* text,
                                    size_t length) {
    const ElementRecord* top = TopOpenElement(reader);
    if (top == nullptr || top->id == kRefused) return;
    // The parser may deliver one run of text in several pieces, so they are joined here and sent
    // at the next tag or CDATA boundary.
    if (TextContentState(reader) != kOutsideTLFMarkup || top->id == kPrivElement) {
        reader.pendingCharacterData.append(text, length);
        return;
    }
    // Blanks by bit: space, tab, line feed, carriage return.
    constexpr uint64_t kBlanks = (uint64_t{1} << ' ') | (uint64_t{1} << '\t') |
                                 (uint64_t{1} << '\n') | (uint64_t{1} << '\r');
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The comparison comes first to keep the shift in range: a shift by 64 or more is
        // undefined. A tab (9) passes it and finds its bit set; "A" (65) is settled by the
        // comparison.
        if (c > ' ' || ((kBlanks >> c) & 1) == 0) {
            try {
                ReportFXGError(reader, kFXGReaderTextOutsideProperty, nullptr, nullptr, kDomain);
            } catch (...) {
            }
            // One report is enough for each call, however many characters follow.
            return;
        }
    }
}

void FXGReader_StartCdataSectionHandler(OrvalisFXGReaderData& reader) {
    try {
        FlushAtCdata(reader, 1);
    } catch (...) {
        try {
            // The report can throw as well, so it has its own try block; no exception may pass
            // from here into the parser.
            ReportFXGError(reader, kFXGReaderUserAbort, nullptr, nullptr, kDomain);
        } catch (...) {
        }
    }
}

void FXGReader_EndCdataSectionHandler(OrvalisFXGReaderData& reader) {
    try {
        // The flush still sees inCData as 1, so text of a private element goes out as raw text
        // before the flag is cleared.
        FlushAtCdata(reader, 0);
    } catch (...) {
        try {
            ReportFXGError(reader, kFXGReaderUserAbort, nullptr, nullptr, kDomain);
        } catch (...) {
        }
    }
}

// ---- Driver ------------------------------------------------------------------------------

vtrs::TRSError* ReadFXG(const void* fxgEvents, void* fxgHandle, const void* tlfEvents,
                        void* tlfHandle, XmlInputSource& source, uint32_t flags,
                        const XmlLimits& limits) {
    // Checked before the tables are used at all. On a mismatch no event is sent, not even OnError,
    // and the record is the only answer.
    if (!IsAcceptedFXGEventTable(fxgEvents) || !IsAcceptedTLFEventTable(tlfEvents)) {
        return ResultRecord(ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization);
    }
    // Lives on this call's stack, so anything that is handed back must be copied out of it first.
    OrvalisFXGReaderData reader;
    reader.fxgEventTable = fxgEvents;
    reader.fxgEventHandle = fxgHandle;
    reader.tlfEventTable = tlfEvents;
    reader.tlfEventHandle = tlfHandle;
    reader.checksumFlags = flags;
    reader.subtreeHashMode = flags;
    reader.checksumStream.SetHashMode(flags);
    reader.supportedMajor = ParseStrictNumber("2");
    reader.supportedMinor = ParseStrictNumber("4");

    FXGReaderEvents events(reader);
    const auto handOut = [&reader](XmlParser& parser) {
        // Both event tables receive the parser's handle, the FXG one first.
        Event<entry::SetParser>(reader, parser.HostHandle());
        tlf_reader::CallEvent<&tlf_reader::TLFEventTable::SetParser>(reader, parser.HostHandle());
    };
    const auto finish = [&reader](const XmlParseResult* result) -> vtrs::TRSError* {
        // No result means that the parser could not be created, so there is no parse error to
        // describe.
        if (result == nullptr) {
            return ResultRecord(ORVALIS_DOMAIN_FXG_READER, kFXGReaderCreateParser);
        }
        if (result->ok()) return nullptr;
        // The reader stopped the parse itself and its record already holds the reason, so OnError
        // is not sent from here.
        if (result->outcome == XmlOutcome::kStopped) return StoppedRecord(reader);
        vtrs::TRSError* out = ResultRecord(ORVALIS_DOMAIN_XML_PARSER, result->code);
        ParseEndRecord(*out, *result);
        // An error of the parser did not pass through the reader's reports, so the FXG table is
        // told here before the record is returned.
        Event<entry::OnError>(reader, static_cast<uint32_t>(ORVALIS_SEVERITY_FATAL),
                              vtrs::ToHost(out));
        return out;
    };
    return RunXmlParse(reader, events, source, limits, XmlParser::kLargeChunkSize, handOut,
                       finish);
}

}  // namespace orvl
