// One element read by its rows into one entry, the placing of shared runs
// at scattered arguments, the table that picks an element's older or newer
// entry by the size of the host's table, and the tables that several
// elements share, each element sending its own share of the attributes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dkm/reader/dkm_read_rows.h"

namespace orvl {

// An element whose rows fill the arguments of entry K. Its rows are checked
// against the writer's rows of entry Checked (an older form the writer
// serves through its newer one names that one).
template <uint32_t K, const auto& Rows, DKMUnknownAttribute Unknown = DKMUnknownAttribute::kReport,
          bool NamelessColour = false, bool NamelessRequired = false, uint32_t Checked = K>
struct DKMReadElement {
    static_assert(DKMReadRowsAgreeWithWriter<Checked>(Rows), "reader rows differ from the writer's");
    static_assert(DKMRequiredRowsTracked(Rows));
    static_assert(DKMRowNamesUnique(Rows));
    static constexpr uint32_t kEntry = K;
    static constexpr DKMReadTable kTable{Rows,           DKMReadArgCount(Rows), Unknown,
                                         NamelessColour, NamelessRequired,
                                         &DKMReadIndexOf<Rows>::kIndex};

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

// A run placed at the given entry arguments: run argument j lands on
// args[j - 1].
template <std::size_t N, std::size_t M>
constexpr std::array<DKMReadRow, N> PlaceRunAt(const DKMReadRow (&run)[N],
                                               const uint8_t (&args)[M]) {
    std::array<DKMReadRow, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = run[i];
        out[i].arg = run[i].arg >= 1 && run[i].arg <= M ? args[run[i].arg - 1] : 0;
    }
    return out;
}

// A copy of the rows with the named row changed.
template <std::size_t N>
constexpr std::array<DKMReadRow, N> WithRow(const std::array<DKMReadRow, N>& rows,
                                            std::string_view name, DKMReadRow (*change)(DKMReadRow)) {
    std::array<DKMReadRow, N> out = rows;
    for (DKMReadRow& r : out)
        if (r.name != nullptr && std::string_view(r.name, r.nameSize) == name) r = change(r);
    return out;
}
template <std::size_t N>
constexpr std::array<DKMReadRow, N> WithRow(const DKMReadRow (&rows)[N], std::string_view name,
                                            DKMReadRow (*change)(DKMReadRow)) {
    std::array<DKMReadRow, N> copy{};
    for (std::size_t i = 0; i < N; ++i) copy[i] = rows[i];
    return WithRow(copy, name, change);
}

// The elements that grew a newer entry: the newer one is taken when the
// host's table holds at least `words` words and its writer gate passes.
struct DKMNewerForm {
    uint32_t entry;
    uint32_t words;
};
inline constexpr DKMNewerForm kDKMNewerForms[] = {
    {dkm::entry::BeginDOMFontItem2, 201},       {dkm::entry::BeginDOMSymbolItem2, 219},
    {dkm::entry::BeginDOMComponentItem2, 221},  {dkm::entry::BeginDOMTimeline2, 204},
    {dkm::entry::BeginDOMSymbolInstance2, 212}, {dkm::entry::BeginDOMComponentInstance2, 214},
    {dkm::entry::BeginDOMStaticText2, 201},     {dkm::entry::BeginDOMInputText2, 201},
    {dkm::entry::BeginDOMDynamicText2, 201},    {dkm::entry::BeginDOMTLFText2, 216},
};

constexpr uint32_t DKMNewerFormWords(uint32_t entry) {
    for (const DKMNewerForm& f : kDKMNewerForms) {
        if (f.entry == entry) {
            if (f.words <= f.entry) throw "a newer form's table size must hold its entry";
            return f.words;
        }
    }
    throw "the entry is not a newer form";
}

// Whether the newer entry is taken.
template <uint32_t Newer>
bool DKMTakesNewerForm(const OrvalisDKMReaderData& reader) {
    constexpr uint32_t kWords = DKMNewerFormWords(Newer);
    return reader.dkm.sinkWords >= kWords && DKMEntryUsable(reader, Newer);
}

// Reads an element into its older or newer entry, each by its own rows.
template <class Older, class Newer>
::TRSError* ReadDKMOlderOrNewer(OrvalisDKMReaderData& reader, const char** attributes) {
    return DKMTakesNewerForm<Newer::kEntry>(reader) ? Newer::Read(reader, attributes)
                                                    : Older::Read(reader, attributes);
}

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
