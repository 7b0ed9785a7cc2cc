/*
 * Feeds attribute records to a digest stream, leaving out what equals its default, and maps blend
 * modes to their names and back. The record functions call small helpers that compare one value
 * and then write its name and bytes. The stream is the only state they share, so the order of
 * calls fixes the byte sequence: moving a line, renaming an attribute or changing a default
 * changes the digests.
 */
#include "frame/xmlwriter/group_checksums.h"

#include <cstring>

#include "frame/base/number_text.h"
#include "frame/records/attribute_group_fields.h"

namespace orvl {

bool BlendModeName(uint32_t mode, std::string& out) {
    const char* word = BlendModeWord(mode);
    if (word == nullptr) return false;
    out = word;
    return true;
}

// The position in the name table is the mode's number, so "alpha" gives 2 and reordering the table
// would renumber the modes. A null mode pointer turns the call into a plain test of the name.
bool ParseBlendMode(const char* name, uint32_t* mode) {
    if (name == nullptr) return false;
    for (int32_t i = 0; i < BlendModeNameTable.count; ++i) {
        if (std::strcmp(BlendModeNameTable.names[i], name) == 0) {
            if (mode != nullptr) *mode = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

namespace {

// Each feeds name and value when the value differs from its default.
void Real(ChecksumStream& s, const char* name, const CKTReal& value, double defaultValue) {
    // An undefined value compares unequal even to itself, so it passes this test and is written.
    if (value.GetValue() == defaultValue) return;
    s.WriteString(name);
    s.WriteDouble(value.GetValue());
}

// Written whenever the value is defined.
void DefinedReal(ChecksumStream& s, const char* name, const CKTReal& value) {
    // There is no numeric default here: a defined 0 is written, where Real with default 0 would
    // drop it.
    if (IsUndefinedReal(value.GetValue())) return;
    s.WriteString(name);
    s.WriteDouble(value.GetValue());
}

// The comparison uses all 32 bits but the stream gets the low eight, so values need to stay below
// 256 to remain distinct.
void Enumeration(ChecksumStream& s, const char* name, uint32_t value, uint32_t defaultValue) {
    if (value == defaultValue) return;
    s.WriteString(name);
    s.WriteByte(static_cast<uint8_t>(value));
}

void Flag(ChecksumStream& s, const char* name, bool value, bool defaultValue) {
    if (value == defaultValue) return;
    s.WriteString(name);
    s.WriteBool(value);
}

void Colour(ChecksumStream& s, const char* name, const CKTColor& c) {
    s.WriteString(name);
    s.WriteByte(static_cast<uint8_t>(c.red));
    s.WriteByte(static_cast<uint8_t>(c.green));
    s.WriteByte(static_cast<uint8_t>(c.blue));
}

}  // namespace

void AddColorToChecksum(const CKTColor& color, ChecksumStream& stream, const CKTColor& defaultColor,
                        const char* name) {
    if (color == defaultColor) return;
    Colour(stream, name, color);
}

void AddColorTextToChecksum(const CKTColor& color, ChecksumStream& stream, const char* name,
                            const char* defaultText) {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    // Without a readable default there is nothing to compare with, so even a set colour is left
    // out.
    if (!ParseColor(defaultText, red, green, blue, false)) return;
    if (color == CKTColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                          static_cast<uint8_t>(blue))) {
        return;
    }
    Colour(stream, name, color);
}

void AddFilterCommonToChecksum(const CKTFilterCommon& filter, ChecksumStream& stream) {
    Real(stream, "blurX", filter.blurX, 4.0);
    Real(stream, "blurY", filter.blurY, 4.0);
    // Written as a 32-bit integer, so Enumeration, which writes one byte, cannot take its place.
    if (filter.quality != 1) {
        stream.WriteString("quality");
        stream.WriteUInt32(filter.quality);
    }
    Flag(stream, "knockout", filter.knockout, false);
    Real(stream, "strength", filter.strength, 1.0);
}

void AddGradientCommonToChecksum(const CKTGradient& gradient, ChecksumStream& stream) {
    Enumeration(stream, "spreadMethod", gradient.spreadMethod, 0);
    Enumeration(stream, "interpolationMethod", gradient.interpolationMethod, 0);
    Real(stream, "focalPointRatio", gradient.focalPointRatio, 0.0);
}

void AddGradientToChecksum(const COVGradient& gradient, ChecksumStream& stream) {
    DefinedReal(stream, "x", gradient.x);
    DefinedReal(stream, "y", gradient.y);
    DefinedReal(stream, "scaleX", gradient.scaleX);
    DefinedReal(stream, "scaleY", gradient.scaleY);
    Real(stream, "rotation", gradient.rotation, 0.0);
    AddGradientCommonToChecksum(gradient, stream);
}

// The defaults form the identity matrix: a pure move by (10, 0) writes just "tx" and 10.
void AddMatrixToChecksum(const CKTMatrix& matrix, ChecksumStream& stream) {
    Real(stream, "a", matrix.a, 1.0);
    Real(stream, "b", matrix.b, 0.0);
    Real(stream, "c", matrix.c, 0.0);
    Real(stream, "d", matrix.d, 1.0);
    Real(stream, "tx", matrix.tx, 0.0);
    Real(stream, "ty", matrix.ty, 0.0);
}

void AddColorMatrixToChecksum(const COVColorMatrix& matrix, ChecksumStream& stream) {
    const double* values = matrix.GetValues();
    bool identity = true;
    // Stops at the first difference; an undefined entry counts as one.
    for (int i = 0; i < COVColorMatrix::kValueCount && identity; ++i) {
        identity = values[i] == kIdentityColorMatrix[i];
    }
    if (identity) return;
    // The values carry no names, so position alone identifies them and the full set is written
    // even when one differs.
    for (int i = 0; i < COVColorMatrix::kValueCount; ++i) stream.WriteDouble(values[i]);
}

void AddStrokeToChecksum(const COVStrokeAttr& stroke, ChecksumStream& stream) {
    Real(stream, "weight", stroke.weight, 1.0);
    // The default is 1 here, so a scale mode of 0 is written.
    Enumeration(stream, "scaleMode", stroke.scaleMode, 1);
    Enumeration(stream, "caps", stroke.caps, 0);
    Flag(stream, "pixelHinting", stroke.pixelHinting, false);
    Enumeration(stream, "joints", stroke.joints, 0);
    Real(stream, "miterLimit", stroke.miterLimit, 3.0);
}

void AddGroupAttributesToChecksum(const CFXGGroupAttributes& group, ChecksumStream& stream) {
    // Built once, on the first call; a default-constructed record is the reference, so its
    // constructor decides which attributes are left out.
    static const CFXGGroupAttributes defaults;
    AddAttributeGroupToChecksum(kFXGGroupFields, group, stream, defaults);
}

void AddDoublePercentToChecksum(const CTLFDoublePercentUnion& value, ChecksumStream& stream,
                                const char* name, double defaultValue, bool defaultPercent) {
    const double v = value.value.GetValue();
    if (IsUndefinedReal(v)) return;
    // The number and the flag must both match: with a default of 50 and no percent, 50% is still
    // written, as the name, 50 and true.
    if (!IsUndefinedReal(defaultValue) && v == defaultValue && value.percent == defaultPercent) {
        return;
    }
    stream.WriteString(name);
    stream.WriteDouble(v);
    stream.WriteBool(value.percent);
}

}  // namespace orvl
