// FXG documents as handler events.
//
// IFXGHandler (frame/xmlwriter/fxg_path_handler.h, its operations listed in
// fxg_handler_ops.def) receives an FXG document as one operation per
// element start, element end or whole element, with the attribute records
// where the FXG writer suite takes flat arguments.
//
// ZFXGWriterHandler writes FXG: each operation flattens its records and
// calls the suite entry it mirrors with the writer it holds, returning the
// entry's answer unchanged (OnError and SetParser answer null and call
// nothing; WritePlaceObject and WriteBitmapImage go through the handler's
// own Begin and End operations). The writer belongs to the handler's
// creator: the handler never opens, closes or detaches from it, and keeps
// the keep-writer flag for the creator. The class keeps one process-wide
// copy of suite 3 (72 words), which LoadFXGWriterSuite loads; the creator
// calls it right after construction, and no operation may run before it
// has answered 0.
//
// The FXG handler bridge is a constant table in the writer suite's layout
// (count word 72) whose entries take an IFXGHandler in place of the writer:
// entry k rebuilds the records from its flat arguments, calls its operation
// and returns its answer (a declined variant content included). Pass it
// with the handler as its handle to the FXG reader (core entry 3), with
// the TLF handler bridge for rich text. A thrown error-record pointer is
// returned as it is; any other failure, a null handler or a null real
// argument gives the bridge's constant record (domain 4, code 2 "Unknown
// exception", severity 3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/handler_conventions.h"
#include "client/priv_attrs_client.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/xmlwriter/fxg_path_handler.h"
#include "orvalis/fxg_writer_suite.h"

namespace orvl {

class ZFXGWriterHandler : public IFXGHandler {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    ZFXGWriterHandler(OrvalisWriter* writer, bool keepWriter);
    // Gives the word back to the hand-over slot; calls no entry.
    ~ZFXGWriterHandler() override = default;
    // Releasing the memory also clears the hand-over slot.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // 0, or 1 or 2 as the library answered the request for suite 3, or 6
    // for a suite shorter than 72 words. Loads once per process; a failure
    // is tried again by the next call.
    uint32_t LoadFXGWriterSuite();

    OrvalisWriter* WriterContext() const { return writer_; }
    bool KeepWriter() const { return keepWriter_; }
    uint64_t GetHandOverWord() const { return handOver_.word(); }
    // The class's hand-over slot.
    static uint64_t& HandOverSlot() { return HandOverWord<ZFXGWriterHandler>::Slot(); }

#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    vtrs::TRSError* name params override;
#include "frame/xmlwriter/fxg_handler_ops.def"

private:
    template <class Row, class... P>
    vtrs::TRSError* Write(const P&... params);

    HandOverWord<ZFXGWriterHandler> handOver_;
    OrvalisWriter* writer_;
    bool keepWriter_;
};

// Stores the bridge table's address in *out and returns 0.
uint32_t GetFXGBridgeTable(const OrvalisFXGWriterSuite** out);
// The bridge's constant record: domain 4, code 2, severity 3.
TRSError* GetFXGBridgeErrorRecord();

}  // namespace orvl
