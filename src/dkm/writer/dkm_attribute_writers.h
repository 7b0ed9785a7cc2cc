// The typed attribute writers of the DKM writer. Each appends one attribute
// (a space, the name, "=", the quoted value) to the open start tag in one
// write, or leaves it out when it holds its default; the context's
// defaults-written switch writes defaults too.
//
// Clamping: a value past its limits is written as the bound and the clamp
// warning is recorded (domain 2, code 3 "Value is out of range", severity 1,
// only while the record holds no earlier problem of the call); the writers
// that clamp return the record then, else null.
#pragma once

#include <cstdint>
#include <string_view>

#include "dkm/writer/dkm_writer_context.h"
#include "frame/base/fixed_point.h"
#include "frame/vocabulary/name_table.h"
#include "orvalis/orvalis.h"

namespace orvl {

// Records the clamp warning and returns the record.
vtrs::TRSError* RecordClampWarning(OrvalisDKMWriterData& writer);

// A real: the caller's text when the tagged real carries a number text
// (the shared rule of RealValueText: no outside text can break the start
// tag), else the value at the writer's precision. A null value throws
// COrvalis_Export_ErrorCode (an unexpected failure for the entry); NaN
// writes nothing; an infinite value writes nothing and warns when a maximum
// is given. Equal to the default: equal doubles, or nearly equal with the
// same text at the writer's precision. Past a limit: the limit, formatted.
vtrs::TRSError* WriteDKMRealAttribute(OrvalisDKMWriterData& writer, std::string_view name,
                                      const TaggedReal* value, const double* defaultValue,
                                      const double* maximum, const double* minimum);

// Reals separated by one space; nothing when the values are absent or any
// of the first count is NaN or infinite.
void WriteDKMRealListAttribute(OrvalisDKMWriterData& writer, const char* name, const double* values,
                               int32_t count);

vtrs::TRSError* WriteDKMIntAttribute(OrvalisDKMWriterData& writer, std::string_view name,
                                     int32_t value, const int32_t* defaultValue,
                                     const int32_t* maximum, const int32_t* minimum);
vtrs::TRSError* WriteDKMUIntAttribute(OrvalisDKMWriterData& writer, std::string_view name,
                                      uint32_t value, const uint32_t* defaultValue,
                                      const uint32_t* maximum, const uint32_t* minimum);

// "true" for a nonzero value; the default is compared as an integer.
void WriteDKMFlagAttribute(OrvalisDKMWriterData& writer, std::string_view name, int32_t value,
                           const int32_t* defaultValue);

// "blendMode" with the word of the mode, default "normal"; a mode without a
// word throws orvl::error 7.
void WriteDKMBlendModeAttribute(OrvalisDKMWriterData& writer, uint32_t mode);

// The word of an index of a word table (a bad index throws orvl::error 9),
// left out when it is the default's word; escaped when asked.
void WriteDKMEnumAttribute(OrvalisDKMWriterData& writer, const char* name, const NameTable& words,
                           int32_t index, const int32_t* defaultIndex, bool escaped);

// "#RRGGBB" of the low bytes of the channels.
void WriteDKMColorAttribute(OrvalisDKMWriterData& writer, const char* name, uint16_t red,
                            uint16_t green, uint16_t blue, const char* defaultText);

// A 24.8 pair "x, y", each coordinate clamped to -115200.0 .. 115200.0 (one
// warning when either was); left out when its text is the default pair's.
vtrs::TRSError* WriteDKMPointAttribute(OrvalisDKMWriterData& writer, const char* name,
                                       FixedPoint value, const FixedPoint* defaultValue);

// Limits of a fixed-point coordinate.
inline constexpr int32_t kDKMMaxFixedCoordinate = 29491200;

}  // namespace orvl
