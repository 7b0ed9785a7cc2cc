// libFuzzer harness of the stand-alone TLF reader. The first input byte
// picks lowered parse limits, whether the host's OnError asks to stop, and
// an entry whose calls the host refuses; the rest is the document. Every
// argument the reader hands over is read in full, so that a text or record
// that does not outlive its call shows under AddressSanitizer.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_internal.h"

namespace {

using orvl::fuzz::Entry;
using orvl::fuzz::Host;
using orvl::fuzz::OnError;
using orvl::fuzz::Source;
using orvl::tlf_reader::TLFEventTable;

TLFEventTable MakeTable() {
    TLFEventTable t{};
    t.count = orvl::tlf_reader::kTLFEventTableWords;
#define ORVALIS_ENTRY(k, ret, entry, params) t.entry = &Entry<k, decltype(TLFEventTable::entry)>::Call;
    #include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const TLFEventTable table = MakeTable();
    const uint8_t mode = data[0];

    Host host;
    host.stopOnError = (mode & 0x80) != 0;
    host.refusedEntry = (mode & 0x1F) <= 28 ? (mode & 0x1F) : 0;
    host.refusal.domain = (mode & 0x20) ? 1 : 2;
    host.refusal.code = 9;
    orvl::XmlLimits limits;
    if (mode & 0x40) {
        limits.elements = 64;
        limits.entityReferences = 8;
        limits.depth = 16;
    }
    Source source(data + 1, size - 1);
    vtrs::TRSError out;
    const vtrs::TRSError* result = orvl::ParseTLF(source, &table, &host, out, limits);
    // Failure is reported through the record handed in, or not at all.
    if (result != nullptr && result != &out) __builtin_trap();
    if (result != nullptr && result->code == 0 && result->domain == 0) __builtin_trap();
    return 0;
}
