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

// An entry's arguments as 64-bit words: word 0 is always 0 (the absent
// argument of group calls), word k argument k. Pointers keep their address,
// unsigned values are zero-extended and signed ones keep their bits.
template <typename T>
constexpr uint64_t DKMArgWord(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
}

template <typename T>
T DKMArgAs(uint64_t word) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    else
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(word));
}

// What a hook sees: the writer and the words of the arguments.
struct DKMRowContext {
    OrvalisDKMWriterData& writer;
    const uint64_t* args;

    template <typename T>
    T Arg(uint8_t k) const {
        return DKMArgAs<T>(args[k]);
    }
};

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
