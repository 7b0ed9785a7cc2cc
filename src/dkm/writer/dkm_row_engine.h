// The engine that runs an element entry's rows (dkm_rows.h) on the entry's
// arguments.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "dkm/writer/dkm_rows.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

// An entry's arguments as 64-bit words (frame/xmlwriter/writer_rows.h).
template <typename T>
constexpr uint64_t DKMArgWord(T value) {
    return RowArgWord(value);
}

template <typename T>
T DKMArgAs(uint64_t word) {
    return RowArgAs<T>(word);
}

// Thrown by a group that caught and recorded its own failure: the entry
// stops and returns the record as the group left it.
struct DKMGroupStopped {};

// From inside a catch block: records what was caught. An orvl::error is
// recorded with its code (a host status error, whatever the class of its
// number, with at least error severity: a failed stream never passes as a
// warning), anything else as unexpectedCode; severity 3 through the error
// setter, whose class per code decides.
void RecordCaughtFailure(vtrs::TRSError& record, int32_t unexpectedCode);

// Runs the rows on the arguments. Failures are raised for the entry's frame.
void RunDKMRows(OrvalisDKMWriterData& writer, std::span<const DKMRow> rows, const uint64_t* args);

// Runs a group call on the arguments (for hooks that choose a group).
void RunDKMGroup(OrvalisDKMWriterData& writer, const DKMGroupCall& call, const uint64_t* args);

}  // namespace orvl
