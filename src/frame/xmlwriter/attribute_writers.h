// The attribute writers every vocabulary shares: one typed value to its
// attribute text, left out when it equals its default (unless the context's
// defaults-written switch is on), range warnings, and the feeding of every
// value that differs from its default to the checksum stream. On top of
// them the group writers of the shared records and the writer of an
// element's private attributes and namespace declarations.
//
// One attribute is a space, the name, "=", a delimiter, the value and the
// delimiter, appended to the writer's output buffer or, when routed
// (`toPending`), to its pending attribute text. Optional arguments are
// pointers: a null default never suppresses, a null bound never warns.
//
// Failures: a range violation is warning 3 "Value is out of range" (the
// value is written unchanged); a text that cannot be escaped is recorded and
// thrown (writer code 1 or 11, see xml_text.h) and nothing of that
// attribute is written; a name-table index outside its table throws
// orvl::error 9.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/context/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/context/writer_errors.h"

namespace orvl {

// Whether two reals are close enough for their texts to be compared: false
// when a is NaN or infinite; else both truncated toward zero into signed
// 32-bit integers (saturating) differ by at most 1.
bool RealsNearlyEqual(double a, double b);

// The text a real is written as: its own text when that passes the number
// text test and holds no control character (so a host can never put markup
// into an attribute through a number), else the value formatted at the writer's precision into the
// writer's number buffer. Valid until the next use of that buffer.
std::string_view RealValueText(OrvalisWriterUserData& writer, const CKTReal& value);
// The same text appended to `out` (a value's own text, or null for none).
void AppendRealValueText(OrvalisWriterUserData& writer, std::string& out, double value,
                         const char* ownText);

void WriteBoolAttribute(OrvalisWriterUserData& writer, const char* name, uint8_t value,
                        const uint8_t* defaultValue);
void WriteIntegerAttribute(OrvalisWriterUserData& writer, const char* name, const int32_t* value,
                           const int32_t* defaultValue, const int32_t* maximum = nullptr,
                           const int32_t* minimum = nullptr);
void WriteRealAttribute(OrvalisWriterUserData& writer, const char* name, const CKTReal& value,
                        const double* defaultValue, const double* maximum = nullptr,
                        const double* minimum = nullptr);
void WriteNumberOrPercentAttribute(OrvalisWriterUserData& writer, const char* name,
                                   const CTLFDoublePercentUnion& value,
                                   const CTLFDoublePercentUnion* defaultValue,
                                   const double* maximum = nullptr,
                                   const double* minimum = nullptr);
// Nothing when any value is NaN or infinite; count 0 writes an empty value.
void WriteRealListAttribute(OrvalisWriterUserData& writer, const char* name, const double* values,
                            uint32_t count, bool commaSeparated);
void WriteColorAttribute(OrvalisWriterUserData& writer, const char* name, uint16_t red,
                         uint16_t green, uint16_t blue, const char* defaultText,
                         bool toPending = false);
// A word of a vocabulary table, not escaped; fed as the index (a byte).
void WriteKeywordAttribute(OrvalisWriterUserData& writer, const char* name, const char* word,
                           uint32_t index, const char* defaultWord, bool toPending = false);
// Text written as it is (words and already formatted text); never fed.
void WriteStringAttribute(OrvalisWriterUserData& writer, const char* name, const char* text,
                          const char* defaultText, bool toPending = false);
// Text escaped in attribute mode; nothing for an empty text without a
// non-empty default.
void WriteEscapedStringAttribute(OrvalisWriterUserData& writer, std::string_view name,
                                 const char* text, const char* defaultText,
                                 bool toPending = false);
// As WriteEscapedStringAttribute, never fed.
void AppendEscapedAttribute(OrvalisWriterUserData& writer, std::string_view name,
                            const char* text, const char* defaultText, bool toPending = false);
// Two significant digits, the point always shown (FXG `version`).
void WriteFormattedAttribute(OrvalisWriterUserData& writer, const char* name, const double* value);
// `blendMode` by its name; an unknown mode is warning 7 and an empty value.
void WriteBlendModeAttribute(OrvalisWriterUserData& writer, uint32_t mode, uint32_t defaultMode);

// ---- Groups -----------------------------------------------------------------

void WriteGroupAttributes(OrvalisWriterUserData& writer, const CFXGGroupAttributes& group,
                          bool withoutTransform);
void WriteGradientAttributes(OrvalisWriterUserData& writer, const COVGradient& gradient);
void WriteStrokeAttributes(OrvalisWriterUserData& writer, const COVStrokeAttr& stroke);
void WriteTLFContainerAttributes(OrvalisWriterUserData& writer, const CTLFTextFlowAttrs& record,
                                 const CTLFTextFlowAttrs& defaults);
void WriteTLFParagraphAttributes(OrvalisWriterUserData& writer, const CTLFParagraphAttrs& record,
                                 const CTLFParagraphAttrs& defaults);
void WriteTLFCharacterAttributes(OrvalisWriterUserData& writer, const CTLFTextLeafAttrs& record,
                                 const CTLFTextLeafAttrs& defaults);

// ---- Private attributes and namespace declarations ---------------------------

// One private attribute; null texts count as empty.
struct PrivateAttribute {
    const char* namespaceUri = nullptr;
    const char* prefix = nullptr;
    const char* localName = nullptr;
    const char* value = nullptr;
};

// Where WriteNamespaceAttributes takes the private attributes from, in the
// order they are to be written.
class PrivateAttributeSource {
public:
    virtual ~PrivateAttributeSource() = default;
    virtual void Rewind() = 0;
    // The next attribute; false at the end.
    virtual bool Next(PrivateAttribute& attribute) = 0;
};

// Any private-attribute map with Rewind() and
// Next(&uri, &prefix, &localName, &value, &found) as a source: an OVPrivAttrs
// (frame/records/priv_attrs.h) is passed to WriteNamespaceAttributes as it is.
template <class Map>
concept PrivateAttributeMap = requires(Map& map, const char** text, uint32_t* found) {
    map.Rewind();
    map.Next(text, text, text, text, found);
};

template <PrivateAttributeMap Map>
class PrivateAttributeMapSource final : public PrivateAttributeSource {
public:
    explicit PrivateAttributeMapSource(Map& map) : map_(map) {}
    void Rewind() override { map_.Rewind(); }
    bool Next(PrivateAttribute& a) override {
        uint32_t found = 0;
        map_.Next(&a.namespaceUri, &a.prefix, &a.localName, &a.value, &found);
        return found != 0;
    }

private:
    Map& map_;
};

// Writes the private attributes of an FXG or TLF element and the namespace
// declarations they need, then pushes the element's namespace scope (also
// when empty). The declarations start as a copy of `initial` (may be null);
// with `toPending` the pending attribute text is cleared first and
// everything goes there.
// - An attribute without a prefix is written only inside `Private` or in TLF
//   markup (with a URI, that URI becomes the default namespace); elsewhere it
//   is skipped with warning 7.
// - An attribute in the xmlns namespace is a declaration of its local name.
// - Any other attribute declares its prefix where needed and is written as
//   prefix:localName, escaped.
// - The declarations (non-empty URIs, escaped) follow the attributes.
// - A prefix or local name that is not an XML name (NCName), or a binding
//   that namespaces forbid (the xmlns prefix, the xml prefix or namespace
//   bound to anything else), is refused: code 6 for a bad local name, 8
//   otherwise, recorded and thrown, nothing of the call written.
// - After FXG content inside `Private`, warning 25.
void WriteNamespaceAttributes(OrvalisWriterUserData& writer, PrivateAttributeSource* attributes,
                              const NamespaceScope* initial, bool toPending);
template <PrivateAttributeMap Map>
void WriteNamespaceAttributes(OrvalisWriterUserData& writer, Map* map,
                              const NamespaceScope* initial, bool toPending) {
    if (map == nullptr) return WriteNamespaceAttributes(writer, static_cast<PrivateAttributeSource*>(nullptr), initial, toPending);
    PrivateAttributeMapSource<Map> source(*map);
    WriteNamespaceAttributes(writer, &source, initial, toPending);
}

// Whether the text is an XML name without a colon.
bool IsNCName(std::string_view text);

// The FXG element id of a property kind of the FXG writer suite; 61 (outside
// the vocabulary) for a kind that has none.
uint32_t PropertyKindToFXGElement(uint32_t kind);

}  // namespace orvl
