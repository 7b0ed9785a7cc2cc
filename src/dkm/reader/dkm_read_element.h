// One element read by its rows into one entry, and the tables that several
// elements share, each element sending its own share of the attributes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dkm/reader/dkm_read_rows.h"

namespace orvl {

// An element: its entry, its rows and how its table reports. The rows are
// checked at compile time against the writer's rows of the entry.
template <uint32_t K, const auto& Rows, DKMUnknownAttribute Unknown = DKMUnknownAttribute::kReport,
          bool NamelessColour = false, bool NamelessRequired = false>
struct DKMReadElement {
    static_assert(DKMReadRowsAgreeWithWriter<K>(Rows), "reader rows differ from the writer's");
    static constexpr uint32_t kEntry = K;
    static constexpr DKMReadTable kTable{Rows, DKMReadArgCount(Rows), Unknown, NamelessColour,
                                         NamelessRequired};

    // The walk; false when a required attribute is missing.
    static bool Walk(OrvalisDKMReaderData& reader, const char** attributes, DKMReadValues& v) {
        return ReadDKMAttributes(reader, kTable, attributes, v);
    }
    static ::TRSError* Send(OrvalisDKMReaderData& reader, const DKMReadValues& v) {
        return CallDKMSinkWords<K>(reader, v.words);
    }
    static ::TRSError* Read(OrvalisDKMReaderData& reader, const char** attributes) {
        DKMReadValues v;
        if (!Walk(reader, attributes, v)) return nullptr;
        return Send(reader, v);
    }
};

// ---- Shared tables ----------------------------------------------------------

// Where an element of a shared table puts an attribute: an argument of its
// entry, or one of these.
inline constexpr uint8_t kDKMNotSent = 0;        // parsed and checked, not sent
inline constexpr uint8_t kDKMNotAccepted = 0xFF; // code 15 on this element

// Arguments past every entry's parameters where attributes not sent are
// parsed: three words per row (a colour takes three).
inline constexpr uint8_t kDKMParkedArgs = 40;
inline constexpr std::size_t kDKMMaxSharedRows =
    (kDKMMaxReadArgs - kDKMParkedArgs) / 3;

template <std::size_t Forms>
struct DKMSharedRow {
    DKMReadRow row;                   // its arg is ignored
    std::array<uint8_t, Forms> args;  // per element
};

// The same argument on every element.
template <std::size_t Forms>
constexpr DKMSharedRow<Forms> OnEvery(const DKMReadRow& row) {
    DKMSharedRow<Forms> s{row, {}};
    s.args.fill(row.arg);
    return s;
}
// Accepted on every element; `args` gives where each sends it.
template <std::size_t Forms>
constexpr DKMSharedRow<Forms> SentBy(const DKMReadRow& row, std::array<uint8_t, Forms> args) {
    return {row, args};
}

// The rows of one element of a shared table.
template <std::size_t Forms, std::size_t N>
constexpr std::array<DKMReadRow, N> DKMRowsOfForm(const DKMSharedRow<Forms> (&rows)[N],
                                                  std::size_t form) {
    static_assert(N <= kDKMMaxSharedRows);
    std::array<DKMReadRow, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = rows[i].row;
        const uint8_t arg = rows[i].args[form];
        const auto parked = static_cast<uint8_t>(kDKMParkedArgs + 3 * i);
        if (arg == kDKMNotAccepted) {
            out[i].name = nullptr;  // unknown here; its default lands where nothing reads it
            out[i].nameSize = 0;
            out[i].arg = parked;
        } else {
            out[i].arg = arg == kDKMNotSent ? parked : arg;
        }
    }
    return out;
}

}  // namespace orvl
