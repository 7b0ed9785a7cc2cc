// libFuzzer harness of the stand-alone TLF reader. The first input byte
// picks lowered parse limits, whether the host's OnError asks to stop, and
// an entry whose calls the host refuses; the rest is the document. Every
// argument the reader hands over is read in full, so that a text or record
// that does not outlive its call shows under AddressSanitizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_internal.h"

namespace {

using orvl::tlf_reader::TLFEventTable;

struct Host {
    int refusedEntry = 0;  // 0: none
    bool stopOnError = false;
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
void Touch(Host& h, const void* p) { h.sum += p != nullptr; }

template <class T>
void TouchAny(Host& h, T v) {
    if constexpr (std::is_integral_v<T>) {
        Touch(h, static_cast<uint64_t>(v));
    } else {
        Touch(h, v);
    }
}

template <int K, class F>
struct Entry;
template <int K, class... P>
struct Entry<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        Host& h = *reinterpret_cast<Host*>(handle);
        (TouchAny(h, args), ...);
        return K == h.refusedEntry ? vtrs::ToHost(&h.refusal) : nullptr;
    }
};

::TRSError* OnError(OrvalisWriter* handle, uint32_t severity, const ::TRSError* e) {
    Host& h = *reinterpret_cast<Host*>(handle);
    Touch(h, severity);
    Touch(h, e->message);
    Touch(h, e->elementName);
    Touch(h, e->attributeName);
    Touch(h, e->attributeValue);
    return h.stopOnError ? vtrs::ToHost(&h.refusal) : nullptr;
}

TLFEventTable MakeTable() {
    TLFEventTable t{};
    t.count = orvl::tlf_reader::kTLFEventTableWords;
#define ORVALIS_ENTRY(k, ret, entry, params) t.entry = &Entry<k, decltype(TLFEventTable::entry)>::Call;
    #include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    t.OnError = &OnError;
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
    Source source(reinterpret_cast<const char*>(data + 1), size - 1);
    vtrs::TRSError out;
    const vtrs::TRSError* result = orvl::ParseTLF(source, &table, &host, out, limits);
    // Failure is reported through the record handed in, or not at all.
    if (result != nullptr && result != &out) __builtin_trap();
    if (result != nullptr && result->code == 0 && result->domain == 0) __builtin_trap();
    return 0;
}
