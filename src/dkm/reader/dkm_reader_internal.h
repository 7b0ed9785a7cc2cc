// Pieces the DKM reader's sources share: element names split in place, ids,
// the element stack and the text flush.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "dkm/reader/dkm_reader.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/name_table.h"
#include "frame/vocabulary/namespaces.h"

namespace orvl::dkm_reader {

inline constexpr uint32_t kLastContainerId = 63;
inline constexpr uint32_t kUnknownElement = kDKMUnknownElement;
inline constexpr uint32_t kTextFlow = DKMElementId("TextFlow");
inline constexpr uint32_t kLastTLFElement = DKMElementId("img");
inline constexpr uint32_t kTLFBase = kTextFlow - 1;  // DKM id - this = TLF id
inline constexpr uint32_t kTlfTextObject = DKMElementId("tlfTextObject");
inline constexpr uint32_t kMarkup = DKMContainerId("markup");
inline constexpr uint32_t kMotionObjectXML = DKMContainerId("motionObjectXML");
inline constexpr uint32_t kCharacters = DKMContainerId("characters");
inline constexpr uint32_t kScript = DKMContainerId("script");
inline constexpr uint32_t kDocument = DKMElementId("DOMDocument");

// TLF element numbers (DKM id - kTLFBase).
enum TLFNumber : int32_t {
    kTLFNumberTextFlow = 1,
    kTLFNumberDiv = 2,
    kTLFNumberP = 3,
    kTLFNumberSpan = 4,
    kTLFNumberTcy = 6,
    kTLFNumberTextLayoutFormat = 7,
    kTLFNumberBr = 11,
    kTLFNumberTab = 12,
};

inline bool IsContainer(uint32_t id) { return id >= 1 && id <= kLastContainerId; }
inline bool IsTLFElement(uint32_t id) { return id >= kTextFlow && id <= kLastTLFElement; }

// The eight containers whose content is embedded XML, passed through as text.
inline bool IsRawXmlContainer(uint32_t id) {
    switch (id) {
        case DKMContainerId("dataBindingXML"):
        case DKMContainerId("motionObjectXML"):
        case DKMContainerId("parametersAsXML"):
        case DKMContainerId("markup"):
        case DKMContainerId("classProperties"):
        case DKMContainerId("privateData"):
        case DKMContainerId("threeDSceneXML"):
        case DKMContainerId("gradientMeshXML"):
            return true;
        default:
            return false;
    }
}

// Whether a namespace URI is the document's own (a comparison of known
// size, made inline).
namespace namespace_words {
inline constexpr size_t kSize = sizeof kDKMNamespaceURI - 1;
static_assert(kSize >= 8 && kSize <= 32);
// The 8 bytes of the URI from `at` on as one little-endian word.
constexpr uint64_t WordAt(size_t at) {
    uint64_t w = 0;
    for (size_t i = 0; i < 8; ++i)
        w |= uint64_t{static_cast<unsigned char>(kDKMNamespaceURI[at + i])} << (8 * i);
    return w;
}
inline uint64_t Load(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}
}  // namespace namespace_words

inline bool IsDKMNamespace(std::string_view uri) {
    using namespace namespace_words;
    if (uri.size() != kSize) return false;
    // Four words, the later ones overlapping the ones before them.
    constexpr size_t a = 8 < kSize - 8 ? 8 : kSize - 8;
    constexpr size_t b = 16 < kSize - 8 ? 16 : kSize - 8;
    const char* p = uri.data();
    return ((Load(p) ^ WordAt(0)) | (Load(p + a) ^ WordAt(a)) | (Load(p + b) ^ WordAt(b)) |
            (Load(p + kSize - 8) ^ WordAt(kSize - 8))) == 0;
}

// The first c in a NUL-terminated text, or its NUL.
inline const char* CharOrEnd(const char* text, char c) {
#if defined(__GLIBC__)
    return strchrnul(text, c);
#else
    const char* at = std::strchr(text, c);
    return at != nullptr ? at : text + std::strlen(text);
#endif
}

// An expat name (URI '^' local name '^' prefix, the parts after the first
// only with a namespace) split in place. The texts for event calls are
// NUL-terminated: in place where the name allows it, else in the reader's
// buffers.
struct ElementName {
    std::string_view uri;
    std::string_view local;
    std::string_view prefix;
    const char* localText = "";   // NUL-terminated
    const char* prefixText = "";  // NUL-terminated
    const char* uriText = "";     // NUL-terminated

    ElementName(OrvalisDKMReaderData& reader, const char* name) {
        if (name == nullptr) return;
        const char* first = std::strchr(name, '^');
        if (first == nullptr) {
            local = name;
            localText = name;
            return;
        }
        uri = std::string_view(name, static_cast<size_t>(first - name));
        const char* localStart = first + 1;
        // The prefix's '^' or the NUL, in one scan.
        const char* second = CharOrEnd(localStart, '^');
        if (*second == '\0') {
            local = std::string_view(localStart, static_cast<size_t>(second - localStart));
            localText = localStart;
        } else {
            local = std::string_view(localStart, static_cast<size_t>(second - localStart));
            prefix = second + 1;
            prefixText = second + 1;
            reader.dkm.localName.assign(local);
            localText = reader.dkm.localName.c_str();
        }
        // The document's own namespace needs no copy to end in a NUL.
        if (IsDKMNamespace(uri)) {
            uriText = kDKMNamespaceURI;
            return;
        }
        reader.dkm.uri.assign(uri);
        uriText = reader.dkm.uri.c_str();
    }
    ElementName(const ElementName&) = delete;
    ElementName& operator=(const ElementName&) = delete;

    // URI ':' prefix ':' local name, the key that names an element in
    // reports and in the record of an unknown element.
    const std::string& Key(OrvalisDKMReaderData& reader) const {
        std::string& key = reader.dkm.key;
        key.clear();
        key.append(uri).append(1, ':').append(prefix).append(1, ':').append(local);
        return key;
    }
};

// The id of a local name: containers first, then elements, else unknown.
inline uint32_t LookUpElementId(const OrvalisDKMReaderData& reader, const char* localText) {
    const uint32_t container = reader.dkm.containerNames.Lookup(localText);
    if (container != 0) return container;
    const uint32_t index = reader.dkm.elementNames.Lookup(localText);
    if (index == kHashAbsent || index == 0 || kDKMFirstElementId + index >= kUnknownElement) {
        return kUnknownElement;
    }
    return kDKMFirstElementId + index;
}

// The same through the reader's cache of the names met last: most start
// tags repeat a few names, and the two vocabulary look-ups cost more than
// the rest of such a tag.
inline __attribute__((always_inline)) uint32_t CachedElementId(OrvalisDKMReaderData& reader,
                                                               std::string_view local,
                                                               const char* localText) {
    const size_t size = local.size();
    if (size == 0 || size >= kDKMCachedNameSize) return LookUpElementId(reader, localText);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(local[i]); };
    const size_t set =
        (size * 7u + byte(0) + byte(size / 2) * 5u + byte(size - 1) * 3u) % kDKMNameCacheSets;
    DKMCachedName* entries = &reader.dkm.nameCache[2 * set];
    const auto holds = [&](const DKMCachedName& e) {
        return e.size == size && SameName(std::string_view(e.name, size), local);
    };
    if (holds(entries[0])) return entries[0].id;
    if (holds(entries[1])) {
        std::swap(entries[0], entries[1]);
        return entries[0].id;
    }
    // The name met last goes first; the other one of the set stays second.
    entries[1] = entries[0];
    DKMCachedName& entry = entries[0];
    entry.id = LookUpElementId(reader, localText);
    entry.size = static_cast<uint32_t>(size);
    std::memcpy(entry.name, local.data(), size);
    return entry.id;
}

// PushRecord while the checksum stream hashes: the record with its digest.
void PushHashedRecord(OrvalisDKMReaderData& reader, uint32_t id, const std::string* name);

// The element stack without digests unless the checksum stream hashes.
inline __attribute__((always_inline)) void PushRecord(OrvalisDKMReaderData& reader, uint32_t id,
                                                      const std::string* name) {
    if (reader.checksumStream.IsHashing()) {
        PushHashedRecord(reader, id, name);
        return;
    }
    ElementRecord& record = reader.elementStack.emplace_back();
    record.id = id;
    if (name != nullptr) record.name = *name;
    reader.lastDigest = {};
}

inline void PopRecord(OrvalisDKMReaderData& reader) {
    if (reader.checksumStream.IsHashing()) {
        PopOpenElement(reader);
    } else if (!reader.elementStack.empty()) {
        reader.elementStack.pop_back();
    }
}

// Sends the pending text (WriteCDATA inside a CDATA section, else
// WriteCharacters) and empties it; the host's first failure, or null.
::TRSError* FlushText(OrvalisDKMReaderData& reader);
// Sends a text with the entry, in pieces that fit its i32 length.
template <uint32_t K>
::TRSError* SendText(OrvalisDKMReaderData& reader, const char* text, size_t size) {
    ::TRSError* first = nullptr;
    while (size > 0) {
        const size_t piece = NextTextPiece(text, size);
        ::TRSError* r = CallDKMEvent<K>(reader.dkm.sink, reader.dkm.handle, text,
                                        static_cast<int32_t>(piece));
        // The first failure wins over a warning.
        if (r != nullptr && (first == nullptr || (HostSucceeded(first) && !HostSucceeded(r)))) {
            first = r;
        }
        text += piece;
        size -= piece;
    }
    return first;
}

// Reports a host result that is not null, with no names.
inline void ReportResult(OrvalisDKMReaderData& reader, const ::TRSError* result) {
    if (result != nullptr) ReportHostResult(reader, result, nullptr, false);
}

// A start tag inside raw pass-through, as XML text (WriteRawText).
void SendRawStartTag(OrvalisDKMReaderData& reader, const ElementName& name,
                     const char** attributes);

// Hands the element on as a namespaced element: BeginNamespacedElement with
// every attribute in a private-attribute map.
::TRSError* StartNamespacedElement(OrvalisDKMReaderData& reader, const ElementName& name,
                                   const char** attributes);

// The same from inside a handler, for the element being dispatched; its end
// tag then sends EndNamespacedElement.
inline ::TRSError* HandOnAsNamespaced(OrvalisDKMReaderData& reader, const char** attributes) {
    reader.dkm.sentNamespaced = true;
    return StartNamespacedElement(
        reader, *static_cast<const ElementName*>(reader.dkm.currentName), attributes);
}

// Reports the exception being handled: an orvl::error with its code,
// anything else as code 1.
void ReportCaught(OrvalisDKMReaderData& reader);

}  // namespace orvl::dkm_reader
