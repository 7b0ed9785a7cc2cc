// The flattened forms in which records cross a suite: a real as the address
// of a TaggedReal, a colour as three 16-bit channels, a 2D matrix as six
// TaggedReal addresses, a 3D or colour matrix as the address of its doubles,
// other records member by member (enumerations as 32-bit words, flags as
// integers of which exactly 1 is true).
#pragma once

#include <cstdint>

#include "frame/records/attribute_records.h"

namespace orvl {

// A flag argument as the receiving side reads it: exactly 1 is true.
inline constexpr bool FlagFromArgument(uint32_t value) { return value == 1; }

// A colour from its three channel arguments; only the low 8 bits count.
inline CKTColor ColorFromChannels(uint16_t red, uint16_t green, uint16_t blue) {
    return CKTColor(static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                    static_cast<uint8_t>(blue & 0xFF));
}

// The six flat reals of a matrix, kept together so that their addresses stay
// valid for the call they are passed to.
struct FlatMatrix {
    TaggedReal a, b, c, d, tx, ty;
};

inline FlatMatrix FlattenMatrix(const CKTMatrix& m) {
    return FlatMatrix{TaggedRealFromReal(m.a),  TaggedRealFromReal(m.b),
                      TaggedRealFromReal(m.c),  TaggedRealFromReal(m.d),
                      TaggedRealFromReal(m.tx), TaggedRealFromReal(m.ty)};
}

inline CKTMatrix MatrixFromFlat(const TaggedReal& a, const TaggedReal& b, const TaggedReal& c,
                                const TaggedReal& d, const TaggedReal& tx, const TaggedReal& ty) {
    return CKTMatrix(RealFromTaggedReal(a), RealFromTaggedReal(b), RealFromTaggedReal(c),
                     RealFromTaggedReal(d), RealFromTaggedReal(tx), RealFromTaggedReal(ty));
}

// The 3D matrix argument: its sixteen doubles, or null for none.
inline const double* FlattenMatrix3D(const CKTMatrix3D* m) {
    return m == nullptr ? nullptr : m->GetValues();
}

}  // namespace orvl
