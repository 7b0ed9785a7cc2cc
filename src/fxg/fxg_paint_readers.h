// The readers of the paint, filter and text elements: each reads its
// element's start tag through the attribute-table interpreter
// (fxg_reader_internal.h), digests it and sends its one event; the result is
// the event's (null when no event went out).
#pragma once

#include <cstddef>
#include <string_view>

#include "frame/vocabulary/name_table.h"
#include "frame/xmlwriter/group_checksums.h"
#include "fxg/fxg_reader_internal.h"

namespace orvl::fxg_reader {

// SolidColor, SolidColorStroke.
::TRSError* ReadFXGSolidColor(OrvalisFXGReaderData& reader, const char* const* attributes);
::TRSError* ReadFXGSolidColorStroke(OrvalisFXGReaderData& reader, const char* const* attributes);
// LinearGradient, RadialGradient, LinearGradientStroke, RadialGradientStroke
// (by the current element id); nothing for any other element.
::TRSError* ReadFXGGradient(OrvalisFXGReaderData& reader, const char* const* attributes);
// Requires "ratio" (code 3, no event).
::TRSError* ReadFXGGradientEntry(OrvalisFXGReaderData& reader, const char* const* attributes);
::TRSError* ReadFXGMatrix(OrvalisFXGReaderData& reader, const char* const* attributes);

// The six bitmap filters by the current element id, one table with element
// masks; nothing for any other element.
::TRSError* ReadFXGFilter(OrvalisFXGReaderData& reader, const char* const* attributes);
::TRSError* ReadFXGColorMatrixFilter(OrvalisFXGReaderData& reader, const char* const* attributes);
::TRSError* ReadFXGColorTransform(OrvalisFXGReaderData& reader, const char* const* attributes);

// RichText: group, TLF container, paragraph and character attributes and the
// size; pushes the formats its content inherits onto the three TLF stacks
// (popped by the element's end) before its event.
::TRSError* ReadFXGRichText(OrvalisFXGReaderData& reader, const char* const* attributes);

// A real value's name and the value through the double write: always, or
// when it differs from `def`.
inline void AddNamedRealToChecksum(ChecksumStream& stream, const char* name, double value) {
    stream.WriteString(name);
    stream.WriteDouble(value);
}
inline void AddNamedRealToChecksum(ChecksumStream& stream, const char* name, const CKTReal& value,
                                   double def) {
    if (value.GetValue() != def) AddNamedRealToChecksum(stream, name, value.GetValue());
}

// Whether the rows' names are the name table's, in its order.
template <class Row, size_t N>
constexpr bool RowsFollowTable(const Row (&rows)[N], const NameTable& table) {
    if (static_cast<int32_t>(N) != table.count) return false;
    for (size_t i = 0; i < N; ++i) {
        if (std::string_view(rows[i].name) != table.names[i]) return false;
    }
    return true;
}

}  // namespace orvl::fxg_reader
