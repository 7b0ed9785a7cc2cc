// Attribute groups in the canonical byte form of element digests: for every
// attribute whose value differs from its default, the name's characters and
// then the value (reals by WriteDouble, enumerations as one byte, flags as
// one byte, colours as three bytes, texts as their characters). A record at
// its defaults adds nothing. Defaults are compared exactly; an undefined
// (NaN) real differs from every number.
//
// Also the blend-mode names that readers and writers share.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "frame/io/bin_buffered_output_stream.h"
#include "frame/records/attribute_group.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/name_table.h"

namespace orvl {

ORVL_NAME_TABLE(BlendModeNameTable, 23,
    "auto", "add", "alpha", "darken", "difference", "erase", "hardlight", "invert", "layer",
    "lighten", "multiply", "normal", "subtract", "screen", "overlay", "colordodge",
    "colorburn", "exclusion", "softlight", "hue", "saturation", "color", "luminosity");

// The name of a mode, or null.
inline const char* BlendModeWord(uint32_t mode) {
    return mode < static_cast<uint32_t>(BlendModeNameTable.count) ? BlendModeNameTable.names[mode]
                                                                  : nullptr;
}
// Stores the name and returns true; an unknown mode returns false and leaves
// out unchanged.
bool BlendModeName(uint32_t mode, std::string& out);
// Exact, case-sensitive; a null or unknown name returns false and leaves mode
// unchanged.
bool ParseBlendMode(const char* name, uint32_t* mode);

using ChecksumStream = vtrs::ITRSBinBufferedOutputStream;

void AddColorToChecksum(const CKTColor& color, ChecksumStream& stream, const CKTColor& defaultColor,
                        const char* name);
// Nothing when the default text is not a colour ("#" and six digits, or decimal).
void AddColorTextToChecksum(const CKTColor& color, ChecksumStream& stream, const char* name,
                            const char* defaultText);
void AddFilterCommonToChecksum(const CKTFilterCommon& filter, ChecksumStream& stream);
void AddGradientCommonToChecksum(const CKTGradient& gradient, ChecksumStream& stream);
void AddGradientToChecksum(const COVGradient& gradient, ChecksumStream& stream);
void AddMatrixToChecksum(const CKTMatrix& matrix, ChecksumStream& stream);
// All twenty values, without a name, when any differs from the identity.
void AddColorMatrixToChecksum(const COVColorMatrix& matrix, ChecksumStream& stream);
void AddStrokeToChecksum(const COVStrokeAttr& stroke, ChecksumStream& stream);
void AddGroupAttributesToChecksum(const CFXGGroupAttributes& group, ChecksumStream& stream);
// When the value is defined and the default is undefined, the values differ,
// or the percent flags differ: name, value, percent flag.
void AddDoublePercentToChecksum(const CTLFDoublePercentUnion& value, ChecksumStream& stream,
                                const char* name, double defaultValue, bool defaultPercent);

// An attribute group from its field table (attribute_group.h): for each row
// whose value differs from the reference record's, the row's digest name
// and the value (reals by WriteDouble, keywords and kind words as one byte,
// counts as 32-bit integers, flags by WriteBool, colours as three bytes,
// texts as their characters; numbers or percentages as AddDoublePercent-
// ToChecksum). A row with kAttrAlwaysWritten is fed whenever it has a value.
template <class Fields, class R>
void AddAttributeGroupToChecksum(const Fields& fields, const R& record, ChecksumStream& s,
                                 const R& reference) {
    ForEachField(fields, [&](const auto& f) {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        const char* const name = f.digestName;
        if constexpr (K == AttrKind::Real || K == AttrKind::DigestReal) {
            // An undefined value differs from everything.
            const double v = (record.*f.member).GetValue();
            if (v == (reference.*f.member).GetValue()) return;
            s.WriteString(name);
            s.WriteDouble(v);
        } else if constexpr (K == AttrKind::Keyword || K == AttrKind::BlendMode) {
            const uint32_t v = record.*f.member;
            if (v == reference.*f.member) return;
            s.WriteString(name);
            const bool zeroIsDefault = f.Has(kAttrZeroIsDefault) && v == 0;
            s.WriteByte(static_cast<uint8_t>(zeroIsDefault ? static_cast<uint32_t>(f.def) : v));
        } else if constexpr (K == AttrKind::Bool) {
            if (record.*f.member == reference.*f.member) return;
            s.WriteString(name);
            s.WriteBool(record.*f.member);
        } else if constexpr (K == AttrKind::Text || K == AttrKind::Identifier) {
            const char* v = record.*f.member;
            if (v == nullptr) return;
            if (!f.Has(kAttrAlwaysWritten)) {
                const char* ref = reference.*f.member;
                if (std::strcmp(v, ref != nullptr ? ref : "") == 0) return;
            }
            s.WriteString(name);
            s.WriteString(v);
        } else if constexpr (K == AttrKind::Color) {
            AddColorToChecksum(record.*f.member, s, reference.*f.member, name);
        } else if constexpr (K == AttrKind::Percent) {
            const CTLFDoublePercentUnion& ref = reference.*f.member;
            AddDoublePercentToChecksum(record.*f.member, s, name, ref.value.GetValue(),
                                       ref.percent);
        } else if constexpr (kAttrHasKind<K>) {
            const uint32_t kind = record.*f.kindMember;
            const uint32_t referenceKind = reference.*f.kindMember;
            const auto& v = record.*f.member;
            const auto& ref = reference.*f.member;
            const auto keyword = [&] {
                s.WriteString(name);
                s.WriteByte(static_cast<uint8_t>(kind));
            };
            if constexpr (K == AttrKind::KindReal) {
                if (kind == referenceKind && (kind != 0 || v.GetValue() == ref.GetValue())) return;
                if (kind != 0) return keyword();
                s.WriteString(name);
                s.WriteDouble(v.GetValue());
            } else if constexpr (K == AttrKind::KindCount) {
                if (kind == referenceKind && (kind != 0 || v == ref)) return;
                if (kind != 0) return keyword();
                s.WriteString(name);
                s.WriteUInt32(v);
            } else if constexpr (K == AttrKind::KindColor) {
                // A colour is fed only when it differs from the reference's.
                if (kind == referenceKind && (kind != 0 || v == ref)) return;
                if (kind != 0) return keyword();
                AddColorToChecksum(v, s, ref, name);
            } else {
                // A number or percentage against the reference's when both are
                // numbers; a new number whenever it is defined.
                if (kind == referenceKind) {
                    if (kind == 0) {
                        AddDoublePercentToChecksum(v, s, name, ref.value.GetValue(), ref.percent);
                    }
                    return;
                }
                if (kind != 0) return keyword();
                AddDoublePercentToChecksum(v, s, name, kUndefinedReal, false);
            }
        }
    });
}

}  // namespace orvl
