#include "fxg/fxg_core_entries.h"

#include "frame/io/host_streams.h"
#include "fxg/fxg_reader.h"

namespace orvl {

vtrs::TRSError* ReadFXGDocument(const void* fxgEvents, void* fxgHandle, const void* tlfEvents,
                                void* tlfHandle, void* inputHandle,
                                const OrvalisInputStreamTable* inputTable, uint32_t flags) {
    PrivateOrvalisITRSInputStream stream(inputHandle, inputTable, false);
    class StreamSource final : public XmlInputSource {
    public:
        explicit StreamSource(vtrs::ITRSInputStream& s) : stream_(s) {}
        size_t Read(char* buffer, size_t size) override {
            return static_cast<size_t>(stream_.Read(buffer, size));
        }

    private:
        vtrs::ITRSInputStream& stream_;
    } source(stream);
    return ReadFXG(fxgEvents, fxgHandle, tlfEvents, tlfHandle, source, flags);
}

}  // namespace orvl
