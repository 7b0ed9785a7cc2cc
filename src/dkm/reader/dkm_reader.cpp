// The DKM reader's start-element callback: lookup, checks and dispatch.
#include "dkm/reader/dkm_reader.h"

#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_reader_internal.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_reader.h"

namespace orvl {

using namespace dkm_reader;

namespace {

constexpr uint32_t kGradientEntry = DKMElementId("GradientEntry");
// Limit for the entries of one gradient; Dispatch refuses the sixteenth.
constexpr uint32_t kMaxGradientEntries = 15;
constexpr uint32_t kCustomEase = DKMElementId("CustomEase");
constexpr uint32_t kPoint = DKMElementId("Point");

// Covers the two gradient filters and the two plain gradients, since the limit on entries applies
// to all four.
bool OpensGradient(uint32_t id) {
    return id == DKMElementId("GradientGlowFilter") || id == DKMElementId("GradientBevelFilter") ||
           id == DKMElementId("LinearGradient") || id == DKMElementId("RadialGradient");
}

bool TLFFlag(const OrvalisDKMReaderData& reader, TLFStateFlag flag) {
    return GetTLFStateFlag(reader.tlf, flag);
}

// A TLF element handed to the TLF reader: pending TLF text goes first, and
// the span (and, for div and p, the paragraph) the TLF reader opened on its
// own for bare text ends.
::TRSError* StartTLFElement(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // The TLF reader numbers its elements from its own base, so id minus kTLFBase gives the number
    // it expects.
    const int32_t tlfId = static_cast<int32_t>(id - kTLFBase);
    // Tested before anything is flushed or closed, so a refused element leaves the pending text
    // and the open span as they were.
    if (TLFNestingRefused(reader, tlfId)) ThrowError(kDKMReaderWrongChild);
    if (tlfId != kTLFNumberTextLayoutFormat) {
        // Any non-null flush result, a warning included, gives up this element before the TLF
        // reader sees it.
        if (TextContentState(reader) == kInsideTLFMarkup && FlushTLFCharacterData(reader) != nullptr) {
            ThrowError(kDKMReaderUnknownReaderError);
        }
        // A br or tab belongs inside the span that holds the bare text, so that span stays open
        // for them.
        if (tlfId != kTLFNumberBr && tlfId != kTLFNumberTab) {
            // Only a span that is both open and implicit is closed here; one written in the
            // document waits for its own end tag. After bare text, a new span element ends the
            // implicit span but leaves its paragraph open.
            ClosePendingParagraphAndSpan(
                reader, false, TLFFlag(reader, kTLFSpanOpen) && TLFFlag(reader, kTLFSpanImplicit));
            if (tlfId == kTLFNumberDiv || tlfId == kTLFNumberP) {
                // A div or p cannot stand inside the implicit paragraph, so that ends as well. It
                // comes second because the span lies within it.
                ClosePendingParagraphAndSpan(reader,
                                             TLFFlag(reader, kTLFParagraphOpen) &&
                                                 TLFFlag(reader, kTLFParagraphImplicit),
                                             false);
            }
        }
    }
    reader.tlfElementId = tlfId;
    return TLFStartElement(reader, attributes, tlfId);
}

}  // namespace

namespace dkm_reader {

// An element the host's table cannot take as a DOM element.
::TRSError* StartNamespacedElement(OrvalisDKMReaderData& reader, const ElementName& name,
                                   const char** attributes) {
    // A refused attribute is reported, yet the element is still sent with the attributes that were
    // kept.
    OVPrivAttrs map;
    if (attributes != nullptr && attributes[0] != nullptr) {
        const uint32_t code = CollectPrivateAttributes(reader, attributes, map);
        if (code != 0) {
            ReportDKMError(reader, code, nullptr, nullptr, ORVALIS_DOMAIN_DKM_READER, nullptr);
        }
    }
    return CallDKMEvent<dkm::entry::BeginNamespacedElement>(
        reader.dkm.sink, reader.dkm.handle, name.localText,
        map.IsEmpty() ? nullptr : PrivAttrsHandle(&map), name.prefixText, name.uriText);
}

}  // namespace dkm_reader

namespace {

// The action of step "dispatch by id"; sets the tag's path.
::TRSError* Dispatch(OrvalisDKMReaderData& reader, uint32_t id, const ElementName& name,
                     const char** attributes, DKMOpenTag& tag) {
    DKMReaderState& d = reader.dkm;
    if (IsContainer(id)) {
        tag.path = DKMStartPath::kContainer;
        ::TRSError* result = CallDKMEvent<dkm::entry::BeginElementById>(
            d.sink, d.handle, static_cast<int32_t>(id));
        // Raw mode starts only after the container's own begin event. Depth 0 means directly
        // inside the container, which StartElement relies on to recognise a tlfTextObject in
        // markup.
        if (IsRawXmlContainer(id)) {
            d.rawXmlMode = true;
            d.rawContainerId = id;
            d.rawDepth = 0;
        }
        return result;
    }
    // Without a TLF event table these ids go on to the handler lookup below like DOM elements.
    if (IsTLFElement(id) && reader.tlfEventTable != nullptr) {
        tag.path = DKMStartPath::kTLF;
        return StartTLFElement(reader, attributes, id);
    }

    // Counters the end tags check.
    if (OpensGradient(id)) {
        reader.SetInsideGradientFilter(true);
    } else if (id == kGradientEntry) {
        // With 15 entries counted, 15 + 1 exceeds the limit and the tag is refused before any
        // event. The unsigned cast keeps the addition defined when the count has stopped at
        // INT32_MAX.
        if (d.insideGradientFilter &&
            static_cast<uint32_t>(d.gradientEntryCount) + 1 > kMaxGradientEntries) {
            ThrowError(kDKMReaderWrongChild);
        }
    } else if (id == kCustomEase) {
        d.pointCount = 0;
    }

    ::TRSError* result = nullptr;
    const DKMElementRow& row = DKMElementRowById(id);
    if (DKMHandlerUsable(reader, row)) {
        // Both flags are cleared first, so what they show after the call comes from this handler
        // alone. They are the only way to tell a refused element from one that was sent, since the
        // result may be null in either case.
        d.eventSent = false;
        d.sentNamespaced = false;
        d.currentName = &name;
        result = row.read(reader, attributes, id);
        d.currentName = nullptr;
        // The namespaced flag is tested first, so a handler that fell back to the namespaced event
        // gets that path even if eventSent is set too.
        tag.path = d.sentNamespaced ? DKMStartPath::kNamespaced
                   : d.eventSent    ? DKMStartPath::kHandler
                                    : DKMStartPath::kRefused;
    } else {
        tag.path = DKMStartPath::kNamespaced;
        result = StartNamespacedElement(reader, name, attributes);
    }
    // Refused elements are not counted. An element that was sent counts even when the host
    // answered with an error.
    if (tag.path != DKMStartPath::kRefused) {
        if (id == kGradientEntry && d.gradientEntryCount < INT32_MAX) ++d.gradientEntryCount;
        if (id == kPoint && d.pointCount < INT32_MAX) ++d.pointCount;
    }
    return result;
}

// Order matters here: the name is resolved, raw content is diverted, the tag entry is made,
// earlier text is flushed, the checks run, and only then is the element dispatched and recorded. A
// throw from a check or from Dispatch skips everything after it, so no record is pushed.
void StartElement(OrvalisDKMReaderData& reader, const char* qualifiedName,
                  const char** attributes) {
    DKMReaderState& d = reader.dkm;
    const ElementName name(reader, qualifiedName);
    const uint32_t id = CachedElementId(reader, name.local, name.localText);

    bool suspendRaw = false;
    if (d.rawXmlMode) {
        // A tlfTextObject directly in "markup" is read as an element when the
        // host gave a TLF table.
        if (id == kTlfTextObject && reader.tlfEventTable != nullptr && d.rawDepth == 0 &&
            d.rawContainerId == kMarkup) {
            // Raw mode is lifted for this element's content, and suspendedRaw notes that in the
            // tag entry.
            d.rawXmlMode = false;
            suspendRaw = true;
        } else {
            // Counted first: its end tag stays raw even when this tag fails.
            ++d.rawDepth;
            SendRawStartTag(reader, name, attributes);
            return;
        }
    }

    // The tag's entry is made first, so that its end tag finds it whatever
    // happens below.
    DKMOpenTag& tag = d.openTags.emplace_back();
    tag.id = id;
    tag.suspendedRaw = suspendRaw;

    // Text before this tag is sent even if the tag is refused later. Inside TLF markup it is left
    // for StartTLFElement, which checks nesting first.
    if (!reader.pendingCharacterData.empty() && TextContentState(reader) != kInsideTLFMarkup) {
        ReportResult(reader, FlushText(reader));
    }

    // Namespace.
    const std::string& current = CurrentNamespaceURI(reader);
    const bool sameNamespace = name.uriText == kDKMNamespaceURI
                                   ? IsDKMNamespace(current)
                                   : name.uri == std::string_view(current);
    // Unknown elements skip this check and the content model, and reach the host through the
    // namespaced path.
    if (!sameNamespace && id != kUnknownElement) {
        if (id == kMotionObjectXML && name.uri == std::string_view(ORVALIS_NS_DKM_MOTION)) {
            // passes
        } else if (id == kTextFlow && name.uri == std::string_view(kTLFNamespaceURI)) {
            // The TLF namespace becomes current so that the children of TextFlow match it. The
            // flag is written straight into the list, not into a copy, so it survives a throw from
            // the content check below.
            PushNamespaceURI(reader, name.uri);
            d.openTags.back().pushedNamespace = true;
        } else {
            ThrowError(kDKMReaderInvalidNamespace);
        }
    }

    // Content model.
    if (id != kUnknownElement) {
        ElementRecord* top = TopOpenElement(reader);
        DKMContentPlace place;
        place.contentCheck = reader.contentCheck != 0;
        place.rootBegun = reader.rootBegun != 0;
        place.elementOpen = top != nullptr;
        place.parentId = top != nullptr ? top->id : 0;
        place.parentFlags = top != nullptr ? top->flags.data() : nullptr;
        if (CheckDKMContentModel(id, place, 1) != 0) ThrowError(kDKMReaderWrongChild);
    }

    // Set before the dispatch, because reports made while the handler runs take their element name
    // from this id.
    d.currentElementId = static_cast<int32_t>(id);
    // Dispatch works on a copy that is written back at the end. If it throws, the stored entry
    // keeps only what was set before this point.
    DKMOpenTag local = d.openTags.back();
    ::TRSError* result = Dispatch(reader, id, name, attributes, local);
    if (result != nullptr) {
        ReportHostResult(reader, result, name.Key(reader).c_str(), true);
    }
    if (id == kDocument && HostSucceeded(result) && local.path != DKMStartPath::kRefused) {
        reader.rootBegun = 1;
    }
    if (local.path != DKMStartPath::kRefused) {
        // Pushed after the dispatch, so the content check saw the parent on top. An unknown
        // element also stores its name, since all of them share one id.
        PushRecord(reader, id, id == kUnknownElement ? &name.Key(reader) : nullptr);
        local.pushedRecord = true;
    }
    // The handler may have grown the tag list (it never does); write back by
    // position.
    d.openTags.back() = local;
    // When checking starts switched off, the first element that is not refused turns it on for
    // those that follow and counts as the root.
    if (reader.contentCheck == 0 && local.path != DKMStartPath::kRefused) {
        reader.contentCheck = 1;
        reader.rootBegun = 1;
    }
}

}  // namespace

namespace dkm_reader {

// Must be called from inside a catch block: the bare throw raises the current exception again to
// sort it by type, and without one the program would terminate.
void ReportCaught(OrvalisDKMReaderData& reader) {
    try {
        throw;
    } catch (const error& e) {
        ReportDKMError(reader, e.code(), nullptr, nullptr, ORVALIS_DOMAIN_DKM_READER, nullptr);
    } catch (...) {
        ReportDKMError(reader, kDKMReaderUserAbort, nullptr, nullptr, ORVALIS_DOMAIN_DKM_READER,
                       nullptr);
    }
}

}  // namespace dkm_reader

void DKMReader_StartElementHandler(OrvalisDKMReaderData& reader, const char* name,
                                   const char** attributes) {
    // Exceptions from the checks and from the handlers are turned into reports here, so they do
    // not travel through the parser that made the call.
    try {
        StartElement(reader, name, attributes);
    } catch (...) {
        ReportCaught(reader);
    }
}

}  // namespace orvl
