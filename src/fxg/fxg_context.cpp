#include "fxg/fxg_context.h"
#include "tlf/tlf_context.h"

#include <algorithm>

namespace orvl {

OrvalisFXGData::OrvalisFXGData() = default;
OrvalisFXGData::~OrvalisFXGData() = default;

void PushWriterString(OrvalisFXGData& data, std::string& text) {
    if (text.empty()) return;
    data.definitionNames.push_back(std::move(text));
    text.clear();
    data.definitionNameFlag = 0;
}

bool FindListedName(const OrvalisFXGData& data, std::string_view text) {
    return std::find(data.definitionNames.begin(), data.definitionNames.end(), text) !=
           data.definitionNames.end();
}

OrvalisFXGWriterData::OrvalisFXGWriterData() {
    checksumStream.SetOwner(this);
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
