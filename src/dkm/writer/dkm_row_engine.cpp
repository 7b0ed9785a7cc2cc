/*
 * Runs rows in order through the operation table and turns exceptions into error records. A group
 * that catches its own failure records it, then throws DKMGroupStopped so that no later row runs.
 */
#include "dkm/writer/dkm_row_engine.h"

#include "dkm/writer/dkm_row_ops.h"
#include "frame/io/host_call.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

void RecordCaughtFailure(vtrs::TRSError& record, int32_t unexpectedCode) {
    try {
        // Rethrows the exception being handled; called outside a handler, this would end the
        // program.
        throw;
    } catch (const status_error& e) {
        SetError(&record, static_cast<int32_t>(e.code()), ORVALIS_SEVERITY_FATAL);
        KeepFailureSeverity(&record);
    } catch (const error& e) {
        SetError(&record, static_cast<int32_t>(e.code()), ORVALIS_SEVERITY_FATAL);
    } catch (...) {
        SetError(&record, unexpectedCode, ORVALIS_SEVERITY_FATAL);
    }
}

void RunDKMRows(OrvalisDKMWriterData& writer, std::span<const DKMRow> rows, const uint64_t* args) {
    for (const DKMRow& row : rows) kDKMOpTable[static_cast<std::size_t>(row.op)](writer, row, args);
}

void RunDKMGroup(OrvalisDKMWriterData& writer, const DKMGroupCall& call, const uint64_t* args) {
    // Arguments count from 1, so slot 0 stays 0.
    uint64_t local[kRowMaxGroupArgs + 1] = {};
    GroupCallWords(call, args, local);
    if (!call.group->catchesOwnFailures) {
        RunDKMRows(writer, call.group->rows, local);
        return;
    }
    try {
        RunDKMRows(writer, call.group->rows, local);
        return;
    } catch (const DKMGroupStopped&) {
        // An inner group has already recorded its failure; the handler below would record code 11
        // over it.
        throw;
    } catch (...) {
        RecordCaughtFailure(writer.record, kCodeUnknownWriterError);
    }
    throw DKMGroupStopped{};
}

}  // namespace orvl
