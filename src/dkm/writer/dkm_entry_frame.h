// The entry frames of the DKM writer suite: the writer frame
// (frame/writer_frame.h) with the DKM writer's policy, and the bodies it
// runs.
//
// Frame kinds, from the suite list: Frame11 and Frame9 (full frame), the
// reduced frame ReducedFrame9, the property frame of entries 3 and 4,
// NoFrame (entries 1 and 2) and the older forms. What the DKM writer adds:
// an orvl::error is recorded with its code (a host status error at least
// with error severity), a group that recorded its own failure stops the
// entry with the record as the group left it, any other failure is recorded
// as the frame's code (11 or 9). A null handle gets a static record
// (domain 2, code 9, severity 3).
//
// No entry lets an exception escape.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "dkm/writer/dkm_element_rows.h"
#include "dkm/writer/dkm_export_properties.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_row_ops.h"
#include "dkm/writer/dkm_suite_traits.h"
#include "dkm/writer/dkm_writer_context.h"
#include "frame/static_records.h"
#include "frame/writer_frame.h"

namespace orvl {

// The record handed out for a null writer handle.
inline vtrs::TRSError* DKMNullWriterRecord() {
    return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter, ORVALIS_SEVERITY_FATAL>();
}

// Inside the handler of an entry: records what the body threw
// (RecordCaughtFailure), except that a group that recorded its own failure
// has left the record as it stands.
void RecordDKMEntryFailure(OrvalisDKMWriterData& writer, int32_t unexpectedCode);

// ---- Bodies ---------------------------------------------------------------------

// The body of entry K: its rows, run on its arguments; an entry without rows
// records code 11.
template <uint32_t K>
struct DKMBody {
    template <typename... P>
    static void Run(OrvalisDKMWriterData& w, P... args) {
        if constexpr (kDKMRows<K>.empty()) {
            ThrowError(kCodeUnknownWriterError);
        } else {
            const uint64_t words[] = {0, DKMArgWord(args)...};
            // One direct call per row: the rows are constants.
            RunConstantRows<DKMRowTraits, kDKMRows<K>>(
                w, words, std::make_index_sequence<kDKMRows<K>.size()>{});
        }
    }
};

template <>
struct DKMBody<dkm::entry::SetExportProperty> {
    static void Run(OrvalisDKMWriterData& w, const char* key, const void* value) {
        ApplyExportProperty(w, kDKMExportKeys, key, value);
    }
};

template <>
struct DKMBody<dkm::entry::GetExportProperty> {
    static void Run(OrvalisDKMWriterData& w, const char* key, void* const* result) {
        ReadExportProperty(w, kDKMExportKeys, key, result);
    }
};

// ---- Frames -------------------------------------------------------------------

struct DKMWriterFrame {
    using Suite = OrvalisDKMWriterSuite;
    using Context = OrvalisDKMWriterData;

    static Context* FromHandle(OrvalisWriter* handle) { return DKMWriterFromHandle(handle); }
    static vtrs::TRSError* NullHandleRecord() { return DKMNullWriterRecord(); }
    static bool RecordCaught(Context& w, int32_t unexpectedCode) {
        RecordDKMEntryFailure(w, unexpectedCode);
        return false;
    }
    template <uint32_t K, typename... P>
    static void Run(Context& w, P... args) {
        DKMBody<K>::Run(w, args...);
    }

    // Older forms: the newer entry of the same element and the value of its
    // added last argument.
    static constexpr OlderFormRow kOlderForms[] = {
        {dkm::entry::BeginDOMFontItem, dkm::entry::BeginDOMFontItem2, -1},
        {dkm::entry::BeginDOMInputText, dkm::entry::BeginDOMInputText2, 0},
        {dkm::entry::BeginDOMDynamicText, dkm::entry::BeginDOMDynamicText2, 0},
        {dkm::entry::BeginDOMStaticText, dkm::entry::BeginDOMStaticText2, 0},
    };
};

// Entry K of the DKM writer suite.
template <uint32_t K>
using DKMEntryFrame = WriterEntry<DKMWriterFrame, K>;

// The frames on their own, around any body (for hooks and tests).
template <typename Body>
::TRSError* RunFullFrame(OrvalisDKMWriterData& w, int32_t unexpectedCode, Body&& body) {
    return RunWriterFrame<DKMWriterFrame, kFullFrame>(w, unexpectedCode, std::forward<Body>(body));
}
template <typename Body>
::TRSError* RunReducedFrame(OrvalisDKMWriterData& w, int32_t unexpectedCode, Body&& body) {
    return RunWriterFrame<DKMWriterFrame, kReducedFrame>(w, unexpectedCode,
                                                         std::forward<Body>(body));
}

}  // namespace orvl
