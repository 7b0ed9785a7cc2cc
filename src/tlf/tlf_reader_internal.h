// Pieces the TLF reader's sources share: parser names without copies, the
// calls into the host's event table and the flat forms of the formats.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "frame/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "frame/records/tlf_records.h"
#include "frame/static_records.h"
#include "tlf/tlf_reader.h"
#include "orvalis/orvalis.h"
#include "tlf/tlf_content_model.h"

namespace orvl::tlf_reader {

// The host's TLF event table has the TLF writer suite's layout.
using TLFEventTable = ::OrvalisTLFWriterSuite;
inline constexpr uint64_t kTLFEventTableWords = ORVALIS_TLF_WRITER_SUITE_WORDS;

// TLF element ids.
enum TLFElementId : int32_t {
    kNoTLFElement = -1,
    kTextFlow = 1,
    kDiv = 2,
    kP = 3,
    kSpan = 4,
    kA = 5,
    kTcy = 6,
    kTextLayoutFormat = 7,
    kLinkNormalFormat = 8,
    kLinkHoverFormat = 9,
    kLinkActiveFormat = 10,
    kBr = 11,
    kTab = 12,
    kImg = 13,
    kUnknownElement = 14,
};

// ---- Parser names -----------------------------------------------------------

// An expat name split in place: URI '^' local name '^' prefix, the parts
// after the first only with a namespace.
struct NameParts {
    std::string_view whole;
    std::string_view uri;
    std::string_view local;
    std::string_view prefix;
    std::string localCopy;  // the local name, when it is not NUL-terminated in place
    bool copied = false;

    // `expectedUri` is the URI the name most likely has (the document's
    // namespace): a name that starts with it is split without reading the
    // URI twice.
    explicit NameParts(const char* name, std::string_view expectedUri = {}) {
        if (name == nullptr) return;
        const char* localStart = name;
        if (!expectedUri.empty() &&
            std::strncmp(name, expectedUri.data(), expectedUri.size()) == 0 &&
            name[expectedUri.size()] == '^') {
            uri = std::string_view(name, expectedUri.size());
            localStart = name + expectedUri.size() + 1;
        } else {
            const char* separator = strchrnul(name, '^');
            if (*separator == '\0') {
                whole = local = std::string_view(name, static_cast<size_t>(separator - name));
                return;
            }
            uri = std::string_view(name, static_cast<size_t>(separator - name));
            localStart = separator + 1;
        }
        const char* localEnd = strchrnul(localStart, '^');
        local = std::string_view(localStart, static_cast<size_t>(localEnd - localStart));
        const char* end = localEnd;
        if (*localEnd == '^') {
            prefix = std::string_view(localEnd + 1);
            end = localEnd + 1 + prefix.size();
            localCopy.assign(local);
            copied = true;
        }
        whole = std::string_view(name, static_cast<size_t>(end - name));
    }
    NameParts(const NameParts&) = delete;
    NameParts& operator=(const NameParts&) = delete;

    // The local name as a NUL-terminated text.
    const char* LocalName() const {
        if (copied) return localCopy.c_str();
        return local.data() != nullptr ? local.data() : "";
    }
    // URI ':' prefix ':' local name, the key that names an element in reports.
    std::string Key() const {
        std::string key;
        key.reserve(uri.size() + prefix.size() + local.size() + 2);
        key.append(uri).append(1, ':').append(prefix).append(1, ':').append(local);
        return key;
    }
};

// Called inside a catch block: reports the exception being handled, an
// orvl::error with its own code, anything else as code 1 "User abort", with
// the element's key as name text when a name is given.
void ReportCaught(OrvalisTLFReaderData& context, const NameParts* name);

// ---- Event calls ------------------------------------------------------------

// Calls entry `Entry` of the host's table with the handle first; null when
// no table is set or the host leaves the entry empty; domain 4, code 3 for a
// table the reader does not accept.
template <auto Entry, class... Args>
::TRSError* CallEvent(OrvalisTLFReaderData& context, Args&&... args) {
    const auto* table = static_cast<const TLFEventTable*>(context.tlfEventTable);
    if (table == nullptr) return nullptr;
    if (!IsAcceptedTLFEventTable(table)) {
        return vtrs::ToHost(StaticRecord<ORVALIS_DOMAIN_INTERFACE, 3, ORVALIS_SEVERITY_FATAL>());
    }
    const auto function = table->*Entry;
    if (function == nullptr) return nullptr;
    return function(static_cast<OrvalisWriter*>(context.tlfEventHandle), std::forward<Args>(args)...);
}

// The same with the arguments after the handle as one tuple.
template <auto Entry, class Tuple>
::TRSError* CallEventWith(OrvalisTLFReaderData& context, Tuple&& arguments) {
    return std::apply(
        [&](auto&&... a) { return CallEvent<Entry>(context, std::forward<decltype(a)>(a)...); },
        std::forward<Tuple>(arguments));
}

// ---- Flat formats -------------------------------------------------------------
// Each keeps the TaggedReal records of one format alive for the call that
// its Args() tuple is passed to.

inline uint32_t Word(bool flag) { return flag ? 1u : 0u; }

// TaggedRealFromReal, inline so that the calls on record members need no
// virtual dispatch.
inline TaggedReal Tagged(const CKTReal& real) {
    TaggedReal t;
    t.value = real.GetValue();
    t.tag1 = kTaggedRealTag1;
    t.tag2 = kTaggedRealTag2;
    t.text = real.GetText();
    return t;
}

class FlatGroup {
public:
    explicit FlatGroup(const CFXGGroupAttributes& g)
        : g_(g),
          rotation_(Tagged(g.rotation)),
          scaleX_(Tagged(g.scaleX)),
          scaleY_(Tagged(g.scaleY)),
          x_(Tagged(g.x)),
          y_(Tagged(g.y)),
          alpha_(Tagged(g.alpha)) {}
    auto Args() const {
        return std::make_tuple(&rotation_, &scaleX_, &scaleY_, &x_, &y_, g_.blendMode, &alpha_,
                               g_.id, g_.maskType, Word(g_.visible), Word(g_.luminosityInvert),
                               Word(g_.luminosityClip));
    }

private:
    const CFXGGroupAttributes& g_;
    TaggedReal rotation_, scaleX_, scaleY_, x_, y_, alpha_;
};

class FlatContainer {
public:
    explicit FlatContainer(const CTLFTextFlowAttrs& f)
        : f_(f),
          paddingLeft_(Tagged(f.paddingLeft)),
          paddingRight_(Tagged(f.paddingRight)),
          paddingTop_(Tagged(f.paddingTop)),
          paddingBottom_(Tagged(f.paddingBottom)),
          columnGap_(Tagged(f.columnGap)),
          columnWidth_(Tagged(f.columnWidth)),
          firstBaselineOffset_(Tagged(f.firstBaselineOffset)) {}
    auto Args() const {
        return std::make_tuple(f_.blockProgression, f_.paddingLeftKind, &paddingLeft_,
                               f_.paddingRightKind, &paddingRight_, f_.paddingTopKind, &paddingTop_,
                               f_.paddingBottomKind, &paddingBottom_, f_.lineBreak,
                               f_.columnGapKind, &columnGap_, f_.columnCountKind, f_.columnCount,
                               f_.columnWidthKind, &columnWidth_, f_.firstBaselineOffsetKind,
                               &firstBaselineOffset_, f_.verticalAlign);
    }

private:
    const CTLFTextFlowAttrs& f_;
    TaggedReal paddingLeft_, paddingRight_, paddingTop_, paddingBottom_, columnGap_, columnWidth_,
        firstBaselineOffset_;
};

class FlatParagraph {
public:
    explicit FlatParagraph(const CTLFParagraphAttrs& p)
        : p_(p),
          textIndent_(Tagged(p.textIndent)),
          startIndent_(Tagged(p.paragraphStartIndent)),
          endIndent_(Tagged(p.paragraphEndIndent)),
          spaceBefore_(Tagged(p.paragraphSpaceBefore)),
          spaceAfter_(Tagged(p.paragraphSpaceAfter)) {}
    auto Args() const {
        return std::make_tuple(p_.textAlign, p_.textAlignLast, &textIndent_, &startIndent_,
                               &endIndent_, &spaceBefore_, &spaceAfter_, p_.direction,
                               p_.justificationRule, p_.justificationStyle, p_.textJustify,
                               p_.leadingModel, p_.tabStops);
    }

private:
    const CTLFParagraphAttrs& p_;
    TaggedReal textIndent_, startIndent_, endIndent_, spaceBefore_, spaceAfter_;
};

// The character group, led by its reserved word (0).
class FlatLeaf {
public:
    explicit FlatLeaf(const CTLFTextLeafAttrs& l)
        : l_(l),
          fontSize_(Tagged(l.fontSize)),
          lineSpacing_(Tagged(l.lineSpacing.value)),
          textAlpha_(Tagged(l.textAlpha)),
          backgroundAlpha_(Tagged(l.backgroundAlpha)),
          baselineShift_(Tagged(l.baselineShift.value)),
          trackingLeft_(Tagged(l.trackingLeft.value)),
          trackingRight_(Tagged(l.trackingRight.value)) {}
    auto Args() const {
        return std::make_tuple(
            static_cast<const void*>(nullptr), l_.fontFamily, &fontSize_, l_.fontStyle,
            l_.fontWeight, l_.kerning, &lineSpacing_, Word(l_.lineSpacing.percent),
            l_.textDecoration, Word(l_.lineThrough), l_.color.red, l_.color.green, l_.color.blue,
            &textAlpha_, l_.whiteSpaceCollapse, l_.backgroundAlphaKind, &backgroundAlpha_,
            l_.backgroundColorKind, l_.backgroundColor.red, l_.backgroundColor.green,
            l_.backgroundColor.blue,
            BaselineShiftKindWord(l_.baselineShiftKind, l_.baselineShift.percent), &baselineShift_,
            l_.breakOpportunity, l_.digitCase, l_.digitWidth, l_.dominantBaseline,
            l_.alignmentBaseline, l_.ligatureLevel, l_.locale, l_.typographicCase, &trackingLeft_,
            Word(l_.trackingLeft.percent), &trackingRight_, Word(l_.trackingRight.percent),
            l_.textRotation);
    }

private:
    const CTLFTextLeafAttrs& l_;
    TaggedReal fontSize_, lineSpacing_, textAlpha_, backgroundAlpha_, baselineShift_, trackingLeft_,
        trackingRight_;
};

// A private-attribute map as an argument: null when it is empty.
inline OrvalisPrivAttrs* PrivArgument(OVPrivAttrs& map) {
    return map.IsEmpty() ? nullptr : PrivAttrsHandle(&map);
}

// ---- State ----------------------------------------------------------------------

inline constexpr TLFStateFlag kInLink = kTLFInLink;
inline constexpr TLFStateFlag kInTcy = kTLFInTcy;
inline constexpr TLFStateFlag kParagraphImplicit = kTLFParagraphImplicit;
inline constexpr TLFStateFlag kParagraphOpen = kTLFParagraphOpen;
inline constexpr TLFStateFlag kSpanImplicit = kTLFSpanImplicit;
inline constexpr TLFStateFlag kSpanOpen = kTLFSpanOpen;

inline bool Flag(const OrvalisTLFReaderData& c, TLFStateFlag f) {
    return GetTLFStateFlag(c.tlf, f);
}
inline void SetFlag(OrvalisTLFReaderData& c, TLFStateFlag f, bool value) {
    SetTLFStateFlag(c.tlf, f, value);
}

}  // namespace orvl::tlf_reader
