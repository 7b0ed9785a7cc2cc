// The bodies of the core suite's FXG entries.
#pragma once

#include <cstdint>

#include "frame/error.h"
#include "orvalis/host_io.h"

namespace orvl {

// Entry 3: reads an FXG document from a host input stream (bound without
// owning the handle; a table longer than 9 functions throws orvl::error 6)
// into the host's FXG and TLF event tables (fxg/fxg_reader.h, ReadFXG).
// A missing read function throws orvl::error 8, a failing read its status.
vtrs::TRSError* ReadFXGDocument(const void* fxgEvents, void* fxgHandle, const void* tlfEvents,
                                void* tlfHandle, void* inputHandle,
                                const OrvalisInputStreamTable* inputTable, uint32_t flags);

}  // namespace orvl
