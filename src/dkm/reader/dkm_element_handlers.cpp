/*
 * Builds at compile time one row per element id, joining the handlers listed in
 * dkm_element_handlers.def with the End entries found by spelling in the suite list. Entry numbers
 * link the parts: a name's place in the suite list is its number, and 0 means no entry. Two more
 * tables, indexed by the same numbers, let CallDKMHandleOnlyEntry turn a number taken from a row
 * into a typed call on the host's table. Static assertions stop the build when these tables
 * disagree.
 */
#include "dkm/reader/dkm_element_handlers.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dkm/reader/dkm_read_rows.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace {

constexpr std::string_view kEntryNames[] = {
    "",
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) #name,
#include "orvalis/dkm_writer_suite.def"
};
static_assert(std::size(kEntryNames) == kDKMEntryCount + 1);

// Matches a name given in three pieces without building a string. The length test comes first, so
// the pieces can neither overlap nor leave a gap: "End", "DOMDocument" and "2" need exactly 15
// characters. No match gives 0.
constexpr uint16_t EntryNamed(std::string_view a, std::string_view b, std::string_view c) {
    for (size_t k = 1; k < std::size(kEntryNames); ++k) {
        const std::string_view n = kEntryNames[k];
        if (n.size() == a.size() + b.size() + c.size() && n.starts_with(a) &&
            n.substr(a.size()).starts_with(b) && n.ends_with(c)) {
            return static_cast<uint16_t>(k);
        }
    }
    return 0;
}

constexpr size_t kElementCount = kDKMElementRowCount;  // ids 256..380

consteval std::array<DKMElementRow, kElementCount> BuildRows() {
    std::array<DKMElementRow, kElementCount> rows{};
    // The first and last slots, ids 256 and 380, hold no element and keep their empty rows.
    for (size_t i = 1; i + 1 < kElementCount; ++i) {
        const std::string_view name = DKMElementName.names[i];
        rows[i].end = EntryNamed("End", name, "");
        rows[i].newerEnd = EntryNamed("End", name, "2");
    }
    auto add = [&rows](std::string_view element, DKMElementHandler read, uint32_t entry,
                       bool walks) {
        size_t id = 1;
        while (id + 1 < kElementCount && std::string_view(DKMElementName.names[id]) != element) ++id;
        // BuildRows is consteval, so a throw here is a build error: a misspelt element in the .def
        // file cannot reach run time.
        if (id + 1 >= kElementCount) throw "a handler row names no element";
        DKMElementRow& row = rows[id];
        if (row.read != nullptr) throw "two handler rows for one element";
        row.read = read;
        row.begin = static_cast<uint16_t>(entry);
        row.walks = walks;
    };
#define ORVALIS_DKM_HANDLER(element, handler, begin) \
    add(#element, &handler, dkm::entry::begin, false);
// A begin of 0 does no harm here, since DKMHandlerUsable accepts a walking row before it looks at
// begin.
#define ORVALIS_DKM_WALKING_HANDLER(element, handler) add(#element, &handler, 0, true);
#include "dkm/reader/dkm_element_handlers.def"
    return rows;
}

}  // namespace

// The extern declaration in the header gives this array external linkage; constexpr alone would
// keep it local to this file.
constexpr std::array<DKMElementRow, kElementCount> kDKMElementRows = BuildRows();

namespace {

constexpr const std::array<DKMElementRow, kElementCount>& kRows = kDKMElementRows;

static_assert(kRows[DKMElementId("DOMDocument") - 256].end == dkm::entry::EndDOMDocument &&
              kRows[DKMElementId("DOMDocument") - 256].newerEnd == dkm::entry::EndDOMDocument2 &&
              kRows[DKMElementId("tlfTextObject") - 256].end == dkm::entry::EndtlfTextObject &&
              kRows[DKMElementId("PaintBrushStroke") - 256].end ==
                  dkm::entry::EndPaintBrushStroke &&
              kRows[DKMElementId("ColorItem") - 256].end == 0 &&
              kRows[DKMElementId("DOMSoundInstance") - 256].end == 0);

// The calls of the entries that take the handle alone, by number.
using HandleOnlyCall = ::TRSError* (*)(const void* table, OrvalisWriter* handle);
using HandleOnlyFn = ::TRSError* (*)(OrvalisWriter*);

template <uint32_t K>
constexpr HandleOnlyCall HandleOnly() {
    // The address is taken under if constexpr, so an entry with further parameters is never
    // converted to the handle-only pointer type.
    if constexpr (std::is_same_v<typename DKMEntry<K>::Fn, HandleOnlyFn>) {
        return &DKMEventCall<K>::Call;
    } else {
        return nullptr;
    }
}

template <uint32_t... K>
constexpr std::array<HandleOnlyCall, sizeof...(K) + 1> HandleOnlyCalls(
    std::integer_sequence<uint32_t, K...>) {
    // The sequence starts at 0 and entries at 1, hence K + 1 behind an empty slot 0.
    return {nullptr, HandleOnly<K + 1>()...};
}

constexpr auto kHandleOnlyCalls =
    HandleOnlyCalls(std::make_integer_sequence<uint32_t, kDKMEntryCount>());

template <uint32_t... K>
constexpr std::array<bool, sizeof...(K) + 1> HandleOnlyEntries(
    std::integer_sequence<uint32_t, K...>) {
    return {false, std::is_same_v<typename DKMEntry<K + 1>::Fn, HandleOnlyFn>...};
}
constexpr auto kHandleOnlyEntries =
    HandleOnlyEntries(std::make_integer_sequence<uint32_t, kDKMEntryCount>());

// An End entry with more parameters would have a null slot in kHandleOnlyCalls, and the element
// would then silently stay open.
consteval bool EveryEndIsHandleOnly() {
    for (const DKMElementRow& row : kRows) {
        if (row.end != 0 && !kHandleOnlyEntries[row.end]) return false;
        if (row.newerEnd != 0 && !kHandleOnlyEntries[row.newerEnd]) return false;
    }
    return true;
}
static_assert(EveryEndIsHandleOnly(), "End entries take the handle alone");

}  // namespace

::TRSError* CallDKMHandleOnlyEntry(OrvalisDKMReaderData& reader, uint32_t entry) {
    if (entry == 0 || entry >= kHandleOnlyCalls.size()) return nullptr;
    const HandleOnlyCall call = kHandleOnlyCalls[entry];
    // Null also stands for a number out of range or an entry with more parameters, so a caller
    // cannot tell these from a call that returned null.
    return call != nullptr ? call(reader.dkm.sink, reader.dkm.handle) : nullptr;
}

}  // namespace orvl
