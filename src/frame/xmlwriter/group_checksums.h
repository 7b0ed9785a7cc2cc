// Attribute groups in the canonical byte form of element digests: for every
// attribute whose value differs from its default, the name's characters and
// then the value (reals by WriteDouble, enumerations as one byte, flags as
// one byte, colours as three bytes, texts as their characters). A record at
// its defaults adds nothing. Defaults are compared exactly; an undefined
// (NaN) real differs from every number.
//
// Also the blend-mode names that readers and writers share.
#pragma once

#include <cstdint>
#include <string>

#include "frame/io/bin_buffered_output_stream.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"
#include "frame/vocabulary/name_table.h"

namespace orvl {

ORVL_NAME_TABLE(BlendModeNameTable, 23,
    "auto", "add", "alpha", "darken", "difference", "erase", "hardlight", "invert", "layer",
    "lighten", "multiply", "normal", "subtract", "screen", "overlay", "colordodge",
    "colorburn", "exclusion", "softlight", "hue", "saturation", "color", "luminosity");

// The name of a mode, or null.
inline const char* BlendModeWord(uint32_t mode) {
    return mode < static_cast<uint32_t>(BlendModeNameTable.count) ? BlendModeNameTable.names[mode]
                                                                  : nullptr;
}
// Stores the name and returns true; an unknown mode returns false and leaves
// out unchanged.
bool BlendModeName(uint32_t mode, std::string& out);
// Exact, case-sensitive; a null or unknown name returns false and leaves mode
// unchanged.
bool ParseBlendMode(const char* name, uint32_t* mode);

using ChecksumStream = vtrs::ITRSBinBufferedOutputStream;

void AddColorToChecksum(const CKTColor& color, ChecksumStream& stream, const CKTColor& defaultColor,
                        const char* name);
// Nothing when the default text is not a colour ("#" and six digits, or decimal).
void AddColorTextToChecksum(const CKTColor& color, ChecksumStream& stream, const char* name,
                            const char* defaultText);
void AddFilterCommonToChecksum(const CKTFilterCommon& filter, ChecksumStream& stream);
void AddGradientCommonToChecksum(const CKTGradient& gradient, ChecksumStream& stream);
void AddGradientToChecksum(const COVGradient& gradient, ChecksumStream& stream);
void AddMatrixToChecksum(const CKTMatrix& matrix, ChecksumStream& stream);
// All twenty values, without a name, when any differs from the identity.
void AddColorMatrixToChecksum(const COVColorMatrix& matrix, ChecksumStream& stream);
void AddStrokeToChecksum(const COVStrokeAttr& stroke, ChecksumStream& stream);
void AddGroupAttributesToChecksum(const CFXGGroupAttributes& group, ChecksumStream& stream);
// When the value is defined and the default is undefined, the values differ,
// or the percent flags differ: name, value, percent flag.
void AddDoublePercentToChecksum(const CTLFDoublePercentUnion& value, ChecksumStream& stream,
                                const char* name, double defaultValue, bool defaultPercent);

}  // namespace orvl
