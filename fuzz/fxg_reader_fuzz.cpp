// libFuzzer harness of the FXG reader and the version probe. The first
// input byte picks lowered parse limits, whether the host's OnError asks to
// stop, whether the host declines VariantContent and the checksum mode; the
// second an entry whose calls the host refuses; the rest is the document,
// read by the reader and then by the probe. Every argument the reader hands
// over is read in full, so that a text or record that does not outlive its
// call shows under AddressSanitizer.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "fxg/fxg_reader.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"

namespace {

using orvl::fuzz::Entry;
using orvl::fuzz::Host;
using orvl::fuzz::OnError;
using orvl::fuzz::Source;
using orvl::fuzz::Touch;

// FXG entries are numbered from 101, TLF entries from 201, so that one byte
// can pick an entry of either table.
OrvalisFXGWriterSuite MakeFXGTable() {
    OrvalisFXGWriterSuite t{};
    t.count = ORVALIS_FXG_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Entry<100 + k, decltype(OrvalisFXGWriterSuite::entry)>::Call;
#include "orvalis/fxg_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError;
    return t;
}

OrvalisTLFWriterSuite MakeTLFTable() {
    OrvalisTLFWriterSuite t{};
    t.count = ORVALIS_TLF_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Entry<200 + k, decltype(OrvalisTLFWriterSuite::entry)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const OrvalisFXGWriterSuite fxg = MakeFXGTable();
    static const OrvalisTLFWriterSuite tlf = MakeTLFTable();
    const uint8_t mode = data[0];
    const uint8_t pick = data[1];

    Host host;
    host.stopOnError = (mode & 0x80) != 0;
    host.declinedEntry = (mode & 0x10) != 0 ? 170 : 0;  // BeginVariantContent
    // 101..171 an FXG entry, 201..228 a TLF entry, else none.
    host.refusedEntry = pick < 71 ? 101 + pick : pick < 99 ? 201 + (pick - 71) : 0;
    host.refusal.domain = (mode & 0x20) ? 1 : 2;
    host.refusal.code = 9;
    host.refusal.severity = mode & 0x03;
    orvl::XmlLimits limits;
    if (mode & 0x40) {
        limits.elements = 64;
        limits.entityReferences = 8;
        limits.depth = 16;
    }
    const uint32_t flags = (mode >> 2) & 0x03;
    Source source(data + 2, size - 2);
    const vtrs::TRSError* result =
        orvl::ReadFXG(&fxg, &host, &tlf, &host, source, flags, limits);
    // A failure is a complete record.
    if (result != nullptr && (result->message == nullptr || result->severity == 0)) {
        __builtin_trap();
    }
    if (result != nullptr) Touch(host, vtrs::ToHost(const_cast<vtrs::TRSError*>(result)));

    // The version probe on the same document: a value, or a complete record
    // that leaves the value alone.
    Source again(data + 2, size - 2);
    double version = -1;
    const vtrs::TRSError* probed = orvl::ReadFXGVersion(again, &version, limits);
    if (probed != nullptr && (probed->message == nullptr || probed->severity == 0 ||
                              version != -1)) {
        __builtin_trap();
    }
    return 0;
}
