/*
 * Sets up the FXG reader and writer contexts and keeps definition names twice, in a list in order
 * of arrival and in an index for lookups, so an added name must go into both.
 */
#include "fxg/fxg_context.h"
#include "tlf/tlf_context.h"


namespace orvl {

OrvalisFXGData::OrvalisFXGData() = default;
OrvalisFXGData::~OrvalisFXGData() = default;

void PushWriterString(OrvalisFXGData& data, std::string& text) {
    if (text.empty()) return;
    // Copied into the index first, because the next line moves the text away.
    data.definitionIndex.insert(text);
    data.definitionNames.push_back(std::move(text));
    text.clear();
    data.definitionNameFlag = 0;
}

void AddDefinitionName(OrvalisFXGData& data, std::string_view name) {
    data.definitionNames.emplace_back(name);
    data.definitionIndex.emplace(name);
}

bool FindListedName(const OrvalisFXGData& data, std::string_view text) {
    return !data.definitionIndex.empty() && data.definitionIndex.find(text) != data.definitionIndex.end();
}

OrvalisFXGWriterData::OrvalisFXGWriterData() {
    checksumStream.SetOwner(this);
    // Points into this object, so a memberwise copy would keep the address of the source's flag.
    fxgInsidePrivateFlag = &fxg.fxgInsidePrivate;
}
OrvalisFXGWriterData::~OrvalisFXGWriterData() = default;

OrvalisFXGReaderData::OrvalisFXGReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisTLFReaderData(std::move(owned)) {
    checksumStream.SetOwner(this);
    checksumStream.SetPending(true);
}
OrvalisFXGReaderData::~OrvalisFXGReaderData() = default;

}  // namespace orvl
