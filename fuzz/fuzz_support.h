// What the reader harnesses share: a host that reads every argument it is
// handed in full (so that a text or record that does not outlive its call
// shows under AddressSanitizer), table entries that do so and refuse the
// entry the input picked, and the document fed from the input bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "orvalis/fxg_writer_suite.h"
#include "xml/xml_parser.h"

namespace orvl::fuzz {

struct Host {
    int refusedEntry = 0;  // 0: none
    int declinedEntry = 0;  // answered with ORVALIS_FXG_DECLINED; 0: none
    bool stopOnError = false;
    uint64_t sum = 0;
    vtrs::TRSError refusal;
};

inline void Touch(Host& h, uint64_t v) { h.sum += v; }
inline void Touch(Host& h, const char* t) {
    if (t != nullptr) h.sum += std::strlen(t);
}
inline void Touch(Host& h, const TaggedReal* r) {
    if (r == nullptr) return;
    h.sum += static_cast<uint64_t>(r->value == r->value);
    Touch(h, orvl::TaggedRealText(*r));
}
inline void Touch(Host& h, const double* d) {
    if (d != nullptr) h.sum += static_cast<uint64_t>(*d == *d);
}
inline void Touch(Host& h, OrvalisPrivAttrs* handle) {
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
inline void Touch(Host& h, const ::TRSError* e) {
    if (e == nullptr) return;
    Touch(h, e->message);
    Touch(h, e->elementName);
    Touch(h, e->attributeName);
    Touch(h, e->attributeValue);
}
inline void Touch(Host& h, const void* p) { h.sum += p != nullptr; }

template <class T>
void TouchAny(Host& h, T v) {
    if constexpr (std::is_integral_v<T>) {
        Touch(h, static_cast<uint64_t>(v));
    } else {
        Touch(h, v);
    }
}

// Entry K of a table: reads its arguments, then declines or refuses when
// the host says so.
template <int K, class F>
struct Entry;
template <int K, class... P>
struct Entry<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        Host& h = *reinterpret_cast<Host*>(handle);
        (TouchAny(h, args), ...);
        if (K == h.declinedEntry) return ORVALIS_FXG_DECLINED;
        return K == h.refusedEntry ? vtrs::ToHost(&h.refusal) : nullptr;
    }
};

inline ::TRSError* OnError(OrvalisWriter* handle, uint32_t severity, const ::TRSError* e) {
    Host& h = *reinterpret_cast<Host*>(handle);
    Touch(h, severity);
    Touch(h, e);
    return h.stopOnError ? vtrs::ToHost(&h.refusal) : nullptr;
}

// The input bytes as the document, handed out in pieces as large as asked for.
class Source final : public orvl::XmlInputSource {
public:
    Source(const uint8_t* data, size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}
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

}  // namespace orvl::fuzz
