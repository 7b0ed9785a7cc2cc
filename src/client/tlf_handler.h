// TLF text-layout events as objects.
//
// ITLFHandler receives TLF events: operation k for entry k of the TLF
// writer suite (the operations are listed in tlf_handler_ops.def), with the
// formats as records. Every operation returns null for success or an error
// record; a reader stops when OnError answers non-null.
//
// ZTLFWriterHandler writes TLF markup: operation k flattens its records and
// calls entry k of the TLF writer suite with the writer it holds, returning
// the entry's answer unchanged (OnError and SetParser answer null and call
// nothing). The writer - a TLF, DKM or FXG writer - belongs to whoever made
// the handler: the handler never opens or closes it, and keeps the
// keep-writer flag for its creator. Its class keeps one process-wide copy
// of the writer suite (29 words), which LoadTLFWriterSuite loads; the
// creator calls it right after construction, and no operation may run
// before it has answered 0. Destroying the handler calls entry 2 with a
// null parser.
//
// The TLF handler bridge is a constant table in the writer suite's layout
// (count word 29) whose entries take an ITLFHandler in place of the writer:
// entry k rebuilds the records from its flat arguments, calls operation k
// and returns its answer. Pass the table with the ITLFHandler pointer as
// its handle to a TLF reader. A thrown error-record pointer is returned as
// it is; any other failure - also a null handler or a null real - gives the
// bridge's constant record (domain 4, code 2, severity 3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/handler_conventions.h"
#include "client/priv_attrs_client.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "orvalis/tlf_writer_suite.h"

namespace orvl {

class ITLFHandler {
public:
    ITLFHandler() = default;
    ITLFHandler(const ITLFHandler&) = delete;
    ITLFHandler& operator=(const ITLFHandler&) = delete;
    virtual ~ITLFHandler() = default;

#define ORVL_TLF_OPERATION(k, name, params, args) virtual TRSError* name params = 0;
#include "client/tlf_handler_ops.def"
#undef ORVL_TLF_OPERATION
};

class ZTLFWriterHandler : public ITLFHandler {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    ZTLFWriterHandler(OrvalisWriter* writer, bool keepWriter);
    // Detaches from the writer (entry 2, null parser) and gives the word
    // back to the hand-over slot.
    ~ZTLFWriterHandler() override;
    // Releasing the memory also clears the hand-over slot.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // 0, or 1 or 2 as the library answered the request for suite 10, or 6
    // for a suite shorter than 29 words. Loads once per process; a failure
    // is tried again by the next call.
    uint32_t LoadTLFWriterSuite();

    OrvalisWriter* WriterContext() const { return writer_; }
    bool KeepWriter() const { return keepWriter_; }
    uint64_t GetHandOverWord() const { return handOver_.word(); }
    // The class's hand-over slot.
    static uint64_t& HandOverSlot() { return HandOverWord<ZTLFWriterHandler>::Slot(); }

#define ORVL_TLF_OPERATION(k, name, params, args) TRSError* name params override;
#include "client/tlf_handler_ops.def"
#undef ORVL_TLF_OPERATION

private:
    template <auto Entry, class... P>
    TRSError* Forward(const P&... params) const;

    HandOverWord<ZTLFWriterHandler> handOver_;
    OrvalisWriter* writer_;
    bool keepWriter_;
};

// Stores the bridge table's address in *out and returns 0.
uint32_t GetTLFBridgeTable(const OrvalisTLFWriterSuite** out);
// The bridge's constant record: domain 4, code 2, severity 3.
TRSError* GetTLFBridgeErrorRecord();

}  // namespace orvl
