// The operations of the row engine, one function per row kind. The engine
// calls them through a table indexed by kind; the entries of the suite call
// them directly, one call per row, since every entry's rows are constants.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/records/tagged_real.h"
#include "frame/base/number_text.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {
namespace dkm_ops {

// An integer limit of a row: the row keeps limits as doubles, which hold
// every 32-bit value exactly.
template <typename T>
inline T IntegerLimit(double bound) {
    // Bounds outside the type are pinned first, since converting an out-of-range double to an
    // integer is undefined. For uint32_t a bound of -5 gives 0; for int32_t a bound of 1e10 gives
    // 2147483647.
    if (bound <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (bound >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    // Drops any fraction, so a bound of 2.7 becomes 2.
    return static_cast<T>(bound);
}

// Whether the default of a row counts for this call.
inline bool HasDefault(const DKMRow& r, const uint64_t* args) {
    if (r.when != DKMWhen::UnlessDefault) return false;
    // The default can depend on a second argument. The text-field width row names autoExpand as
    // its aux: a width of 0 is left out only while autoExpand is exactly 1, and is written
    // otherwise.
    if ((r.flags & kDKMDefaultIfAuxIsOne) != 0 && DKMArgAs<uint32_t>(args[r.aux]) != 1)
        return false;
    return true;
}

// Turns the row's flags into the pointers the attribute writers expect, where null means no
// default or no limit. The pointers refer to locals and hold only for the call. The returned
// record is dropped, since a clamp warning already stands in w.record.
template <typename T>
inline void WriteInteger(OrvalisDKMWriterData& w, const DKMRow& r, T value, bool hasDefault) {
    const bool hasMin = (r.flags & kDKMHasMin) != 0;
    const bool hasMax = (r.flags & kDKMHasMax) != 0;
    const T def = hasDefault ? static_cast<T>(r.def) : T{};
    const T min = hasMin ? IntegerLimit<T>(r.min) : T{};
    const T max = hasMax ? IntegerLimit<T>(r.max) : T{};
    const T* defPtr = hasDefault ? &def : nullptr;
    const T* minPtr = hasMin ? &min : nullptr;
    const T* maxPtr = hasMax ? &max : nullptr;
    const std::string_view name(r.name, r.nameSize);
    if constexpr (std::is_signed_v<T>)
        WriteDKMIntAttribute(w, name, value, defPtr, maxPtr, minPtr);
    else
        WriteDKMUIntAttribute(w, name, value, defPtr, maxPtr, minPtr);
}

inline void WriteBool(OrvalisDKMWriterData& w, const DKMRow& r, bool value, bool hasDefault) {
    const uint8_t def = r.def != 0.0 ? 1 : 0;
    WriteBoolAttribute(w, r.name, value ? 1 : 0, hasDefault ? &def : nullptr);
}

// Whether an integer-valued argument holds the row's default and is left
// out, decided here so that the writer is not called for it.
inline bool LeftOutAtDefault(const OrvalisDKMWriterData& w, const DKMRow& r, bool hasDefault,
                             int64_t value) {
    // Compared as 64-bit values so that one test serves signed and unsigned arguments: 4294967295
    // does not match a default of -1.
    return hasDefault && w.defaultsWritten == 0 && value == static_cast<int64_t>(r.def);
}

}  // namespace dkm_ops

// One row of kind Op (the row's own op).
template <DKMOp Op>
[[gnu::noinline]] void RunDKMOp(OrvalisDKMWriterData& w, const DKMRow& r, const uint64_t* args) {
    // Slot 0 of the argument words is 0 and arguments start at 1, so a row with arg 0 reads a
    // harmless zero here.
    const uint64_t word = args[r.arg];
    const bool hasDefault = dkm_ops::HasDefault(r, args);
    // The switch is on the template parameter, but cases that share code tell their kinds apart by
    // r.op, so a row must be run by the function of its own op.
    switch (Op) {
        case DKMOp::Real: {
            const auto* value = DKMArgAs<const TaggedReal*>(word);
            // Has to come before the writer, which throws on a null value.
            if (value == nullptr && (r.flags & kDKMNullSkips) != 0) return;
            // A value that carries a text goes on to the writer, because the text may parse to a
            // different number. With kDKMAlwaysSuppress the default is dropped even while defaults
            // are being written.
            if (hasDefault && value != nullptr && value->value == r.def &&
                TaggedRealText(*value) == nullptr &&
                (w.defaultsWritten == 0 || (r.flags & kDKMAlwaysSuppress) != 0))
                return;
            WriteDKMRealAttribute(w, std::string_view(r.name, r.nameSize), value,
                                  hasDefault ? &r.def : nullptr,
                                  (r.flags & kDKMHasMax) != 0 ? &r.max : nullptr,
                                  (r.flags & kDKMHasMin) != 0 ? &r.min : nullptr);
            return;
        }
        case DKMOp::RealList:
            // The count is fixed: a non-null pointer must lead to sixteen doubles.
            WriteDKMRealListAttribute(w, r.name, DKMArgAs<const double*>(word), 16);
            return;
        case DKMOp::Int: {
            const auto value = DKMArgAs<int32_t>(word);
            // Negative values mean "not given" for such rows, so they are dropped before any
            // default or limit is looked at.
            if ((r.flags & kDKMSkipNegative) != 0 && value < 0) return;
            // Covers the case LeftOutAtDefault does not: the default is dropped even when
            // w.defaultsWritten is nonzero.
            if (hasDefault && (r.flags & kDKMAlwaysSuppress) != 0 &&
                value == static_cast<int32_t>(r.def))
                return;
            if (dkm_ops::LeftOutAtDefault(w, r, hasDefault, value)) return;
            dkm_ops::WriteInteger<int32_t>(w, r, value, hasDefault);
            return;
        }
        case DKMOp::UInt:
        case DKMOp::UInt16: {
            // A 16-bit argument is read at its own width and then widened, so both kinds share the
            // 32-bit path below.
            const auto value = r.op == DKMOp::UInt
                                   ? DKMArgAs<uint32_t>(word)
                                   : static_cast<uint32_t>(DKMArgAs<uint16_t>(word));
            if (hasDefault && (r.flags & kDKMAlwaysSuppress) != 0 &&
                value == static_cast<uint32_t>(r.def))
                return;
            if (dkm_ops::LeftOutAtDefault(w, r, hasDefault, value)) return;
            dkm_ops::WriteInteger<uint32_t>(w, r, value, hasDefault);
            return;
        }
        case DKMOp::Flag8:
        case DKMOp::Flag32:
        case DKMOp::Bool32: {
            // Flag8 and Flag32 are true only for exactly 1, so 2 counts as false; Bool32 is true
            // for any nonzero value.
            const bool value = r.op == DKMOp::Flag8    ? DKMArgAs<uint8_t>(word) == 1
                               : r.op == DKMOp::Flag32 ? DKMArgAs<uint32_t>(word) == 1
                                                       : DKMArgAs<uint32_t>(word) != 0;
            if (dkm_ops::LeftOutAtDefault(w, r, hasDefault, value ? 1 : 0)) return;
            dkm_ops::WriteBool(w, r, value, hasDefault);
            return;
        }
        case DKMOp::Truth32: {
            // Kept as an integer, unlike the flags above, because the writer compares the raw
            // value with the default.
            const int32_t value = DKMArgAs<int32_t>(word);
            if (dkm_ops::LeftOutAtDefault(w, r, hasDefault, value)) return;
            const int32_t def = static_cast<int32_t>(r.def);
            WriteDKMFlagAttribute(w, std::string_view(r.name, r.nameSize), value,
                                  hasDefault ? &def : nullptr);
            return;
        }
        case DKMOp::Text: {
            const char* text = DKMArgAs<const char*>(word);
            // A null text is left out even while defaults are written; an empty one still goes to
            // the writer.
            if (text == nullptr) return;
            WriteEscapedStringAttribute(w, std::string_view(r.name, r.nameSize), text,
                                        hasDefault ? r.defText : nullptr, false);
            return;
        }
        case DKMOp::Enum:
        case DKMOp::EscapedEnum: {
            const int32_t def = static_cast<int32_t>(r.def);
            int32_t index = DKMArgAs<int32_t>(word);
            // Replaces an index outside 0 .. count - 1 before the table lookup, which would throw
            // on it. With the flag set, -1 is treated as the default and normally left out.
            if ((r.flags & kDKMBadIndexIsDefault) != 0 && (index < 0 || index >= r.words->count))
                index = def;
            if (dkm_ops::LeftOutAtDefault(w, r, hasDefault, index)) return;
            WriteDKMEnumAttribute(w, r.name, *r.words, index, hasDefault ? &def : nullptr,
                                  r.op == DKMOp::EscapedEnum);
            return;
        }
        case DKMOp::Colour:
            // Takes three arguments in a row: with r.arg 4, red is argument 4, green 5 and blue 6.
            WriteDKMColorAttribute(
                w, r.name, DKMArgAs<uint16_t>(word), DKMArgAs<uint16_t>(args[r.arg + 1]),
                DKMArgAs<uint16_t>(args[r.arg + 2]), hasDefault ? r.defText : nullptr);
            return;
        case DKMOp::Point: {
            // The default of a point is the origin whatever r.def holds; the row only decides
            // whether it applies.
            constexpr FixedPoint kOrigin{};
            WriteDKMPointAttribute(
                w, r.name, FixedPoint{DKMArgAs<int32_t>(word), DKMArgAs<int32_t>(args[r.arg + 1])},
                hasDefault ? &kOrigin : nullptr);
            return;
        }
        case DKMOp::BlendMode:
            WriteDKMBlendModeAttribute(w, DKMArgAs<uint32_t>(word));
            return;

        case DKMOp::RequireText:
        case DKMOp::RequireReal:
        case DKMOp::RequireGiven:
        case DKMOp::Guid: {
            // The requirement can hang on another argument: a nonzero aux value lifts it.
            if ((r.flags & kDKMOnlyIfAuxIsZero) != 0 && DKMArgAs<uint32_t>(args[r.aux]) != 0)
                return;
            bool ok = true;
            if (r.op == DKMOp::RequireText) {
                const char* text = DKMArgAs<const char*>(word);
                // An empty text fails just as a null one does.
                ok = text != nullptr && *text != '\0';
            } else if (r.op == DKMOp::Guid) {
                ok = IsGuidText(DKMArgAs<const char*>(word));
            } else {
                const auto* value = DKMArgAs<const TaggedReal*>(word);
                // Null is tested before the value is read. RequireGiven is content with any
                // non-null real, NaN and infinity included, while RequireReal also wants a finite
                // value.
                ok = value != nullptr &&
                     (r.op == DKMOp::RequireGiven || std::isfinite(value->value));
            }
            CheckWriterCondition(
                ok, w, r.op == DKMOp::Guid ? kCodeInvalidParameter : kCodeRequiredAttributeMissing);
            return;
        }
        case DKMOp::Gate:
            CheckWriterCondition(PassesGate(DocumentVersionOf(w), r.gate), w, kCodeInvalidElement);
            return;
        case DKMOp::Open:
            // A rowsBegin callback replaces the normal opening entirely. It is tested apart from
            // rowsEnd, so a context should set both or neither to keep opens and closes matched.
            if (w.rowsBegin != nullptr)
                w.rowsBegin(w, static_cast<int32_t>(r.id));
            else
                BeginDKMElement(&w, static_cast<int32_t>(r.id));
            return;
        case DKMOp::Close:
            if (w.rowsEnd != nullptr)
                w.rowsEnd(w, static_cast<int32_t>(r.id));
            else
                EndDKMElement(&w, static_cast<int32_t>(r.id));
            return;
        case DKMOp::Group:
            // The group builds its own argument words from these. It may throw DKMGroupStopped,
            // and then the rows after this one do not run.
            RunDKMGroup(w, *r.call, args);
            return;
        case DKMOp::Hook: {
            // Refers to the writer and the argument words without copying them, so a hook must not
            // keep it after returning.
            DKMRowContext call{w, args};
            r.hook(call);
            return;
        }
    }
}

// Whether a row writes nothing for this call because its value holds the
// default, decided without calling out: for the integer-valued kinds, texts
// and untexted reals (an entry's rows are constants, so this folds into a
// load and a compare).
template <DKMOp Op>
inline bool LeftOutCheaply(const OrvalisDKMWriterData& w, const DKMRow& r, const uint64_t* args) {
    const uint64_t word = args[r.arg];
    if constexpr (Op == DKMOp::Text) {
        // Only a null text is settled here; comparing with a default text is left to the writer.
        return word == 0;
    } else {
        // These flags change when the default counts or how the value is read, so such rows go to
        // RunDKMOp. kDKMAlwaysSuppress is not needed here: it matters only while defaults are
        // written, and that case returns false below.
        constexpr uint8_t kSpecial =
            kDKMDefaultIfAuxIsOne | kDKMSkipNegative | kDKMBadIndexIsDefault;
        // A true result must mean that RunDKMOp would write nothing either; false is always
        // allowed and merely costs the call.
        if (r.when != DKMWhen::UnlessDefault || (r.flags & kSpecial) != 0 || w.defaultsWritten != 0)
            return false;
        if constexpr (Op == DKMOp::Real) {
            const auto* value = DKMArgAs<const TaggedReal*>(word);
            return value != nullptr && value->value == r.def && TaggedRealText(*value) == nullptr;
        } else if constexpr (Op == DKMOp::Int || Op == DKMOp::Enum || Op == DKMOp::EscapedEnum ||
                             Op == DKMOp::Truth32) {
            return DKMArgAs<int32_t>(word) == static_cast<int32_t>(r.def);
        } else if constexpr (Op == DKMOp::UInt) {
            return DKMArgAs<uint32_t>(word) == static_cast<uint32_t>(r.def);
        } else if constexpr (Op == DKMOp::UInt16) {
            return DKMArgAs<uint16_t>(word) == static_cast<uint16_t>(r.def);
        } else if constexpr (Op == DKMOp::Flag8) {
            // Both sides are reduced to a truth value first: an argument of 2 is false here, so it
            // matches a default of 0.
            return (DKMArgAs<uint8_t>(word) == 1) == (r.def != 0.0);
        } else if constexpr (Op == DKMOp::Flag32) {
            return (DKMArgAs<uint32_t>(word) == 1) == (r.def != 0.0);
        } else if constexpr (Op == DKMOp::Bool32) {
            return (DKMArgAs<uint32_t>(word) != 0) == (r.def != 0.0);
        } else {
            // The remaining kinds, such as checks, groups and hooks, have effects beyond a default
            // and must run.
            return false;
        }
    }
}

// One row of an entry: the cheap default test inline, the rest out of line.
template <DKMOp Op>
inline void RunDKMRow(OrvalisDKMWriterData& w, const DKMRow& r, const uint64_t* args) {
    if (!LeftOutCheaply<Op>(w, r, args)) RunDKMOp<Op>(w, r, args);
}

// The path for entries whose rows are constants. The table below calls RunDKMOp without the cheap
// test, with the same output, since RunDKMOp tests defaults itself.
template <DKMOp O>
inline void DKMRowTraits::RunRow(OrvalisDKMWriterData& w, const DKMRow& r, const uint64_t* args) {
    RunDKMRow<O>(w, r, args);
}

using DKMOpFn = void (*)(OrvalisDKMWriterData&, const DKMRow&, const uint64_t*);
// Relies on Hook being the last enumerator; a kind added after it would index past the end of the
// table.
inline constexpr std::size_t kDKMOpCount = static_cast<std::size_t>(DKMOp::Hook) + 1;

template <std::size_t... I>
constexpr std::array<DKMOpFn, sizeof...(I)> MakeDKMOpTable(std::index_sequence<I...>) {
    return {&RunDKMOp<static_cast<DKMOp>(I)>...};
}
inline constexpr auto kDKMOpTable = MakeDKMOpTable(std::make_index_sequence<kDKMOpCount>{});

}  // namespace orvl
