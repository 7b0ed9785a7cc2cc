// Path data: the parser of the path "data" language of FXG shapes and the
// handler that turns parsed segments into checksum bytes.
//
// The language: commands "MmLlHhVvQqTtCcSsZz" (lower case relative), the
// first one M or m, numbers separated by blanks or commas or by where their
// syntax ends, a command repeated implicitly while numbers follow (a repeated
// M or m goes on as L or l).
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/io/bin_buffered_output_stream.h"
#include "frame/xmlwriter/fxg_path_handler.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/orvalis.h"

// ---- Path entries of the FXG writer suite layout ----------------------------
//
// A path event table is a table in the FXG writer suite's layout
// (orvalis/fxg_writer_suite.def: count word, then entry k at word k); the
// parser calls its path segment entries 63 to 67, the FXG reader brackets
// them with 68 and 69. Every real is a TaggedReal; the writer handle is the
// table's handle.

namespace orvl {
namespace fxgpath {

// Name_fn, the entry's function type, and kName, its entry number, for
// every entry of the list.
#define ORVALIS_SUITE_ROW(entry, ret, name, kind, params) \
    using name##_fn = OrvFXG_##name##_fn;                  \
    inline constexpr uint32_t k##name = entry;
#include "orvalis/fxg_writer_suite.def"

// Entry k of a table in suite layout, or null when the table's count word
// leaves it out.
template <typename Fn>
Fn TableEntry(const void* table, uint32_t k) {
    const auto* words = static_cast<const uint64_t*>(table);
    if (words[0] <= k) return nullptr;
    Fn fn;
    static_assert(sizeof fn == sizeof words[k]);
    std::memcpy(&fn, &words[k], sizeof fn);
    return fn;
}

}  // namespace fxgpath

// ---- Parser -------------------------------------------------------------------

inline constexpr int32_t kPathDataSyntaxError = kCodeInvalidParameter;

// Parses text[0..length) (no NUL needed) and delivers each segment:
// - target and table: to the table's path entries, target as their handle;
// - target, no table: target is an IFXGHandler (converted to void* from an
//   IFXGHandler*), to its path operations;
// - no target: nowhere; the text is only checked.
// Each number goes as a real without text; the coordinates H, V, T and S
// leave out are passed as 0. Results of the deliveries are ignored.
// Returns 0 when the whole text was read, 9 at the first syntax error (a
// first command other than M or m, an unknown command, a missing or
// malformed number); segments before the error stay delivered. Allocates
// nothing.
int32_t ParsePathData(const char* text, uint64_t length, void* target, const void* table);
// The same into a table whose answers count: the first non-null answer is
// stored in *answer (which starts null) and no further segment goes out,
// while the rest of the text is still checked for the result. A table gets
// the segments whatever the handle: a host's handle may be null (the FXG
// reader passes its host's). Without a table, as above.
int32_t ParsePathData(const char* text, uint64_t length, void* target, const void* table,
                      ::TRSError** answer);

// ---- Checksum handler ---------------------------------------------------------

// Writes each path segment into a binary stream as one command letter
// (WriteByte) and its numbers (WriteDouble of the stream): "M"/"m" x y;
// "L", "H" or "V" by line kind (lower case when relative) and both x and y;
// "Q" cx cy x y or, without control point, "T" x y; "C" and six numbers or,
// without the first control point, "S" x2 y2 x y; "Z" for every close. So
// texts that describe the same segments in different forms give the same
// bytes. The stream is borrowed and not finished; without one each path
// operation writes nothing and returns the handler's record, "No output
// stream.". Every other operation does nothing and succeeds.
class PathDataChecksumHandler final : public IgnoringFXGHandler {
public:
    explicit PathDataChecksumHandler(vtrs::ITRSBinBufferedOutputStream* stream);

    // Copies the report into the handler's record and returns that record.
    vtrs::TRSError* OnError(uint32_t severity, const vtrs::TRSError* report) override;

    vtrs::TRSError* BeginPlaceObject(const char*, const CFXGGroupAttributes&,
                                     COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* EndPlaceObject(const char*) override { return nullptr; }
    vtrs::TRSError* WritePlaceObject(const char*, const CFXGGroupAttributes&,
                                     COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* BeginPathData() override { return nullptr; }
    vtrs::TRSError* PathMoveTo(const CKTReal& x, const CKTReal& y, uint32_t relative) override;
    vtrs::TRSError* PathLineTo(const CKTReal& x, const CKTReal& y, uint32_t lineKind,
                               uint32_t relative) override;
    vtrs::TRSError* PathQuadCurveTo(const CKTReal& controlX, const CKTReal& controlY,
                                    const CKTReal& x, const CKTReal& y, bool hasControl,
                                    uint32_t relative) override;
    vtrs::TRSError* PathCubicCurveTo(const CKTReal& control1X, const CKTReal& control1Y,
                                     const CKTReal& control2X, const CKTReal& control2Y,
                                     const CKTReal& x, const CKTReal& y, bool hasControl1,
                                     uint32_t relative) override;
    vtrs::TRSError* PathClosePath() override;
    vtrs::TRSError* EndPathData() override { return nullptr; }
    vtrs::TRSError* BeginBitmapImage(const CFXGGroupAttributes&, const char*, const CKTReal&,
                                     const CKTReal&, uint32_t, COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* EndBitmapImage() override { return nullptr; }
    vtrs::TRSError* WriteBitmapImage(const CFXGGroupAttributes&, const char*, const CKTReal&,
                                     const CKTReal&, uint32_t, COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* BeginVariantContent(const char*, const char*, COVPrivAttrs*) override {
        return nullptr;
    }
    vtrs::TRSError* EndVariantContent(const char*, const char*) override { return nullptr; }

private:
    // The command letter (lower case when relative) and the numbers.
    template <typename... Reals>
    vtrs::TRSError* Emit(char letter, uint32_t relative, const Reals&... values);

    vtrs::ITRSBinBufferedOutputStream* stream_;
    vtrs::TRSError error_;
};

}  // namespace orvl
