// FXG state that the FXG writer and reader share, and their contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/vocabulary/keyword_hash.h"
#include "tlf/tlf_context.h"

namespace orvl {

// FXG name tables and definition names.
class OrvalisFXGData {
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
    std::vector<std::string> definitionNames;
    uint8_t definitionNameFlag = 0;  // cleared whenever a name is added
    uint8_t fxgInsidePrivate = 0;
    FXG_Keyword_Hash_Table keywordTable;
};

// Definition names: moves a non-empty text onto the list (leaving it empty)
// and clears the flag after the list.
void PushWriterString(OrvalisFXGData& data, std::string& text);
bool FindListedName(const OrvalisFXGData& data, std::string_view text);

class OrvalisFXGWriterData : public OrvalisTLFWriterData {
public:
    // Binds the checksum stream to this context's element stack.
    OrvalisFXGWriterData();
    ~OrvalisFXGWriterData() override;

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

    const void* fxgEventTable = nullptr;  // FXG writer suite layout
    OrvalisFXGData fxg;
};

}  // namespace orvl
