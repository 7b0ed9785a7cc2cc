// DKM documents as handler events.
//
// IDKMHandler receives a DKM document as one operation per element start,
// element end or whole element, in document order, with the attribute
// records where the DKM writer suite takes flat arguments. Its operations
// and their order are listed in dkm_handler_ops.def (slot k there is
// virtual slot k; slot 0 is the destructor). Every operation returns null
// for success or an error record that the caller does not own. The path
// data, edge and TLF text-object operations answer null unless a handler
// replaces them. Records, texts and pointers are the caller's and valid
// during the call only.
//
// ZDKMWriterHandler writes DKM XML: each operation flattens its records and
// calls the suite entry it mirrors with the writer it holds, returning the
// entry's answer unchanged. The seven Write operations of elements that the
// suite opens and closes with two entries call the Begin entry and, when it
// answered null, the End entry. OnError and SetParser answer null and call
// nothing; older entries are never called. BeginDOMOvalObject and
// BeginDOMRectangleObject refuse an undefined objectWidth with the
// handler's own record (domain 2, code 9 "Invalid parameter(s)", severity
// 3) without calling the writer. The writer belongs to the handler's
// creator: the handler never opens or closes it and keeps the keep-writer
// flag for the creator. The class keeps one process-wide copy of suite 6
// (236 words), which LoadDKMWriterSuite loads; the creator calls it right
// after construction, and no operation may run before it has answered 0.
// Destroying the handler calls entry 2 with a null parser.
//
// The DKM handler bridge is a constant table in the writer suite's layout
// (count word 236) whose entries take an IDKMHandler in place of the
// writer: entry k rebuilds the records from its flat arguments and calls
// its operation (the older entries call the newer forms with the added
// values at their defaults; the End entries of the Write operations do
// nothing and answer null), returning its answer. A thrown error-record
// pointer is returned as it is; any other failure, a null handler or a null
// real argument gives the bridge's constant record (domain 4, code 2
// "Unknown exception", severity 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "client/dkm_handler_routes.h"
#include "client/handler_conventions.h"
#include "client/priv_attrs_client.h"
#include "frame/records/attribute_records.h"
#include "frame/records/dkm_records.h"
#include "orvalis/dkm_writer_suite.h"

namespace orvl {

class IDKMHandler {
public:
    IDKMHandler() = default;
    IDKMHandler(const IDKMHandler&) = delete;
    IDKMHandler& operator=(const IDKMHandler&) = delete;
    virtual ~IDKMHandler() = default;

#define ORVL_DKM_BODY_Pure(names) = 0;
#define ORVL_DKM_BODY_Null(names)              \
    {                                          \
        static_cast<void>(std::tie names);     \
        return nullptr;                        \
    }
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    virtual TRSError* name params ORVL_DKM_BODY_##body(names)
#include "client/dkm_handler_ops.def"
#undef ORVL_DKM_BODY_Pure
#undef ORVL_DKM_BODY_Null
};

class ZDKMWriterHandler : public IDKMHandler {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    ZDKMWriterHandler(OrvalisWriter* writer, bool keepWriter);
    // Detaches from the writer (entry 2, null parser) and gives the word
    // back to the hand-over slot.
    ~ZDKMWriterHandler() override;
    // Releasing the memory also clears the hand-over slot.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // 0, or 1 or 2 as the library answered the request for suite 6, or 6
    // for a suite shorter than 236 words. Loads once per process; a failure
    // is tried again by the next call.
    uint32_t LoadDKMWriterSuite();

    OrvalisWriter* WriterContext() const { return writer_; }
    bool KeepWriter() const { return keepWriter_; }
    uint64_t GetHandOverWord() const { return handOver_.word(); }
    // The class's hand-over slot.
    static uint64_t& HandOverSlot() { return HandOverWord<ZDKMWriterHandler>::Slot(); }

#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    TRSError* name params override;
#include "client/dkm_handler_ops.def"

private:
    template <class Row, class... P>
    TRSError* Write(const P&... params);

    HandOverWord<ZDKMWriterHandler> handOver_;
    OrvalisWriter* writer_;
    bool keepWriter_;
    vtrs::TRSError record_;
};

// Stores the bridge table's address in *out and returns 0.
uint32_t GetDKMBridgeTable(const OrvalisDKMWriterSuite** out);
// The bridge's constant record: domain 4, code 2, severity 3.
TRSError* GetDKMBridgeErrorRecord();

}  // namespace orvl
