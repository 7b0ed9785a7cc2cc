/*
 * Wraps the host's handle and table in an input stream that lives for this one call and runs the
 * TLF parser over it, reporting into the document's record.
 */
#include "document/stream_parse.h"

#include "frame/io/host_streams.h"
#include "tlf/tlf_reader_driver.h"

namespace orvl {

vtrs::TRSError* ParseTLFFromHostStream(DKMFile& document, const void* tlfEvents, void* tlfHandle,
                                       void* inputHandle,
                                       const OrvalisInputStreamTable* inputTable) {
    PrivateOrvalisITRSInputStream stream(inputHandle, inputTable, false);
    return ParseTLF(stream, tlfEvents, tlfHandle, document.record);
}

}  // namespace orvl
