// The core suite's FXG entries (suite 1, entries 3, 4, 5, 10, 21 and 22): the
// core suite is made in the frame layer, their bodies in the FXG layer
// (fxg/fxg_core_entries.cpp), linked into the same library.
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

// Entry 21: the version probe (fxg/fxg_reader.h, ReadFXGVersion) over a host
// input stream, bound as for entry 3.
vtrs::TRSError* ReadFXGVersionDocument(void* inputHandle, const OrvalisInputStreamTable* inputTable,
                                       double* version);

// Entry 4: an FXG writer on the host's output stream (not owned: releasing
// the writer leaves the host's stream alone), its XML declaration written.
// Every failure answers the static record domain 2, code 15, severity 3;
// when only the declaration could not be written, *out holds the writer.
vtrs::TRSError* CreateFXGWriterOnStream(OrvalisWriter** out, void* outputHandle,
                                        const OrvalisOutputStreamTable* outputTable);

// Entries 5 and 22: hands what the writer buffered to its stream and
// destroys it; a handle pointing to null, or to no FXG writer, is accepted
// and nothing happens. The writer's open elements stay open in the output
// and the handle is not cleared. A stream that fails the last bytes answers
// the static record domain 2, code 37, severity 3 (the writer is destroyed).
vtrs::TRSError* ReleaseFXGWriterHandle(OrvalisWriter* const* handle);

// Entry 10: a symbol name for the name, unique among the names registered
// on the writer (registerName 1 registers it). A null or empty name is code
// 35 in the writer's record (severity 3, element name = the name). A handle
// without an FXG writer answers the unknown-exception record.
vtrs::TRSError* MangleFXGNameOnWriter(OrvalisWriter* const* handle, const char* name,
                                      const char** out, uint32_t registerName);

}  // namespace orvl
