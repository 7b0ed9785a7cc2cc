// Writers on a host's output stream and the release of writers: the bodies
// of document-file suite entries 30, 28, 5 and 33.
#pragma once

#include <cstdint>

#include "document/dkm_file.h"
#include "frame/context/context.h"

namespace orvl {

// Entry 30: a DKM writer context over the host's output stream (not owned)
// set up as a TLF writer on its own: the TLF writer's element callbacks with
// base id 1, the DKM namespace pushed, the root begun, the content check off,
// defaults written exactly when writeDefaults is 1, supported version 2.4.
// Every failure (null handle or out-pointer, a stream table too long, no
// memory) leaves no writer, stores null through `out` when it can, and
// returns the document's record cleared and set to domain 2, code 15.
vtrs::TRSError* CreateStreamWriter(DKMFile& document, OrvalisWriter** out, void* outputHandle,
                                   const OrvalisOutputStreamTable* outputTable,
                                   uint32_t writeDefaults);

// Entries 28, 5 and 33: hands the stream what the writer still buffers and
// destroys the writer (a null writer is success). The writer is destroyed
// whatever happens; the document's record, cleared, is returned set to
// domain 2 and code 37 for a stream failure while doing so, code 12 when
// elements were still open (the output is cut inside them), code 9 for a
// released or foreign handle (then nothing is destroyed).
vtrs::TRSError* ReleaseWriter(DKMFile& document, OrvalisWriter* writer);

enum class ReleaseOutcome { kReleased, kOutputCut, kStreamFailed };

// Destroys a context (a writer hands its stream what it still buffers
// first). The context is destroyed whatever the outcome.
ReleaseOutcome FlushAndDestroy(OrvalisUserData* context);

}  // namespace orvl
