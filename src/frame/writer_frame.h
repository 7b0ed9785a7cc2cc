// The entry frame of the writer suites: every entry takes the writer handle
// first and returns null or the writer's error record. One template serves
// every writer; what differs between writers is its policy, what differs
// between entries is the kind column of the suite list.
//
// Per entry kind (EntryKind, frame/suite_entry.h):
//   Frame11, Frame9   a record holding a failure of severity 2 or 3 is
//                     returned at once; otherwise the record is cleared and
//                     the body runs; an unexpected failure is code 11 or 9.
//                     The entry returns the record when anything was
//                     recorded (warnings included), else null.
//   ReducedFrame9     refuses like the full frame but does not clear: a
//                     warning of an earlier call stays in the record, and the
//                     entry returns the record only when the call itself
//                     recorded something (a new problem, or one more counted
//                     on the record); code 9.
//   PropertyFrame     no refusal and no clearing; returns the record whenever
//                     it holds a problem; code 11.
//   Pending           not built yet: the full frame around the policy's body
//                     (which records code 11); code 11.
//   NoFrame           returns null and touches nothing.
//   OlderForm         calls the newer form of its element (the policy's
//                     kOlderForms) with the added last argument.
//
// The policy of a writer:
//   using Suite                   the table struct of the writer's suite list
//   using Context                 the writer context
//   Context* FromHandle(OrvalisWriter*)   the writer behind a handle, or null
//   vtrs::TRSError* NullHandleRecord()    the answer to a handle without writer
//   bool RecordCaught(Context&, int32_t unexpectedCode)
//       called inside the handler of whatever the body threw: records it
//       (the unexpected code for anything that is no library failure) and
//       says whether the entry ends with the record whatever it holds
//   template <uint32_t K, typename... P> void Run(Context&, P... args)
//       the body of entry K
//   kOlderForms                   the older forms, when the list has any
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "frame/entry_frame.h"
#include "frame/error.h"
#include "frame/suite_entry.h"
#include "frame/error_codes.h"
#include "frame/handle_registry.h"

namespace orvl {

// What a frame does with the record before and after its body.
struct FrameShape {
    bool refusesAfterFailure;     // a failure of severity 2 or 3 is returned at once
    bool clearsRecord;            // the record is cleared before the body runs
    bool reportsOwnProblemsOnly;  // the record is the result only when this call recorded
};
inline constexpr FrameShape kFullFrame{true, true, false};
inline constexpr FrameShape kReducedFrame{true, false, true};
inline constexpr FrameShape kPropertyFrame{false, false, false};

struct WriterFrameRule {
    FrameShape shape;
    int32_t unexpectedCode;
};

// The frame of each framed kind.
constexpr WriterFrameRule WriterFrameRuleOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Frame11:
        case EntryKind::Pending: return {kFullFrame, kCodeUnknownWriterError};
        case EntryKind::Frame9: return {kFullFrame, kCodeInvalidParameter};
        case EntryKind::ReducedFrame9: return {kReducedFrame, kCodeInvalidParameter};
        case EntryKind::PropertyFrame: return {kPropertyFrame, kCodeUnknownWriterError};
        default: throw "kind has no writer frame";
    }
}

// Runs a body in a frame of shape `Shape` on the writer `w` and returns the
// entry's result.
template <class Policy, FrameShape Shape, typename Body>
::TRSError* RunWriterFrame(typename Policy::Context& w, int32_t unexpectedCode, Body&& body) {
    vtrs::TRSError& record = w.record;
    if constexpr (Shape.refusesAfterFailure) {
        if (record.severity >= ORVALIS_SEVERITY_ERROR) return vtrs::ToHost(&record);
    }
    if constexpr (Shape.clearsRecord) record.ClearError();
    [[maybe_unused]] const uint64_t severity = record.severity, code = record.code,
                                    count = record.column;
    const bool ended = CatchInto(
        [&] {
            body();
            return false;
        },
        [&] { return Policy::RecordCaught(w, unexpectedCode); });
    if (ended) return vtrs::ToHost(&record);
    if constexpr (Shape.reportsOwnProblemsOnly) {
        const bool recorded = record.severity != severity || record.code != code ||
                              (record.severity != ORVALIS_SEVERITY_NONE && record.column != count);
        return recorded ? vtrs::ToHost(&record) : nullptr;
    } else {
        return record.severity != ORVALIS_SEVERITY_NONE ? vtrs::ToHost(&record) : nullptr;
    }
}

// An older form of an element: the newer entry and the value of its added
// last argument.
struct OlderFormRow {
    uint32_t older;
    uint32_t newer;
    int32_t added;
};

template <std::size_t N>
constexpr OlderFormRow OlderFormOf(const OlderFormRow (&forms)[N], uint32_t k) {
    for (const OlderFormRow& f : forms)
        if (f.older == k) return f;
    throw "entry is no older form";
}

// The writer behind a handle, as Policy::FromHandle finds it. Each thread
// remembers its last answer of each policy and gives it again for the same
// handle while no handle has been released since (HandleReleaseCount): the
// object at a registered address stays the same until it is unregistered.
// Any other handle, and every handle after a release, is looked up afresh,
// so a released or foreign handle is refused as FromHandle refuses it.
template <class Policy>
typename Policy::Context* WriterFromHandle(OrvalisWriter* handle) {
    using Context = typename Policy::Context;
    struct LastWriter {
        OrvalisWriter* handle;
        uint64_t releases;
        Context* writer;
    };
    // Only answers that found a writer are kept: a null handle never matches
    // one, and the first entry (no handle) gives null as FromHandle does.
    static constinit thread_local LastWriter last{nullptr, 0, nullptr};
    const uint64_t releases = HandleReleaseCount();
    if (handle == last.handle && releases == last.releases) return last.writer;
    Context* const w = Policy::FromHandle(handle);
    if (w != nullptr) last = {handle, releases, w};
    return w;
}

// WriterEntry<Policy, K>::Call is entry K of the policy's suite, of exactly
// the entry's type.
template <class Policy, uint32_t K, typename Fn = typename SuiteEntry<typename Policy::Suite, K>::Fn>
struct WriterEntry;

template <class Policy, uint32_t K, typename... P>
struct WriterEntry<Policy, K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static constexpr EntryKind kKind = SuiteEntry<typename Policy::Suite, K>::kKind;

    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        if constexpr (kKind == EntryKind::NoFrame) {
            return nullptr;
        } else if constexpr (kKind == EntryKind::OlderForm) {
            constexpr OlderFormRow kForm = OlderFormOf(Policy::kOlderForms, K);
            return WriterEntry<Policy, kForm.newer>::Call(handle, args..., kForm.added);
        } else {
            constexpr WriterFrameRule kRule = WriterFrameRuleOf(kKind);
            typename Policy::Context* w = WriterFromHandle<Policy>(handle);
            if (w == nullptr) return vtrs::ToHost(Policy::NullHandleRecord());
            return RunWriterFrame<Policy, kRule.shape>(
                *w, kRule.unexpectedCode, [&] { Policy::template Run<K>(*w, args...); });
        }
    }
};

}  // namespace orvl
