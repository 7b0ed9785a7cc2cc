// libFuzzer harness of the FXG reader and the version probe. The first
// input byte picks lowered parse limits, whether the host's OnError asks to
// stop, whether the host declines VariantContent and the checksum mode; the
// second an entry whose calls the host refuses; the rest is the document,
// read by the reader and then by the probe. Every argument the reader hands
// over is read in full, so that a text or record that does not outlive its
// call shows under AddressSanitizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "fxg/fxg_reader.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"

namespace {

struct Host {
    int refusedEntry = 0;  // 0: none
    bool stopOnError = false;
    bool declineVariants = false;
    uint64_t sum = 0;
    vtrs::TRSError refusal;
};

void Touch(Host& h, uint64_t v) { h.sum += v; }
void Touch(Host& h, const char* t) {
    if (t != nullptr) h.sum += std::strlen(t);
}
void Touch(Host& h, const TaggedReal* r) {
    if (r == nullptr) return;
    h.sum += static_cast<uint64_t>(r->value == r->value);
    Touch(h, orvl::TaggedRealText(*r));
}
void Touch(Host& h, const double* d) {
    if (d != nullptr) h.sum += static_cast<uint64_t>(*d == *d);
}
void Touch(Host& h, OrvalisPrivAttrs* handle) {
    if (handle == nullptr) return;
    orvl::OVPrivAttrs& map = *orvl::PrivAttrsFromHandle(handle);
    map.Rewind();
    const char *uri = nullptr, *local = nullptr, *value = nullptr, *prefix = nullptr;
    while (orvl::OVPrivAttrsNext(map, &uri, &local, &value, &prefix)) {
        Touch(h, uri);
        Touch(h, local);
        Touch(h, value);
        Touch(h, prefix);
    }
}
void Touch(Host& h, const ::TRSError* e) {
    if (e == nullptr) return;
    Touch(h, e->message);
    Touch(h, e->elementName);
    Touch(h, e->attributeName);
    Touch(h, e->attributeValue);
}
void Touch(Host& h, const void* p) { h.sum += p != nullptr; }

template <class T>
void TouchAny(Host& h, T v) {
    if constexpr (std::is_integral_v<T>) {
        Touch(h, static_cast<uint64_t>(v));
    } else {
        Touch(h, v);
    }
}

// Entry K of either table (FXG entries from 101, TLF entries from 201).
template <int K, class F>
struct Entry;
template <int K, class... P>
struct Entry<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        Host& h = *reinterpret_cast<Host*>(handle);
        (TouchAny(h, args), ...);
        if (K == 170 && h.declineVariants) return ORVALIS_FXG_DECLINED;
        return K == h.refusedEntry ? vtrs::ToHost(&h.refusal) : nullptr;
    }
};

template <class T>
::TRSError* OnError(OrvalisWriter* handle, uint32_t severity, const ::TRSError* e) {
    Host& h = *reinterpret_cast<Host*>(handle);
    Touch(h, severity);
    Touch(h, e);
    return h.stopOnError ? vtrs::ToHost(&h.refusal) : nullptr;
}

// FXG entries are numbered from 101, TLF entries from 201, so that one byte
// can pick an entry of either table.
OrvalisFXGWriterSuite MakeFXGTable() {
    OrvalisFXGWriterSuite t{};
    t.count = ORVALIS_FXG_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Entry<100 + k, decltype(OrvalisFXGWriterSuite::entry)>::Call;
#include "orvalis/fxg_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError<OrvalisFXGWriterSuite>;
    return t;
}

OrvalisTLFWriterSuite MakeTLFTable() {
    OrvalisTLFWriterSuite t{};
    t.count = ORVALIS_TLF_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, entry, params) \
    t.entry = &Entry<200 + k, decltype(OrvalisTLFWriterSuite::entry)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError<OrvalisTLFWriterSuite>;
    return t;
}

class Source final : public orvl::XmlInputSource {
public:
    Source(const char* data, size_t size) : data_(data), size_(size) {}
    size_t Read(char* buffer, size_t room) override {
        const size_t n = std::min(room, size_ - at_);
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const OrvalisFXGWriterSuite fxg = MakeFXGTable();
    static const OrvalisTLFWriterSuite tlf = MakeTLFTable();
    const uint8_t mode = data[0];
    const uint8_t pick = data[1];

    Host host;
    host.stopOnError = (mode & 0x80) != 0;
    host.declineVariants = (mode & 0x10) != 0;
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
    Source source(reinterpret_cast<const char*>(data + 2), size - 2);
    const vtrs::TRSError* result =
        orvl::ReadFXG(&fxg, &host, &tlf, &host, source, flags, limits);
    // A failure is a complete record.
    if (result != nullptr && (result->message == nullptr || result->severity == 0)) {
        __builtin_trap();
    }
    if (result != nullptr) Touch(host, vtrs::ToHost(const_cast<vtrs::TRSError*>(result)));

    // The version probe on the same document: a value, or a complete record
    // that leaves the value alone.
    Source again(reinterpret_cast<const char*>(data + 2), size - 2);
    double version = -1;
    const vtrs::TRSError* probed = orvl::ReadFXGVersion(again, &version, limits);
    if (probed != nullptr && (probed->message == nullptr || probed->severity == 0 ||
                              version != -1)) {
        __builtin_trap();
    }
    return 0;
}
