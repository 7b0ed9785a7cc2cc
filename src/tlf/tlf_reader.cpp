// The TLF reader's element handling and diagnostics.
#include "tlf/tlf_reader.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "frame/error.h"
#include "frame/records/attribute_group_fields.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/context/element_stack.h"
#include "tlf/tlf_reader_attributes.h"
#include "tlf/tlf_reader_checksum.h"
#include "tlf/tlf_reader_internal.h"
#include "xml/xml_parser.h"
#include "tlf/tlf_context.h"

namespace orvl {

using namespace tlf_reader;

namespace {

// Domain of the reader's own codes. ReportTLFError looks up a severity only for this domain; a
// record from another domain keeps the fatal default set there.
constexpr uint32_t kDomain = ORVALIS_DOMAIN_FXG_READER;

// Reader codes.
constexpr uint32_t kUserAbort = kFXGReaderUserAbort;
constexpr uint32_t kRequiredAttributeMissing = kFXGReaderRequiredAttributeMissing;
constexpr uint32_t kInvalidElementTag = kFXGReaderInvalidElement;
// Used for an element refused by the nesting check, a link or tcy inside its own kind, and an end
// tag outside the vocabulary that arrives when no element is open.
constexpr uint32_t kWrongChild = kFXGReaderWrongChild;
constexpr uint32_t kMismatchedTag = kFXGReaderMismatchedTag;
constexpr uint32_t kUnableToOutputText = kFXGReaderUnableToOutputText;

// A host result of severity 1 (a writer's warning) counts as success: the
// formats are pushed and popped as for null.
bool HostAccepted(const ::TRSError* result) {
    // For any other severity a Begin case keeps no formats and an End case pops none.
    return result == nullptr || result->severity == ORVALIS_SEVERITY_WARNING;
}

XmlParser* ParserOf(const OrvalisTLFReaderData& context) {
    return static_cast<XmlParser*>(context.parser);
}

// The innermost format of a stack (the base entry is never popped).
template <class Stack>
void PopFormat(Stack& stack) {
    // StartTLFElementOf calls back() on these stacks without testing for empty, so the last entry
    // has to stay. A stack of size 1 is left as it is.
    if (stack.size() > 1) stack.pop_back();
}

// Counterpart of an accepted TextFlow or div start, which leaves one more entry on each of the
// three stacks.
void PopAllFormats(OrvalisTLFData& tlf) {
    PopFormat(tlf.characterStack);
    PopFormat(tlf.paragraphStack);
    PopFormat(tlf.textFlowStack);
}

// The working records an element's attributes went into sit on the format
// stacks from their first change. The element keeps them there when its
// Begin entry succeeds and it has such a format; otherwise they leave again.
class WorkingEntries {
public:
    // Keeps references only, so `w` must outlive this object. StartTLFElementOf declares it after
    // `w`, which makes this destructor run first, while PushedLeaf and PushedParagraph can still
    // be asked.
    WorkingEntries(OrvalisTLFData& tlf, const TLFWorkingRecords& w) : tlf_(tlf), w_(w) {}
    WorkingEntries(const WorkingEntries&) = delete;
    WorkingEntries& operator=(const WorkingEntries&) = delete;
    // Also runs when attribute parsing or a host call throws, so a half-started element leaves no
    // format behind. Where the attributes changed nothing, no entry was pushed and none is popped.
    ~WorkingEntries() {
        if (!keptLeaf_ && w_.PushedLeaf() != nullptr) tlf_.characterStack.pop_back();
        if (!keptParagraph_ && w_.PushedParagraph() != nullptr) tlf_.paragraphStack.pop_back();
    }

    // The element's character entry: its own record with the inherited line
    // height and background (the record assignment of the owning records),
    // without real texts; the inherited entry again when nothing changed.
    void KeepLeaf(const CTLFTextLeafAttrs& inherited, bool textFlow) {
        // Tells the destructor that the entry now belongs to the open element and leaves with its
        // end tag.
        keptLeaf_ = true;
        CompTLFTextLeafAttrs* pushed = w_.PushedLeaf();
        if (pushed == nullptr) {
            Keep(tlf_.characterStack, pushed, tlf_.defaultCharacter, textFlow);
            return;
        }
        // Texts the attributes left alone are still the inherited entry's,
        // which outlives this one; others are copied.
        DropRealTexts(*pushed);
        // One differing text is enough to make the record take ownership of its texts.
        if (pushed->fontFamily != inherited.fontFamily || pushed->locale != inherited.locale) {
            pushed->OwnTexts();
        }
        // Overwrites the element's own values in the rows that are not inherited, so its children
        // do not see them. This must come after the Begin entry, which receives the element's own
        // values from the same record.
        CopyAttrMembers(kTLFCharacterFields, *pushed, inherited, AttrRows::NotInherited);
        // The copy can bring real texts of the inherited record back into these rows, after
        // DropRealTexts has already run, so they are dropped once more.
        DropAttrRealTexts(kTLFCharacterFields, *pushed, AttrRows::NotInherited);
    }
    // Unlike KeepLeaf, no rows are put back to the inherited values: the whole paragraph record
    // stays as the attributes left it.
    void KeepParagraph(bool textFlow) {
        keptParagraph_ = true;
        Keep(tlf_.paragraphStack, w_.PushedParagraph(), tlf_.defaultParagraph, textFlow);
    }

private:
    // The entry the attributes went into, made to outlive them; without one
    // the enclosing element's entry again (a TextFlow's is the default).
    template <class T>
    static T* Keep(FormatStack<T>& stack, T* pushed, const T& defaults, bool textFlow) {
        // Each of the three branches leaves the stack exactly one entry deeper than before the
        // element. The End cases rely on this, as they pop one entry without knowing whether the
        // element had attributes. In this branch the entry is already on the stack and only has
        // its texts settled.
        if (pushed != nullptr) {
            DropRealTexts(*pushed);
            pushed->OwnTexts();
        } else if (textFlow) {
            stack.push_back(defaults);
        } else {
            stack.PushRepeat();
        }
        return pushed;
    }

    OrvalisTLFData& tlf_;
    const TLFWorkingRecords& w_;
    // While this or the next flag is false, the destructor removes the matching entry if one was
    // pushed. Elements that keep no formats, such as br or img, leave both false.
    bool keptLeaf_ = false;
    bool keptParagraph_ = false;
};

// No URI, or the document's.
bool InDocumentNamespace(const OrvalisTLFReaderData& context, const NameParts& name) {
    // The namespace in force is fetched only when the flag and the empty URI have not already
    // decided.
    return name.inExpectedUri || name.uri.empty() ||
           name.uri == std::string_view(CurrentNamespaceURI(context));
}

void FlushOrThrow(OrvalisTLFReaderData& context) {
    // Any answer counts as failure here, even a warning that HostAccepted would let pass. The
    // exception abandons the rest of the element's handling, and the parser callbacks turn it into
    // a report through ReportCaught.
    if (FlushTLFCharacterData(context) != nullptr) ThrowError(kUnableToOutputText);
}

// Re-reports a host record: its own code and domain, the element's key.
[[gnu::cold, gnu::noinline]] void ReportHostRecord(OrvalisTLFReaderData& context, const ::TRSError* record,
                      const NameParts& name) {
    // Code, domain and key are local copies, so they stay valid while ReportTLFError refills
    // context.record and calls the host again. A domain other than kDomain gets fatal severity
    // there, which stops the parser.
    const uint32_t code = static_cast<uint32_t>(record->code);
    const uint32_t domain = static_cast<uint32_t>(record->domain);
    const std::string key = name.Key();
    ReportTLFError(context, code, key.c_str(), nullptr, domain);
}

// The pending record is the element's digest only while digests are kept;
// otherwise its id and name alone go onto the stack.
void ResetPendingRecord(OrvalisTLFReaderData& context) {
    // Runs first for every start tag, so that an id or name from the previous element cannot end
    // up in the record pushed for this one.
    if (context.checksumStream.IsHashing()) {
        ResetElementRecord(context.recordTemplate);
    } else {
        context.recordTemplate.id = kNoElementId;
        context.recordTemplate.name.clear();
    }
}

// Turns the pending record into the innermost open element. With hashing on, the whole record is
// moved through PushOpenElement; otherwise a bare record with id and name is enough to match the
// end tag.
[[gnu::always_inline]] inline void PushPendingRecord(OrvalisTLFReaderData& context) {
    if (context.checksumStream.IsHashing()) {
        PushOpenElement(context, std::move(context.recordTemplate));
        return;
    }
    ElementRecord& pushed = context.elementStack.emplace_back();
    pushed.id = context.recordTemplate.id;
    // Only unknown elements keep a name.
    if (!context.recordTemplate.name.empty()) pushed.name.swap(context.recordTemplate.name);
    // This path computes no digest, so the last one is emptied instead of being left from an
    // earlier element.
    context.lastDigest = {};
}

// Whether TLFNestingRefused can refuse the element at all: only div, p and
// span nest where the paragraph and span state cannot follow them.
inline bool MayNestWrongly(int32_t id) { return id == kDiv || id == kP || id == kSpan; }

// The innermost element leaves the stack; its digest is finished only while
// element digests are kept.
void PopElement(OrvalisTLFReaderData& context) {
    if (context.checksumStream.IsHashing()) {
        PopOpenElement(context);
    } else if (!context.elementStack.empty()) {
        context.elementStack.pop_back();
    }
}

// ---- Start --------------------------------------------------------------------

// An element outside the TLF vocabulary: reported unless the document is
// newer, and kept as an unknown element when it lies in the document's
// namespace. The host's answer.
[[gnu::cold, gnu::noinline]] ::TRSError* StartUnknownElement(OrvalisTLFReaderData& context,
                                                              const NameParts& name,
                                                              const char** attributes) {
    const char* local = name.LocalName();
    // A newer document may hold elements this reader cannot know, so there they pass without a
    // report.
    if (!IsDocumentNewer(context)) {
        ReportTLFError(context, kInvalidElementTag, local, nullptr, kDomain);
    }
    // Returning here leaves tlfElementId at kNoTLFElement, as StartElement set it. StartElement
    // then pushes no record, and EndElement in turn pops none for the matching end tag.
    if (!InDocumentNamespace(context, name)) return nullptr;
    OVPrivAttrs priv;
    // A failure to collect the attributes is reported, but the host still gets its
    // BeginUnknownElement call with what `priv` holds.
    const uint32_t code = CollectUnknownElementAttributes(context, attributes, priv, false);
    if (code != 0) ReportTLFError(context, code, "private attributes", nullptr, kDomain);
    ::TRSError* result =
        CallEvent<&TLFEventTable::BeginUnknownElement>(context, local, PrivArgument(priv));
    // Setting this id is what makes StartElement push a record for the element. It comes after the
    // reports above, which therefore carry the name "Invalid TLF tag".
    context.tlfElementId = kUnknownElement;
    context.recordTemplate.id = kUnknownElement;
    // The whole name is kept, not just the local part, because EndElement compares it with the
    // whole name of the end tag.
    context.recordTemplate.name.assign(name.whole);
    return result;
}

// A TLF element refused where it stands: reported, with a placeholder on
// the element stack that refuses its TLF children in turn.
[[gnu::cold, gnu::noinline]] void RefuseElement(OrvalisTLFReaderData& context,
                                                const NameParts& name, uint32_t code) {
    ReportTLFError(context, code, name.LocalName(), nullptr, kDomain);
    // Replaces the real id that StartElement had already stored. The host gets no Begin entry, and
    // since kNoElementId matches no end tag, the end callback removes the placeholder itself.
    context.recordTemplate.id = kNoElementId;
    PushPendingRecord(context);
}

// Flushes pending text, finds the id by local name, checks that the element may stand here, closes
// implicit elements it cannot be part of, calls the host and finally pushes the record. The
// refusal checks come before the closing and the host call, so a refused element changes neither
// the flags nor the formats.
void StartElement(OrvalisTLFReaderData& context, const NameParts& name, const char** attributes) {
    ResetPendingRecord(context);
    // Text gathered so far precedes this element, so it has to reach the host before anything
    // below closes a span or starts a new element.
    if (TextContentState(context) == kInsideTLFMarkup) FlushOrThrow(context);

    const uint32_t tlfId = FindTLFElementId(name.local);
    const int32_t id = tlfId != 0 ? static_cast<int32_t>(tlfId) : kNoTLFElement;
    context.tlfElementId = id;
    // FindTLFElementId answers 0 for a name it does not know. Such an element holds kHashAbsent
    // until StartUnknownElement gives it the unknown id.
    context.recordTemplate.id = tlfId != 0 ? tlfId : kHashAbsent;

    ::TRSError* result = nullptr;
    if (id == kNoTLFElement) [[unlikely]] {
        result = StartUnknownElement(context, name, attributes);
    } else {
        uint32_t refused = CheckTLFContentModel(static_cast<uint32_t>(id), context, true);
        // The nesting rule is consulted only if the content model had no objection, so a content
        // model code is never replaced by kWrongChild.
        if (refused == 0 && MayNestWrongly(id) && TLFNestingRefused(context, id)) {
            refused = kWrongChild;
        }
        if (refused != 0) [[unlikely]] {
            RefuseElement(context, name, refused);
            return;
        }
        if (id != kTextLayoutFormat) {
            // An implicit span can go on holding br and tab; any other element ends it. For
            // example, a br directly in a TextFlow opens an implicit paragraph and span, and a
            // following tab uses both. A following span closes only the implicit span and stays in
            // the paragraph, while a following p or div closes both.
            const bool closeSpan =
                id != kBr && id != kTab && Flag(context, kSpanOpen) && Flag(context, kSpanImplicit);
            const bool closeParagraph = (id == kDiv || id == kP) && Flag(context, kParagraphOpen) &&
                                        Flag(context, kParagraphImplicit);
            ClosePendingParagraphAndSpan(context, closeParagraph, closeSpan);
        }
        result = TLFStartElement(context, attributes, id);
    }
    // A host error does not prevent the push below: the end tag will still come and has to find
    // its record.
    if (result != nullptr) [[unlikely]] ReportHostRecord(context, result, name);
    if (context.tlfElementId != kNoTLFElement) PushPendingRecord(context);
}

// ---- End ----------------------------------------------------------------------

// TLFEndElement for one element id known when compiled (Id 1..13), or for
// `runtimeId` (Id 0).
template <int32_t Id>
::TRSError* EndTLFElementOf(OrvalisTLFReaderData& context, int32_t runtimeId) {
    // With a fixed Id the switch is decided at compile time and one case remains. Only the table's
    // entry 0 chooses at run time.
    const int32_t id = Id != 0 ? Id : runtimeId;
    OrvalisTLFData& tlf = context.tlf;
    ::TRSError* result = nullptr;
    switch (id) {
        case kTextFlow:
            result = CallEvent<&TLFEventTable::EndTextFlow>(context);
            if (HostAccepted(result)) {
                PopAllFormats(tlf);
                SetTextContentState(context, kOutsideTLFMarkup);
                // Undoes what the start of this TextFlow saved. The saved values are written after
                // SetTextContentState, so for a TextFlow inside another one the outer flow's state
                // wins over kOutsideTLFMarkup.
                if (!context.outerFlowStates.empty()) {
                    tlf.stateFlags = context.outerFlowStates.back().stateFlags;
                    context.inContent = context.outerFlowStates.back().inContent;
                    context.outerFlowStates.pop_back();
                }
            }
            break;
        case kDiv:
            // EndTaggedTLFElement has done this already for end tags from the parser. It is
            // repeated for callers that come straight through TLFEndElement.
            ClosePendingParagraphAndSpan(
                context, Flag(context, kParagraphOpen) && Flag(context, kParagraphImplicit),
                Flag(context, kSpanOpen) && Flag(context, kSpanImplicit));
            result = CallEvent<&TLFEventTable::Enddiv>(context);
            if (HostAccepted(result)) PopAllFormats(tlf);
            break;
        case kP:
            ClosePendingParagraphAndSpan(context, false,
                                         Flag(context, kSpanOpen) && Flag(context, kSpanImplicit));
            result = CallEvent<&TLFEventTable::Endp>(context, uint32_t{0});
            if (HostAccepted(result)) {
                // The paragraph counts as closed only once the host has accepted Endp; otherwise
                // the flag and both formats stay.
                SetFlag(context, kParagraphOpen, false);
                PopFormat(tlf.characterStack);
                PopFormat(tlf.paragraphStack);
            }
            break;
        case kSpan:
            result = CallEvent<&TLFEventTable::Endspan>(context, uint32_t{0});
            if (HostAccepted(result)) {
                SetFlag(context, kSpanOpen, false);
                PopFormat(tlf.characterStack);
            }
            break;
        case kA:
        case kTcy: {
            result = id == kA ? CallEvent<&TLFEventTable::Enda>(context)
                              : CallEvent<&TLFEventTable::Endtcy>(context);
            if (HostAccepted(result)) PopFormat(tlf.characterStack);
            // The flag and the depth change whatever the host answered, since the start raised the
            // depth before asking it. Only the format depends on acceptance.
            SetFlag(context, id == kA ? kInLink : kInTcy, false);
            const uint32_t depth = TLFInlineDepth(tlf);
            // The depth is unsigned, so going below 0 would wrap to 4294967295 and make
            // TLFNestingRefused refuse every later div and p. An end without a start therefore
            // leaves it at 0.
            SetTLFInlineDepth(tlf, depth > 0 ? depth - 1 : 0);
            break;
        }
        case kLinkNormalFormat:
            result = CallEvent<&TLFEventTable::EndlinkNormalFormat>(context);
            // Leaves kInsideLinkFormat, which the start set, even if the host reports an error.
            // The other two link formats do the same.
            SetTextContentState(context, kInsideTLFMarkup);
            break;
        case kLinkHoverFormat:
            result = CallEvent<&TLFEventTable::EndlinkHoverFormat>(context);
            SetTextContentState(context, kInsideTLFMarkup);
            break;
        case kLinkActiveFormat:
            result = CallEvent<&TLFEventTable::EndlinkActiveFormat>(context);
            SetTextContentState(context, kInsideTLFMarkup);
            break;
        default:
            // br, tab, img and TextLayoutFormat were written whole at their start, so they have no
            // End entry and the result stays null.
            break;
    }
    return result;
}

// The table of make.template operator()<Id>() for the ids First .. kImg:
// one function per element id, made from one template.
template <int32_t First, class Make>
constexpr auto TableByElementId(Make make) {
    // The sequence has kImg + 1 - First members. With kImg at 13, First = 0 gives 14 entries
    // indexed by the id itself, and First = kTextFlow gives 13 entries indexed by id - 1.
    return [&]<int32_t... I>(std::integer_sequence<int32_t, I...>) {
        return std::array{make.template operator()<First + I>()...};
    }(std::make_integer_sequence<int32_t, kImg + 1 - First>());
}

// EndTLFElementOf by id: entry 0 for the ids outside 1..13.
constexpr auto kEndTLFElement =
    TableByElementId<0>([]<int32_t Id>() { return &EndTLFElementOf<Id>; });

// The end tag of TLF element `id`: the pending text and what is implicit in
// it end first; then its End entry, when it is the innermost open element.
template <int32_t Id>
[[gnu::always_inline]] inline ::TRSError* EndTaggedTLFElement(OrvalisTLFReaderData& context,
                                                               int32_t runtimeId, bool innermost) {
    const int32_t id = Id != 0 ? Id : runtimeId;
    // Ids above kTcy skip both the flush and the implicit closing.
    if (id <= kTcy) {
        if (TextContentState(context) == kInsideTLFMarkup) FlushOrThrow(context);
        const bool implicitSpan = Flag(context, kSpanOpen) && Flag(context, kSpanImplicit);
        // The end of a TextFlow or div also ends an implicit paragraph. A span closes nothing
        // extra, because its own End entry follows; the remaining ids here end just an implicit
        // span inside them.
        if (id == kTextFlow || id == kDiv) {
            ClosePendingParagraphAndSpan(
                context, Flag(context, kParagraphOpen) && Flag(context, kParagraphImplicit),
                implicitSpan);
        } else if (id != kSpan) {
            ClosePendingParagraphAndSpan(context, false, implicitSpan);
        }
    }
    // Tested after the flush and the closing, so pending text has reached the host even when the
    // tag is then rejected.
    if (!innermost) ThrowError(kMismatchedTag);
    return EndTLFElementOf<Id>(context, id);
}

// The end tag of the innermost open element, TLF element Id (1..13).
template <int32_t Id>
::TRSError* EndInnermostTLFElement(OrvalisTLFReaderData& context) {
    return EndTaggedTLFElement<Id>(context, Id, true);
}

// EndInnermostTLFElement by id - kTextFlow.
constexpr auto kEndInnermostTLFElement =
    TableByElementId<kTextFlow>([]<int32_t Id>() { return &EndInnermostTLFElement<Id>; });

// Handles end tags by name, for those the callback cannot match by stack size: unknown elements,
// elements of another namespace, placeholders and tags out of step with the stack. A mismatch is
// thrown, which skips the pop at the end.
void EndElement(OrvalisTLFReaderData& context, const NameParts& name) {
    const ElementRecord* top = TopOpenElement(context);
    const bool hadTop = top != nullptr;
    const uint32_t topId = hadTop ? top->id : kNoElementId;

    // Most end tags close the innermost TLF element: its name decides first.
    uint32_t found = kHashAbsent;
    // The range test comes first because TLFElementLocalName is asked only for ids of the
    // vocabulary. When the names agree, the lookup by name is saved.
    if (topId >= kTextFlow && topId <= kImg && SameName(name.local, TLFElementLocalName(topId))) {
        found = topId;
    } else {
        const uint32_t tlfId = FindTLFElementId(name.local);
        found = tlfId != 0 ? tlfId : kHashAbsent;
    }
    const int32_t id = found == kHashAbsent ? kNoTLFElement : static_cast<int32_t>(found);
    context.tlfElementId = id;

    ::TRSError* result = nullptr;
    if (id != kNoTLFElement) {
        // An empty stack counts as not innermost, so a stray TLF end tag ends in kMismatchedTag.
        result = EndTaggedTLFElement<0>(context, id, hadTop && topId == found);
    } else {
        if (!hadTop) ThrowError(kWrongChild);
        // The start of an element in another namespace pushed no record, so resetting the id here
        // keeps its end tag from popping the enclosing element.
        if (!InDocumentNamespace(context, name)) {
            context.tlfElementId = kNoTLFElement;
        } else {
            // An unknown element must be innermost and carry exactly the name stored at its start,
            // prefix and URI included.
            if (topId != kUnknownElement || std::string_view(top->name) != name.whole) {
                ThrowError(kMismatchedTag);
            }
            result = CallEvent<&TLFEventTable::EndUnknownElement>(context, name.LocalName());
            context.tlfElementId = kUnknownElement;
        }
    }
    if (result != nullptr) ReportHostRecord(context, result, name);
    // Reached with a host error too: the element is over, and its record leaves even if the host
    // did not accept the End entry.
    if (!context.elementStack.empty() && context.tlfElementId != kNoTLFElement) {
        PopElement(context);
    }
}

}  // namespace

// ---- Public -------------------------------------------------------------------

bool IsDocumentNewer(const OrvalisUserData& context) {
    // The minor number counts only when the major numbers agree. With 2.0 supported, 2.1 and 3.0
    // are newer, while 1.9 is not.
    return context.documentMajor > context.supportedMajor ||
           (context.documentMajor == context.supportedMajor &&
            context.documentMinor > context.supportedMinor);
}

uint32_t TLFReaderSeverity(uint32_t code) {
    return FXGReaderSeverity(code);
}

// Fills the context's one error record, hands it to the host's OnError and stops the parser if the
// error is fatal or the host answers with a record. It does not throw, so callers carry on:
// StartTLFElementOf, for instance, still calls Begina after reporting a link inside a link.
[[gnu::cold]] void ReportTLFError(OrvalisTLFReaderData& context, uint32_t code, const char* name,
                                  const char* value, uint32_t domain) {
    // The record gets pointers to its texts, so they are kept in strings of the context, which
    // outlive this call. Null becomes an empty text.
    context.errorAttributeName.assign(name != nullptr ? name : "");
    context.errorAttributeValue.assign(value != nullptr ? value : "");
    vtrs::TRSError& record = context.record;
    record.ClearError();
    record.domain = domain;
    record.code = code;
    const XmlParser* parser = ParserOf(context);
    // Without a parser, as when an element is started directly, the position is line -1 and column
    // 0.
    record.line = parser != nullptr ? static_cast<int64_t>(parser->CurrentLine()) : -1;
    record.column = parser != nullptr ? parser->CurrentColumn() : 0;
    record.message = GetErrorMessage(domain, code);
    // Provisional: for the reader's own domain the severity of the code replaces it below.
    record.severity = ORVALIS_SEVERITY_FATAL;
    // The name reported is that of the element StartTLFElementOf began last, not the one in
    // tlfElementId. For an error at the end tag of a p whose last child was a span, it is the
    // span's. The range test covers the time before any element has started.
    const int32_t started = context.tlfSecondElementId;
    record.elementName = context.tlfElementId == kNoTLFElement ? "Invalid TLF tag"
                         : (started >= 0 && started < TLFElementName.count)
                             ? TLFElementName(started)
                             : "";
    // A name together with a value means an attribute. If it has a prefix, it is shown as
    // prefix:local without its URI; otherwise the text stays as passed in.
    if (name != nullptr && value != nullptr) {
        const NameParts parts(name);
        if (!parts.prefix.empty()) {
            std::string qualified(parts.prefix);
            qualified.append(1, ':').append(parts.local);
            context.errorAttributeName = std::move(qualified);
        }
    }
    // The pointers are taken only now, because the assignment above may replace the string's
    // buffer.
    record.attributeName = context.errorAttributeName.c_str();
    record.attributeValue = context.errorAttributeValue.c_str();
    if (domain == kDomain) record.severity = TLFReaderSeverity(code);

    const uint32_t severity = static_cast<uint32_t>(record.severity);
    const ::TRSError* answer =
        CallEvent<&TLFEventTable::OnError>(context, severity, vtrs::ToHost(&record));
    if (answer != nullptr || severity == ORVALIS_SEVERITY_FATAL) {
        if (XmlParser* p = ParserOf(context)) p->Stop(kXmlStopCode);
    }
}

namespace {

// TLFStartElement for one element id known when compiled (Id 1..13), so that
// the steps of other elements fold away, or for `runtimeId` (Id 0).
template <int32_t Id>
::TRSError* StartTLFElementOf(OrvalisTLFReaderData& context, const char** attributes,
                              int32_t runtimeId) {
    const int32_t id = Id != 0 ? Id : runtimeId;
    OrvalisTLFData& tlf = context.tlf;
    const bool textFlow = id == kTextFlow;
    // The inherited formats; a TextFlow inherits nothing.
    const CTLFTextFlowAttrs& inheritedContainer =
        textFlow ? tlf.defaultTextFlow : tlf.textFlowStack.back();
    // This reference and the next are still read after the attributes may have pushed a new entry
    // onto the same stack, for the checksum and in KeepLeaf. The format stacks must therefore keep
    // existing entries in place when they grow.
    const CompTLFParagraphAttrs& inheritedParagraph =
        textFlow ? tlf.defaultParagraph : tlf.paragraphStack.back();
    const CompTLFTextLeafAttrs& inheritedLeaf =
        textFlow ? tlf.defaultCharacter : tlf.characterStack.back();
    // Set before the first possible report, since ReportTLFError takes the element name from it.
    context.tlfSecondElementId = id;

    if ((id == kA && Flag(context, kInLink)) || (id == kTcy && Flag(context, kInTcy))) {
        ReportTLFError(context, kWrongChild, nullptr, nullptr, kDomain);
    }

    // Everything but the line height and the background, which are never
    // inherited.
    TLFWorkingRecords w(inheritedLeaf, tlf.characterStack);
    // Only the elements that need one of these records build it. `w` holds pointers to them, so
    // they have to be locals of the whole function and not of the branches below.
    Deferred<CFXGGroupAttributes> groupRecord;
    Deferred<CTLFTextFlowAttrs> containerRecord;
    Deferred<TLFInlineValues> inlineValues;
    if (textFlow) w.group = &groupRecord.Make();
    // For other elements the pointer is not set, so the code below may follow it only for a and
    // img.
    if (id == kA || id == kImg) w.inlineValues = &inlineValues.Make();
    if (id == kTextFlow || id == kDiv) {
        CTLFTextFlowAttrs& c = containerRecord.Make();
        // Starts from the enclosing container's inherited rows; the rest keep the values of a
        // fresh record until an attribute sets them.
        CopyAttrMembers(kTLFContainerFields, c, inheritedContainer, AttrRows::Inherited);
        w.container = &c;
    }
    if (id == kTextFlow || id == kDiv || id == kP) w.SetParagraph(inheritedParagraph, tlf.paragraphStack);

    // Prepares the surroundings before the attributes are read. Host calls for implicit elements
    // thus precede this element's own entry, and any format they push lies below the element's
    // working records.
    switch (id) {
        case kP:
            FlushOrThrow(context);
            // Closes an open paragraph and span whether implicit or not. From StartElement only
            // implicit ones can be open here, but a caller of TLFStartElement has not passed the
            // nesting check.
            ClosePendingParagraphAndSpan(context, Flag(context, kParagraphOpen),
                                         Flag(context, kSpanOpen));
            break;
        case kSpan:
            FlushOrThrow(context);
            ClosePendingParagraphAndSpan(context, false, Flag(context, kSpanOpen));
            // A span needs a paragraph around it. Only the paragraph is opened implicitly, because
            // the span is the element itself.
            if (!Flag(context, kParagraphOpen)) OpenImplicitParagraphAndSpan(context, true, false);
            break;
        case kA:
        case kTcy:
            // Raised before the host is asked and lowered again at the end tag whatever it
            // answered. While it is not 0, TLFNestingRefused refuses div and p.
            SetTLFInlineDepth(tlf, TLFInlineDepth(tlf) + 1);
            break;
        case kBr:
        case kTab:
            // A line break or tab needs both a paragraph and a span, and opens whichever is
            // missing; an img below needs only the paragraph.
            OpenImplicitParagraphAndSpan(context, !Flag(context, kParagraphOpen),
                                         !Flag(context, kSpanOpen));
            break;
        case kImg:
            OpenImplicitParagraphAndSpan(context, !Flag(context, kParagraphOpen), false);
            break;
        default:
            break;
    }

    TLFPrivAttrs priv;
    // Has to exist before the attributes are parsed, as parsing pushes the working records that
    // this object removes again on failure.
    WorkingEntries entries(tlf, w);
    if (attributes != nullptr && attributes[0] != nullptr) {
        ParseTLFAttributes(context, attributes, id, w, priv);
    }
    // Comes after parsing, when the records hold the element's final values, and before KeepLeaf
    // puts some rows back to the inherited ones.
    if (context.checksumStream.IsHashing()) {
        AddTLFElementToChecksum(id, w, context.checksumStream, inheritedContainer,
                                inheritedParagraph, inheritedLeaf);
    }
    // A missing href and an empty one are treated alike. The link is still started afterwards,
    // with whatever href the record holds.
    if (id == kA && (w.inlineValues->href == nullptr || *w.inlineValues->href == '\0')) {
        ReportTLFError(context, kRequiredAttributeMissing, "href", "", kDomain);
    }

    OrvalisPrivAttrs* const privArg = priv.Argument();
    const CTLFTextLeafAttrs& leafRecord = w.Leaf();
    // Formats the element passes on unchanged are the innermost stack
    // entries, whose flat forms are kept; a TextFlow's are the defaults.
    const bool leafInnermost =
        w.PushedLeaf() == nullptr && &leafRecord == &tlf.characterStack.back();
    // Having pushed nothing is not enough: the address test also rules out a TextFlow's defaults
    // and an inherited entry that is no longer on top, for which the kept flat form would be the
    // wrong one.
    const bool paragraphInnermost = w.HasParagraph() && w.PushedParagraph() == nullptr &&
                                    &w.Paragraph() == &tlf.paragraphStack.back();
    ::TRSError* result = nullptr;
    switch (id) {
        case kTextFlow:
        case kDiv: {
            const FlatContainer container(*w.container);
            if (textFlow) {
                const FlatGroup group(*w.group);
                const FlatParagraph paragraph(w.Paragraph());
                const FlatLeaf leaf(leafRecord);
                result = CallEventAfter<&TLFEventTable::BeginTextFlow>(context, group, container,
                                                                       paragraph, leaf)(privArg);
            } else {
                // The calls are nested so that both flat forms exist while the host's Begindiv
                // runs.
                result = WithFlatParagraph(
                    context, w.Paragraph(), paragraphInnermost,
                    [&](const auto& paragraph) ORVL_FLAT_INLINE {
                        return WithFlatLeaf(
                            context, leafRecord, leafInnermost,
                            [&](const auto& leaf) ORVL_FLAT_INLINE {
                                return CallEventAfter<&TLFEventTable::Begindiv>(
                                    context, container, paragraph, leaf)(privArg);
                            });
                    });
            }
            if (HostAccepted(result)) {
                CTLFTextFlowAttrs pushedFlow(inheritedContainer);
                // Children see the enclosing container's entry with just the inherited rows taken
                // from this element. Values in the other rows went to the host and stop here.
                CopyAttrMembers(kTLFContainerFields, pushedFlow, *w.container, AttrRows::Inherited);
                DropRealTexts(pushedFlow);
                entries.KeepLeaf(inheritedLeaf, textFlow);
                entries.KeepParagraph(textFlow);
                tlf.textFlowStack.push_back(pushedFlow);
                if (textFlow) {
                    // Saved before the reset below, so that EndTextFlow can restore the outer
                    // flow. The inner flow starts with cleared state flags, independent of any
                    // paragraph, span or link open around it.
                    context.outerFlowStates.push_back({tlf.stateFlags, context.inContent});
                    tlf.stateFlags = {};
                    SetTextContentState(context, kInsideTLFMarkup);
                }
            }
            break;
        }
        case kP: {
            // Set before the host is asked, and not taken back if it refuses. Marking the
            // paragraph as not implicit is what makes TLFNestingRefused refuse a div or p inside
            // it.
            SetFlag(context, kParagraphOpen, true);
            SetFlag(context, kParagraphImplicit, false);
            result = WithFlatParagraph(
                context, w.Paragraph(), paragraphInnermost,
                [&](const auto& paragraph) ORVL_FLAT_INLINE {
                    return WithFlatLeaf(
                        context, leafRecord, leafInnermost, [&](const auto& leaf) ORVL_FLAT_INLINE {
                            return CallEventAfter<&TLFEventTable::Beginp>(context, paragraph,
                                                                          leaf)(privArg, uint32_t{0});
                        });
                });
            if (HostAccepted(result)) {
                entries.KeepLeaf(inheritedLeaf, false);
                entries.KeepParagraph(false);
            }
            break;
        }
        case kSpan:
        case kA:
        case kTcy: {
            if (id == kSpan) {
                SetFlag(context, kSpanOpen, true);
                SetFlag(context, kSpanImplicit, false);
            }
            // The three elements differ only in the entry called and its arguments. Where the id
            // is fixed at compile time, the tests inside fold to one call.
            result = WithFlatLeaf(
                context, leafRecord, leafInnermost, [&](const auto& leaf) ORVL_FLAT_INLINE {
                    if (id == kSpan) {
                        return CallEventAfter<&TLFEventTable::Beginspan>(context, leaf)(
                            privArg, uint32_t{0});
                    }
                    if (id == kA) {
                        return CallEventAfter<&TLFEventTable::Begina>(context, leaf)(
                            w.inlineValues->href, w.inlineValues->target, privArg);
                    }
                    return CallEventAfter<&TLFEventTable::Begintcy>(context, leaf)(privArg);
                });
            if (HostAccepted(result)) {
                entries.KeepLeaf(inheritedLeaf, false);
                // Set only for an accepted link, unlike the depth. A further link started while it
                // is set is reported as a wrong child.
                if (id == kA) SetFlag(context, kInLink, true);
                if (id == kTcy) SetFlag(context, kInTcy, true);
            }
            break;
        }
        case kTextLayoutFormat: {
            // Nothing is kept afterwards, so a working record the attributes pushed leaves the
            // character stack when this function returns. The same holds for br, tab and img.
            result = WithFlatLeaf(
                context, leafRecord, leafInnermost, [&](const auto& leaf) ORVL_FLAT_INLINE {
                    return CallEventAfter<&TLFEventTable::WriteTextLayoutFormat>(context, leaf)(
                        privArg);
                });
            break;
        }
        case kLinkNormalFormat:
            // Set before the call and independent of its answer. In this state StartElement does
            // not flush character data; the end tag returns to kInsideTLFMarkup.
            SetTextContentState(context, kInsideLinkFormat);
            result = CallEvent<&TLFEventTable::BeginlinkNormalFormat>(context, privArg);
            break;
        case kLinkHoverFormat:
            SetTextContentState(context, kInsideLinkFormat);
            result = CallEvent<&TLFEventTable::BeginlinkHoverFormat>(context, privArg);
            break;
        case kLinkActiveFormat:
            SetTextContentState(context, kInsideLinkFormat);
            result = CallEvent<&TLFEventTable::BeginlinkActiveFormat>(context, privArg);
            break;
        case kBr:
            result = CallEvent<&TLFEventTable::Writebr>(context, privArg);
            break;
        case kTab:
            result = CallEvent<&TLFEventTable::Writetab>(context, privArg);
            break;
        case kImg: {
            const TLFInlineValues& v = *w.inlineValues;
            // Both reals are passed by address, so they are locals that last through the host
            // call.
            const TaggedReal width = TaggedRealFromReal(v.width.value);
            const TaggedReal height = TaggedRealFromReal(v.height.value);
            result = WithFlatLeaf(
                context, leafRecord, leafInnermost, [&](const auto& leaf) ORVL_FLAT_INLINE {
                    return CallEventAfter<&TLFEventTable::Writeimg>(context, leaf)(
                        v.widthKind, &width, FlagArgument(v.width.percent), v.heightKind,
                        &height, FlagArgument(v.height.percent), v.source, privArg);
                });
            break;
        }
        default:
            break;
    }
    return result;
}

// StartTLFElementOf by id: entry 0 for the ids outside 1..13.
constexpr auto kStartTLFElement =
    TableByElementId<0>([]<int32_t Id>() { return &StartTLFElementOf<Id>; });

}  // namespace

::TRSError* TLFStartElement(OrvalisTLFReaderData& context, const char** attributes, int32_t id) {
    // The cast makes a negative id large: -1 becomes 4294967295, which is not below the table's 14
    // entries, so entry 0 takes it. That entry gets the id at run time and calls no host entry for
    // one it does not know.
    const auto at = static_cast<uint32_t>(id) < kStartTLFElement.size() ? static_cast<uint32_t>(id) : 0u;
    return kStartTLFElement[at](context, attributes, id);
}

// Only explicit paragraphs and spans refuse, since StartElement closes implicit ones by itself. A
// div or p is refused inside a and tcy as well, even when the paragraph around them is implicit.
bool TLFNestingRefused(const OrvalisTLFReaderData& context, int32_t id) {
    switch (id) {
        case kDiv:
        case kP:
            return (Flag(context, kParagraphOpen) && !Flag(context, kParagraphImplicit)) ||
                   (Flag(context, kSpanOpen) && !Flag(context, kSpanImplicit)) ||
                   TLFInlineDepth(context.tlf) != 0;
        case kSpan:
            return Flag(context, kSpanOpen) && !Flag(context, kSpanImplicit);
        default:
            return false;
    }
}

::TRSError* TLFEndElement(OrvalisTLFReaderData& context, int32_t id) {
    // Chooses the entry as TLFStartElement does. A call through here neither flushes text nor
    // checks for the innermost element, and it leaves the element stack alone.
    const auto at = static_cast<uint32_t>(id) < kEndTLFElement.size() ? static_cast<uint32_t>(id) : 0u;
    return kEndTLFElement[at](context, id);
}

namespace tlf_reader {

// May be called only from inside a catch block: it rethrows the current exception to learn its
// type, and a bare throw with none active ends the program. An exception of the reader's own type
// keeps its code; anything else, such as one thrown by a host callback, is reported as a user
// abort.
void ReportCaught(OrvalisTLFReaderData& context, const NameParts* name) {
    const std::string key = name != nullptr ? name->Key() : std::string();
    const char* text = name != nullptr ? key.c_str() : nullptr;
    try {
        throw;
    } catch (const error& e) {
        ReportTLFError(context, e.code(), text, nullptr, kDomain);
    } catch (...) {
        ReportTLFError(context, kUserAbort, text, nullptr, kDomain);
    }
}

}  // namespace tlf_reader

// ---- Stand-alone callbacks ------------------------------------------------------

void TLFReader_StartElementHandler(OrvalisTLFReaderData& context, const char* name,
                                   const char** attributes) {
    // Split at its separators: the parser refuses a URI holding one, so the
    // first is where the URI ends whatever it is, and the rare look at the
    // namespace compares the URI then.
    const NameParts parts(name);
    // Comparing the sizes shows whether StartElement pushed a record, whichever way it ended.
    const size_t before = context.elementStack.size();
    try {
        StartElement(context, parts, attributes);
    } catch (...) {
        ReportCaught(context, &parts);
    }
    const size_t after = context.elementStack.size();
    // One entry for each start tag, even after an exception, because each end tag takes one off.
    // With two elements open, an accepted p stores 3; an element of another namespace pushes
    // nothing and stores 0.
    context.tlfStackSizes.push_back(after > before ? after : 0);
}

void TLFReader_EndElementHandler(OrvalisTLFReaderData& context, const char* name) {
    // The parser matches end tags with start tags: when this element's start
    // pushed the innermost open element, and it is a TLF element, the tag
    // ends it whatever its name.
    size_t pushedSize = 0;
    // With nothing stored, the size stays 0 and the end tag is matched by name in EndElement.
    if (!context.tlfStackSizes.empty()) {
        pushedSize = context.tlfStackSizes.back();
        context.tlfStackSizes.pop_back();
    }
    const ElementRecord* top = TopOpenElement(context);
    // A nonzero size equal to the stack's means the stack is not empty, so `top` can be followed.
    // Placeholders and unknown elements fail the id range and take the path by name.
    if (pushedSize != 0 && pushedSize == context.elementStack.size() && top->id >= kTextFlow &&
        top->id <= kImg) {
        const auto id = static_cast<int32_t>(top->id);
        try {
            context.tlfElementId = id;
            ::TRSError* result = kEndInnermostTLFElement[static_cast<uint32_t>(id - kTextFlow)](context);
            // The name is split only for a report, which spares the usual end tag that work.
            if (result != nullptr) ReportHostRecord(context, result, NameParts(name));
            PopElement(context);
        } catch (...) {
            const NameParts parts(name);
            ReportCaught(context, &parts);
        }
        return;
    }

    const NameParts parts(name);
    // Read now because EndElement may pop the record `top` points to. For a placeholder it throws
    // instead, as no tag matches kNoElementId, and the pop is done below.
    const bool placeholder = top != nullptr && top->id == kNoElementId;
    try {
        EndElement(context, parts);
    } catch (...) {
        ReportCaught(context, &parts);
        // A refused element's placeholder leaves with its end tag.
        if (placeholder && !context.elementStack.empty() &&
            context.elementStack.back().id == kNoElementId) {
            PopElement(context);
        }
    }
}

// Neither this callback nor the next flushes pending text or touches any state, so a comment or
// instruction does not end an implicit paragraph or span.
void TLFReader_ProcessingInstructionHandler(OrvalisTLFReaderData&, const char*, const char*) {}
void TLFReader_CommentHandler(OrvalisTLFReaderData&, const char*) {}

}  // namespace orvl
