// FXG state that the FXG writer and reader share, and their contexts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frame/vocabulary/keyword_hash.h"
#include "tlf/tlf_context.h"

namespace orvl {

// FXG name tables and definition names.
class OrvalisFXGData {
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

public:
    OrvalisFXGData();
    virtual ~OrvalisFXGData();

    // Returns the FXG-element-inside-Private flag and clears it.
    uint8_t TakeFXGInsidePrivate() {
        const uint8_t old = fxgInsidePrivate;
        fxgInsidePrivate = 0;
        return old;
    }

    FXG_Hash_Table elementTable;
    // The Definition names in the order they were added (a name added twice
    // is listed twice), and the same names for lookups.
    std::vector<std::string> definitionNames;
    std::unordered_set<std::string, NameHash, std::equal_to<>> definitionIndex;
    // Elements read by the Group reader directly inside the current Definition.
    uint32_t definitionGroupCount = 0;
    uint8_t definitionNameFlag = 0;  // cleared whenever a name is added
    uint8_t fxgInsidePrivate = 0;
    FXG_Keyword_Hash_Table keywordTable;
};

// Definition names: moves a non-empty text onto the list (leaving it empty)
// and clears the flag after the list.
void PushWriterString(OrvalisFXGData& data, std::string& text);
// Appends a copy of the name to the list.
void AddDefinitionName(OrvalisFXGData& data, std::string_view name);
// Whether the name was added (a hash lookup).
bool FindListedName(const OrvalisFXGData& data, std::string_view text);

class OrvalisFXGWriterData final : public OrvalisTLFWriterData {
public:
    // Binds the checksum stream to this context's element stack.
    OrvalisFXGWriterData();
    ~OrvalisFXGWriterData() override;

    uint8_t graphicOpen = 0;        // between BeginGraphic and EndGraphic
    uint64_t privateEndCount = 0;   // the element count when Private was closed; 0 for none
    uint64_t savedPrivateEndCount = 0;  // privateEndCount while a mask under Graphic is open
    uint8_t insideLibrary = 0;          // between BeginLibrary and EndLibrary
    uint32_t nextSymbolNumber = 1;
    std::string symbolResult;
    std::set<std::string, std::less<>> symbolNames;
    OrvalisFXGData fxg;
};

class OrvalisFXGReaderData : public OrvalisTLFReaderData {
public:
    // Binds the checksum stream to this context's element stack and the
    // record template.
    explicit OrvalisFXGReaderData(std::unique_ptr<vtrs::ITRSFile> owned = nullptr);
    ~OrvalisFXGReaderData() override;

    // What the start tag of one open XML element did, so that its end tag
    // undoes exactly that.
    enum class Opened : uint8_t {
        kNothing,      // nothing pushed: its children see the enclosing element
        kPushed,       // pushed an element record (of any id, a refused one too)
        kPlaceholder,  // a declined VariantContent: nothing pushed, no end event
    };
    struct OpenTag {
        Opened opened = Opened::kNothing;
        bool tlfRoute = false;  // a TLF element, begun in the TLF table
    };

    const void* fxgEventTable = nullptr;  // FXG writer suite layout
    void* fxgEventHandle = nullptr;       // first argument of every FXG event-table call
    int32_t currentElementId = -1;        // the element being started or ended
    uint32_t checksumFlags = 0;
    uint8_t libraryOpen = 0;
    uint8_t insideVariantContent = 0;
    bool versionFound = false;  // the version probe met a Graphic's version
    std::vector<OpenTag> openTags;  // one per open XML element
    std::string scratchUri;  // a split name's URI, NUL-terminated
    OrvalisFXGData fxg;
};

}  // namespace orvl
