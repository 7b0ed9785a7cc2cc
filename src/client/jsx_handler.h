// JSX documents as handler events.
//
// IJSXHandler receives a JSX document as one operation per element start,
// element end or whole element: the DKM handler interface cut down to the
// JSX vocabulary (client/jsx_handler_ops.def: its operations, in slot
// order, are the DKM list's, less the newer forms and the width and
// paint-brush elements, with the JSX names of paints and strokes, a
// Transform after the matrix, a point on PathClosePath and the constant
// width as a Begin/End pair). Where the DKM interface has an older and a
// newer form of an element, the JSX one has one operation, in the older
// form's slot, with the newer form's parameters. Every operation returns
// null for success or an error record that the caller does not own. The
// path data, edge and TLF text-object operations answer null unless a
// handler replaces them. Records, texts and pointers are the caller's and
// valid during the call only.
//
// ZJSXWriterHandler writes JSX: each operation flattens its records and
// calls the JSX writer suite entry of its name (the Write operations of
// elements that the suite opens and closes with two entries call the Begin
// entry and, when it answered null, the End entry) with the writer it
// holds, returning the entry's answer unchanged. OnError and SetParser
// answer null and call nothing; the older entries and the eight entries
// behind the suite's count word are never called. BeginDOMOvalObject and
// BeginDOMRectangleObject refuse an undefined objectWidth with the
// handler's own record (domain 2, code 9 "Invalid parameter(s)", severity
// 3) without calling the writer. The writer belongs to the handler's
// creator: the handler never opens or closes it and keeps the keep-writer
// flag for the creator. The class keeps one process-wide copy of suite 14
// (212 words: the count word and entries 1 to 211), which
// LoadJSXWriterSuite loads; the creator calls it right after construction,
// and no operation may run before it has answered 0. Destroying the
// handler calls entry 2 with a null parser.
//
// The JSX handler bridge is a constant table in the writer suite's layout
// (count word 212, entries 1 to 211) whose entries take an IJSXHandler in
// place of the writer: entry k rebuilds the records from its flat
// arguments and calls its operation (the older entries call the newer
// forms with the added values at their defaults; the End entries of the
// Write operations do nothing and answer null), returning its answer. No
// reader delivers JSX events; GetJSXBridgeTable is the only way to it. A
// thrown error-record pointer is returned as it is; any other failure, a
// null handler or a null real argument gives the bridge's constant record
// (domain 4, code 2 "Unknown exception", severity 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "client/dkm_handler.h"
#include "client/handler_conventions.h"
#include "client/priv_attrs_client.h"
#include "frame/records/attribute_records.h"
#include "frame/records/dkm_records.h"
#include "orvalis/jsx_writer_suite.h"

namespace orvl {

// The placement of a JSX object: seven reals, each passed on whole (an
// undefined one is the writer's to leave out).
struct CKTTransform {
    CKTReal x;
    CKTReal y;
    CKTReal scaleX;
    CKTReal scaleY;
    CKTReal rotation;
    CKTReal skewX;
    CKTReal skewY;
};

class IJSXHandler {
public:
    IJSXHandler() = default;
    IJSXHandler(const IJSXHandler&) = delete;
    IJSXHandler& operator=(const IJSXHandler&) = delete;
    virtual ~IJSXHandler() = default;

#define ORVL_JSX_BODY_Pure(names) = 0;
#define ORVL_JSX_BODY_Null(names)              \
    {                                          \
        static_cast<void>(std::tie names);     \
        return nullptr;                        \
    }
#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    virtual TRSError* name params ORVL_JSX_BODY_##body(names)
#include "client/jsx_handler_ops.def"
#undef ORVL_JSX_BODY_Pure
#undef ORVL_JSX_BODY_Null
};

class ZJSXWriterHandler : public IJSXHandler {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    ZJSXWriterHandler(OrvalisWriter* writer, bool keepWriter);
    // Detaches from the writer (entry 2, null parser) and gives the word
    // back to the hand-over slot.
    ~ZJSXWriterHandler() override;
    // Releasing the memory also clears the hand-over slot.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // 0, or 1 or 2 as the library answered the request for suite 14, or 6
    // for a suite whose count word is below 212. Loads once per process; a
    // failure is tried again by the next call.
    uint32_t LoadJSXWriterSuite();

    OrvalisWriter* WriterContext() const { return writer_; }
    bool KeepWriter() const { return keepWriter_; }
    uint64_t GetHandOverWord() const { return handOver_.word(); }
    // The class's hand-over slot.
    static uint64_t& HandOverSlot() { return HandOverWord<ZJSXWriterHandler>::Slot(); }

#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    TRSError* name params override;
#include "client/jsx_handler_ops.def"

private:
    template <class Row, class... P>
    TRSError* Write(const P&... params);

    HandOverWord<ZJSXWriterHandler> handOver_;
    OrvalisWriter* writer_;
    bool keepWriter_;
    vtrs::TRSError record_;
};

// Stores the bridge table's address in *out and returns 0.
uint32_t GetJSXBridgeTable(const OrvalisJSXWriterSuite** out);
// The bridge's constant record: domain 4, code 2, severity 3.
TRSError* GetJSXBridgeErrorRecord();

}  // namespace orvl
