#include "dkm/writer/dkm_row_engine.h"

#include <cmath>
#include <limits>

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/io/host_call.h"
#include "frame/xmlwriter/number_text.h"

namespace orvl {
namespace {

constexpr uint32_t kRequiredMissing = 2;
constexpr uint32_t kInvalidParameters = 9;
constexpr uint32_t kUnknownWriterError = 11;

// An integer limit of a row: the row keeps limits as doubles, which hold
// every 32-bit value exactly.
template <typename T>
T IntegerLimit(double bound) {
    if (bound <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (bound >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(bound);
}


// Whether the default of a row counts for this call.
bool HasDefault(const DKMRow& r, const uint64_t* args) {
    if (r.when != DKMWhen::UnlessDefault) return false;
    if ((r.flags & kDKMDefaultIfAuxIsOne) != 0 && DKMArgAs<uint32_t>(args[r.aux]) != 1)
        return false;
    return true;
}

template <typename T>
void WriteInteger(OrvalisDKMWriterData& w, const DKMRow& r, T value, bool hasDefault) {
    const T def = static_cast<T>(r.def);
    const T min = IntegerLimit<T>(r.min);
    const T max = IntegerLimit<T>(r.max);
    const T* defPtr = hasDefault ? &def : nullptr;
    const T* minPtr = (r.flags & kDKMHasMin) != 0 ? &min : nullptr;
    const T* maxPtr = (r.flags & kDKMHasMax) != 0 ? &max : nullptr;
    if constexpr (std::is_signed_v<T>) WriteDKMIntAttribute(w, r.name, value, defPtr, maxPtr, minPtr);
    else WriteDKMUIntAttribute(w, r.name, value, defPtr, maxPtr, minPtr);
}

void WriteBool(OrvalisDKMWriterData& w, const DKMRow& r, bool value, bool hasDefault) {
    const uint8_t def = r.def != 0.0 ? 1 : 0;
    WriteBoolAttribute(w, r.name, value, hasDefault ? &def : nullptr);
}

// One row. Writers that leave out defaults get no default while the row's
// default is suppressed regardless of the defaults-written switch and the
// value is the default: then nothing is written.
void RunRow(OrvalisDKMWriterData& w, const DKMRow& r, const uint64_t* args) {
    const uint64_t word = args[r.arg];
    bool hasDefault = HasDefault(r, args);
    switch (r.op) {
        case DKMOp::Real: {
            const auto* value = DKMArgAs<const TaggedReal*>(word);
            if (value == nullptr && (r.flags & kDKMNullSkips) != 0) return;
            if (hasDefault && (r.flags & kDKMAlwaysSuppress) != 0 && value != nullptr &&
                value->value == r.def)
                return;
            WriteDKMRealAttribute(w, r.name, value, hasDefault ? &r.def : nullptr,
                                  (r.flags & kDKMHasMax) != 0 ? &r.max : nullptr,
                                  (r.flags & kDKMHasMin) != 0 ? &r.min : nullptr);
            return;
        }
        case DKMOp::RealList:
            WriteDKMRealListAttribute(w, r.name, DKMArgAs<const double*>(word), 16);
            return;
        case DKMOp::Int: {
            const auto value = DKMArgAs<int32_t>(word);
            if ((r.flags & kDKMSkipNegative) != 0 && value < 0) return;
            if (hasDefault && (r.flags & kDKMAlwaysSuppress) != 0 && value == static_cast<int32_t>(r.def))
                return;
            WriteInteger<int32_t>(w, r, value, hasDefault);
            return;
        }
        case DKMOp::UInt:
        case DKMOp::UInt16: {
            const auto value = r.op == DKMOp::UInt ? DKMArgAs<uint32_t>(word)
                                                   : static_cast<uint32_t>(DKMArgAs<uint16_t>(word));
            if (hasDefault && (r.flags & kDKMAlwaysSuppress) != 0 && value == static_cast<uint32_t>(r.def))
                return;
            WriteInteger<uint32_t>(w, r, value, hasDefault);
            return;
        }
        case DKMOp::Flag8: WriteBool(w, r, DKMArgAs<uint8_t>(word) == 1, hasDefault); return;
        case DKMOp::Flag32: WriteBool(w, r, DKMArgAs<uint32_t>(word) == 1, hasDefault); return;
        case DKMOp::Bool32: WriteBool(w, r, DKMArgAs<uint32_t>(word) != 0, hasDefault); return;
        case DKMOp::Truth32: {
            const int32_t def = static_cast<int32_t>(r.def);
            WriteDKMFlagAttribute(w, r.name, DKMArgAs<int32_t>(word), hasDefault ? &def : nullptr);
            return;
        }
        case DKMOp::Text:
            WriteEscapedStringAttribute(w, r.name, DKMArgAs<const char*>(word),
                                        hasDefault ? r.defText : nullptr, false);
            return;
        case DKMOp::Enum:
        case DKMOp::EscapedEnum: {
            const int32_t def = static_cast<int32_t>(r.def);
            int32_t index = DKMArgAs<int32_t>(word);
            if ((r.flags & kDKMBadIndexIsDefault) != 0 && (index < 0 || index >= r.words->count))
                index = def;
            WriteDKMEnumAttribute(w, r.name, *r.words, index, hasDefault ? &def : nullptr,
                                  r.op == DKMOp::EscapedEnum);
            return;
        }
        case DKMOp::Colour:
            WriteDKMColorAttribute(w, r.name, DKMArgAs<uint16_t>(word),
                                   DKMArgAs<uint16_t>(args[r.arg + 1]),
                                   DKMArgAs<uint16_t>(args[r.arg + 2]),
                                   hasDefault ? r.defText : nullptr);
            return;
        case DKMOp::Point: {
            constexpr FixedPoint kOrigin{};
            WriteDKMPointAttribute(w, r.name,
                                   FixedPoint{DKMArgAs<int32_t>(word), DKMArgAs<int32_t>(args[r.arg + 1])},
                                   hasDefault ? &kOrigin : nullptr);
            return;
        }
        case DKMOp::BlendMode: WriteDKMBlendModeAttribute(w, DKMArgAs<uint32_t>(word)); return;

        case DKMOp::RequireText:
        case DKMOp::RequireReal:
        case DKMOp::RequireGiven:
        case DKMOp::Guid: {
            if ((r.flags & kDKMOnlyIfAuxIsZero) != 0 && DKMArgAs<uint32_t>(args[r.aux]) != 0) return;
            bool ok = true;
            if (r.op == DKMOp::RequireText) {
                const char* text = DKMArgAs<const char*>(word);
                ok = text != nullptr && *text != '\0';
            } else if (r.op == DKMOp::Guid) {
                ok = IsGuidText(DKMArgAs<const char*>(word));
            } else {
                const auto* value = DKMArgAs<const TaggedReal*>(word);
                ok = value != nullptr && (r.op == DKMOp::RequireGiven || std::isfinite(value->value));
            }
            CheckWriterCondition(ok, w, r.op == DKMOp::Guid ? kInvalidParameters : kRequiredMissing);
            return;
        }
        case DKMOp::Gate:
            CheckWriterCondition(PassesGate(w.documentVersion, r.gate), w, kDKMGateFailure);
            return;
        case DKMOp::Open: BeginDKMElement(&w, static_cast<int32_t>(r.id)); return;
        case DKMOp::Close: EndDKMElement(&w, static_cast<int32_t>(r.id)); return;
        case DKMOp::Group: RunDKMGroup(w, *r.call, args); return;
        case DKMOp::Hook: {
            DKMRowContext call{w, args};
            r.hook(call);
            return;
        }
    }
}

}  // namespace

void RunDKMRows(OrvalisDKMWriterData& writer, std::span<const DKMRow> rows, const uint64_t* args) {
    for (const DKMRow& row : rows) RunRow(writer, row, args);
}

void RunDKMGroup(OrvalisDKMWriterData& writer, const DKMGroupCall& call, const uint64_t* args) {
    uint64_t local[kDKMMaxGroupArgs + 1] = {};
    for (uint8_t j = 0; j < call.count; ++j) local[j + 1] = args[call.map[j]];
    if (!call.group->catchesOwnFailures) {
        RunDKMRows(writer, call.group->rows, local);
        return;
    }
    vtrs::TRSError& record = writer.record;
    try {
        RunDKMRows(writer, call.group->rows, local);
        return;
    } catch (const DKMGroupStopped&) {
        throw;
    } catch (const status_error& e) {
        SetError(&record, static_cast<int32_t>(e.code()), ORVALIS_SEVERITY_FATAL);
        KeepFailureSeverity(&record);
    } catch (const error& e) {
        SetError(&record, static_cast<int32_t>(e.code()), ORVALIS_SEVERITY_FATAL);
    } catch (...) {
        SetError(&record, static_cast<int32_t>(kUnknownWriterError), ORVALIS_SEVERITY_FATAL);
    }
    throw DKMGroupStopped{};
}

}  // namespace orvl
