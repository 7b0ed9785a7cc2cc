// The entry frames of the DKM writer suite, one template per frame kind of
// the suite list, and the bodies they run.
//
// Full frame (Frame11, Frame9): a record holding a failure of severity 2 or
// 3 is returned at once; otherwise the record is cleared, the body runs, an
// orvl::error is recorded with its code (a host status error at least with
// error severity), a group that recorded its own failure stops the entry,
// any other failure is recorded as the frame's code (11 or 9). The entry
// returns the record when anything was recorded, warnings included.
//
// Reduced frame (ReducedFrame9): refuses after a failure like the full
// frame, but does not clear the record: a warning of an earlier call stays
// in it. The entry returns the record only when the call itself recorded
// something (a new problem, or one more counted on the record).
//
// Property frame (entries 3 and 4): no refusal and no clearing; the entry
// returns the record whenever it holds a problem.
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
#include "frame/io/host_call.h"
#include "frame/static_records.h"

namespace orvl {

// The record handed out for a null writer handle.
inline vtrs::TRSError* DKMNullWriterRecord() {
    return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeInvalidParameter, ORVALIS_SEVERITY_FATAL>();
}

// Runs the body; a failure is recorded (RecordCaughtFailure), except that a
// group that recorded its own failure has left the record as it stands.
template <typename Body>
void RunGuarded(OrvalisDKMWriterData& w, int32_t unexpectedCode, Body&& body) {
    try {
        body();
    } catch (const DKMGroupStopped&) {
    } catch (...) {
        RecordCaughtFailure(w.record, unexpectedCode);
    }
}

inline ::TRSError* RecordIfSet(OrvalisDKMWriterData& w) {
    return w.record.severity != ORVALIS_SEVERITY_NONE ? vtrs::ToHost(&w.record) : nullptr;
}

template <typename Body>
::TRSError* RunFullFrame(OrvalisDKMWriterData& w, int32_t unexpectedCode, Body&& body) {
    if (w.record.severity >= ORVALIS_SEVERITY_ERROR) return vtrs::ToHost(&w.record);
    w.record.ClearError();
    RunGuarded(w, unexpectedCode, std::forward<Body>(body));
    return RecordIfSet(w);
}

template <typename Body>
::TRSError* RunReducedFrame(OrvalisDKMWriterData& w, int32_t unexpectedCode, Body&& body) {
    vtrs::TRSError& record = w.record;
    if (record.severity >= ORVALIS_SEVERITY_ERROR) return vtrs::ToHost(&record);
    const uint64_t severity = record.severity, code = record.code, count = record.column;
    RunGuarded(w, unexpectedCode, std::forward<Body>(body));
    const bool recorded = record.severity != severity || record.code != code ||
                          (record.severity != ORVALIS_SEVERITY_NONE && record.column != count);
    return recorded ? vtrs::ToHost(&record) : nullptr;
}

template <typename Body>
::TRSError* RunPropertyFrame(OrvalisDKMWriterData& w, Body&& body) {
    RunGuarded(w, kCodeUnknownWriterError, std::forward<Body>(body));
    return RecordIfSet(w);
}

// ---- Bodies ---------------------------------------------------------------------

// The rows of entry K, one direct call per row (the rows are constants).
template <uint32_t K, std::size_t... I>
void RunEntryRows(OrvalisDKMWriterData& w, const uint64_t* args, std::index_sequence<I...>) {
    (RunDKMRow<kDKMRows<K>[I].op>(w, kDKMRows<K>[I], args), ...);
}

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
            RunEntryRows<K>(w, words, std::make_index_sequence<kDKMRows<K>.size()>{});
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

// Older forms: the newer entry of the same element and the value of its
// added last argument.
struct DKMOlderForm {
    uint32_t older;
    uint32_t newer;
    int32_t added;
};
inline constexpr DKMOlderForm kDKMOlderForms[] = {
    {dkm::entry::BeginDOMFontItem, dkm::entry::BeginDOMFontItem2, -1},
    {dkm::entry::BeginDOMInputText, dkm::entry::BeginDOMInputText2, 0},
    {dkm::entry::BeginDOMDynamicText, dkm::entry::BeginDOMDynamicText2, 0},
    {dkm::entry::BeginDOMStaticText, dkm::entry::BeginDOMStaticText2, 0},
};

constexpr DKMOlderForm OlderFormOf(uint32_t k) {
    for (const DKMOlderForm& f : kDKMOlderForms)
        if (f.older == k) return f;
    throw "entry is no older form";
}

// ---- Frames -------------------------------------------------------------------

template <uint32_t K, DKMFrameKind F = DKMEntry<K>::kFrame, typename Fn = typename DKMEntry<K>::Fn>
struct DKMEntryFrame;

template <uint32_t K, typename... P>
struct DKMEntryFrame<K, DKMFrameKind::NoFrame, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter*, P...) { return nullptr; }
};

// Frame kinds that run a body inside a frame of their own.
template <DKMFrameKind F>
inline constexpr bool kRunsFramedBody = F == DKMFrameKind::Frame11 || F == DKMFrameKind::Frame9 ||
                                        F == DKMFrameKind::ReducedFrame9 ||
                                        F == DKMFrameKind::PropertyFrame;

template <uint32_t K, DKMFrameKind F, typename... P>
    requires kRunsFramedBody<F>
struct DKMEntryFrame<K, F, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        OrvalisDKMWriterData* w = DKMWriterFromHandle(handle);
        if (w == nullptr) return vtrs::ToHost(DKMNullWriterRecord());
        auto body = [&] { DKMBody<K>::Run(*w, args...); };
        if constexpr (F == DKMFrameKind::PropertyFrame)
            return RunPropertyFrame(*w, body);
        else if constexpr (F == DKMFrameKind::ReducedFrame9)
            return RunReducedFrame(*w, kCodeInvalidParameter, body);
        else
            return RunFullFrame(
                *w, F == DKMFrameKind::Frame9 ? kCodeInvalidParameter : kCodeUnknownWriterError,
                body);
    }
};

template <uint32_t K, typename... P>
struct DKMEntryFrame<K, DKMFrameKind::OlderForm, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static constexpr DKMOlderForm kForm = OlderFormOf(K);
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        return DKMEntryFrame<kForm.newer>::Call(handle, args..., kForm.added);
    }
};

}  // namespace orvl
