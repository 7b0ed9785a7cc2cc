// The DKM reader's context: the TLF reader context (common core, parser,
// pending text, TLF state and the host's TLF event table) and, beside it,
// the DKM reader's own state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dkm/writer/dkm_version.h"
#include "frame/vocabulary/keyword_hash.h"
#include "orvalis/orvalis.h"
#include "tlf/tlf_context.h"

namespace orvl {

// How the start tag of one XML element went; its end tag undoes exactly that.
enum class DKMStartPath : uint8_t {
    kRefused,     // refused or failed: no event, no record; the end tag reports 20
    kContainer,   // BeginElementById
    kHandler,     // the element's handler made its call
    kNamespaced,  // BeginNamespacedElement
    kTLF,         // handed to the TLF reader
};

// One open XML element outside raw pass-through, innermost last.
struct DKMOpenTag {
    uint32_t id = 0;
    DKMStartPath path = DKMStartPath::kRefused;
    bool pushedNamespace = false;  // a TextFlow that made the TLF namespace current
    bool suspendedRaw = false;     // a tlfTextObject that suspended raw pass-through
    bool pushedRecord = false;     // a record is on the element stack for it
};

// A local name and its element id (DKMReaderState::nameCache: sets of two
// entries, the first one the name met last).
inline constexpr size_t kDKMCachedNameSize = 44;
inline constexpr size_t kDKMNameCacheSets = 64;
inline constexpr size_t kDKMNameCacheSize = 2 * kDKMNameCacheSets;
struct DKMCachedName {
    uint32_t size = 0;  // 0: empty
    uint32_t id = 0;
    char name[kDKMCachedNameSize];
};

// The DKM reader's own state.
struct DKMReaderState {
    const void* sink = nullptr;       // the host's event table (DKM writer suite layout)
    OrvalisWriter* handle = nullptr;  // first argument of every event-table call
    uint64_t sinkWords = 0;           // the table's count word

    DKM_Hash_Table elementNames;
    DKM_PROPS_Table containerNames;

    int32_t currentElementId = -1;  // the element being handled; reports name it
    int32_t pointCount = 0;         // Point elements since the last CustomEase
    int32_t soundEnvelopePointCount = 8;
    int32_t gradientEntryCount = 0;  // GradientEntry elements in the open gradient
    bool insideGradientFilter = false;

    // Raw pass-through: on inside a raw-XML container; rawDepth counts the
    // raw start tags still open inside it, so that only the container's own
    // end tag ends it.
    bool rawXmlMode = false;
    uint32_t rawContainerId = 0;
    uint64_t rawDepth = 0;
    std::string rawXmlText;

    // Set by every event a handler sends (CallDKMSink); a handler that sent
    // none leaves its element without record and End.
    bool eventSent = false;
    // Set by a handler that handed its element on as a namespaced element.
    bool sentNamespaced = false;
    // The name of the element being dispatched (for that hand-on).
    const void* currentName = nullptr;

    // The version of the document's own dkmVersion (from DOMDocument): the
    // reader takes no entry whose writer version gate it fails. Unknown in
    // entries without a DOMDocument, where the table's size alone decides.
    DKMDocumentVersion version;
    bool versionKnown = false;

    // Copied attribute texts of the element being read, and the arguments
    // they fill.
    std::string copies[4];
    uint8_t copyArgs[4] = {0, 0, 0, 0};

    std::vector<DKMOpenTag> openTags;

    // The document-information probe's texts (dkmVersion, creatorInfo,
    // platform, versionInfo) and numbers (major, minor, build).
    std::string infoTexts[4];
    uint32_t infoNumbers[3] = {0, 0, 0};
    bool infoFound = false;

    // Ids of local names met, by a hash of their size and end letters.
    std::array<DKMCachedName, kDKMNameCacheSize> nameCache{};

    // Reused name buffers.
    std::string localName;
    std::string prefix;
    std::string uri;
    std::string key;
};

class OrvalisDKMReaderData : public OrvalisTLFReaderData {
public:
    explicit OrvalisDKMReaderData(std::unique_ptr<vtrs::ITRSFile> owned = nullptr);
    ~OrvalisDKMReaderData() override;

    bool RawXmlMode() const { return dkm.rawXmlMode; }
    void SetRawXmlMode(bool on) { dkm.rawXmlMode = on; }
    bool InsideGradientFilter() const { return dkm.insideGradientFilter; }
    void SetInsideGradientFilter(bool on) {
        dkm.insideGradientFilter = on;
        if (on) dkm.gradientEntryCount = 0;
    }
    bool ContentCheck() const { return contentCheck != 0; }
    void SetContentCheck(bool on) { contentCheck = on ? 1 : 0; }
    uint32_t ProbeNumber(size_t i) const { return i < 3 ? dkm.infoNumbers[i] : 0; }
    void SetProbeNumber(size_t i, uint32_t value) {
        if (i < 3) dkm.infoNumbers[i] = value;
    }

    // The entry exists in the host's table.
    bool Holds(uint32_t entry) const { return dkm.sinkWords > entry; }
    void ClearDocumentInfo() {
        for (std::string& t : dkm.infoTexts) t.clear();
        for (uint32_t& n : dkm.infoNumbers) n = 0;
    }
    void SetDocumentVersionInfo(const char* text) { dkm.infoTexts[3].assign(text != nullptr ? text : ""); }
    // The probe's results.
    const std::string& ProbeText(size_t i) const { return dkm.infoTexts[i < 4 ? i : 0]; }

    DKMReaderState dkm;
};

}  // namespace orvl
