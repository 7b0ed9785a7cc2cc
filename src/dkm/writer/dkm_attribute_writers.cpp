/*
 * Turns typed values into attribute text on the open start tag. The number and flag writers leave
 * out a value that equals its default while w.defaultsWritten is 0; otherwise they clamp where
 * limits are given, then format and append through WriteAttribute. The list, colour, word and
 * point writers hand their values or finished texts to shared writers that append them. A clamp
 * does not stop the write: RecordClampWarning leaves the warning in w.record, and the clamping
 * writer returns that pointer after appending.
 */
#include "dkm/writer/dkm_attribute_writers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/records/tagged_real.h"
#include "frame/xmlwriter/group_checksums.h"
#include "frame/base/number_text.h"
#include "frame/xmlwriter/xml_text.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {
namespace {

// Appends ` name="value"` to the output.
void WriteAttribute(OrvalisDKMWriterData& w, std::string_view name, std::string_view value) {
    AppendAttributeText(w.OutputBuffer(), name, value);
    // Checked after the append, so a flush here falls between whole attributes.
    w.MaybeFlushOutput();
}

// Whether v lies inside [minimum, maximum] by more than its text at the
// given precision can differ from it (half a unit of the last significant
// digit, taken twice over).
bool ClearlyInside(double v, const double* minimum, const double* maximum, int32_t precision) {
    // Entry k is 10 to the power -k. With p significant digits, one unit of the last digit is at
    // most |v| * 10^-(p-1), hence the index p - 1.
    static constexpr double kUnit[] = {1e0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7, 1e-8,
                                       1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};
    const int32_t p = EffectiveNumberPrecision(precision);
    // For v = 123.456 at precision 6 the margin is 123.456 * 1e-5 * 2, about 0.0025. Precisions
    // above 16 share index 15, and the wider margin only sends more values to the exact check.
    const double margin = std::fabs(v) * kUnit[p < 16 ? p - 1 : 15] * 2.0;
    // A missing limit counts as met. The comparison is strict, so v = 0 with minimum 0 has margin
    // 0 and is not clearly inside.
    return (minimum == nullptr || v - *minimum > margin) &&
           (maximum == nullptr || *maximum - v > margin);
}

}  // namespace

vtrs::TRSError* RecordClampWarning(OrvalisDKMWriterData& writer) {
    return SetError(&writer.record, kCodeOutOfRange, ORVALIS_SEVERITY_WARNING);
}

vtrs::TRSError* WriteDKMRealAttribute(OrvalisDKMWriterData& w, std::string_view name,
                                      const TaggedReal* value, const double* defaultValue,
                                      const double* maximum, const double* minimum) {
    if (value == nullptr) throw COrvalis_Export_ErrorCode(kExportInvalidValue);
    const double v = value->value;
    // NaN has to leave before the tests below: its comparisons are all false, so it would pass the
    // limits and be written.
    if (std::isnan(v)) return nullptr;
    if (std::isinf(v)) return maximum != nullptr ? RecordClampWarning(w) : nullptr;

    // The caller's text when it is a number text (RealValueText), else the
    // value at the writer's precision.
    const char* callerText = TaggedRealText(*value);
    std::string_view text = RealValueText(w, CKTReal(v, callerText));
    // Pointer identity tells whether RealValueText accepted the caller's text or formatted the
    // double instead.
    const bool ownText = callerText != nullptr && text.data() == callerText;
    // An accepted text outranks the double: with value 1.0 and text "2", both the default and the
    // limits are tested against 2.
    const double number = ownText ? ParseStrictNumber(callerText) : v;

    if (defaultValue != nullptr && w.defaultsWritten == 0) {
        bool equal = number == *defaultValue;
        if (!equal && RealsNearlyEqual(*defaultValue, number)) {
            // A local buffer, because text may still point into w.numbers and formatting the
            // default there would overwrite it.
            NumberBuffer formatted;
            equal = FormatDoubleText(formatted, *defaultValue, w.precision) == text;
        }
        if (equal) return nullptr;
    }

    vtrs::TRSError* result = nullptr;
    if (minimum != nullptr || maximum != nullptr) {
        // The text read back decides; a value clearly inside its limits
        // stays inside whatever the rounding of its text.
        const double back = ownText || !ClearlyInside(v, minimum, maximum, w.precision)
                                ? (ownText ? number : ParseStrictNumber(text.data(), text.size()))
                                : v;
        // Limits are inclusive and judged on what a reader will parse. With maximum 200 at
        // precision 6, 200.0004 is not clearly inside, its text "200" reads back as 200, and it is
        // written without a warning.
        const double* bound = (minimum != nullptr && back < *minimum)   ? minimum
                              : (maximum != nullptr && back > *maximum) ? maximum
                                                                        : nullptr;
        if (bound != nullptr) {
            text = FormatDoubleText(w.numbers, *bound, w.precision);
            result = RecordClampWarning(w);
        }
    }
    WriteAttribute(w, name, text);
    return result;
}

void WriteDKMRealListAttribute(OrvalisDKMWriterData& w, const char* name, const double* values,
                               int32_t count) {
    if (values == nullptr) return;
    // A negative count becomes 0 before the cast; -1 would otherwise turn into 4294967295 and read
    // far past the values.
    WriteRealListAttribute(w, name, values, count > 0 ? static_cast<uint32_t>(count) : 0, false);
}

template <typename T>
static vtrs::TRSError* WriteIntegerAttribute(OrvalisDKMWriterData& w, std::string_view name,
                                             T value, const T* defaultValue, const T* maximum,
                                             const T* minimum) {
    // The default is tested before the limits, so a default that lies outside them is still left
    // out and records no warning.
    if (defaultValue != nullptr && value == *defaultValue && w.defaultsWritten == 0) return nullptr;
    vtrs::TRSError* result = nullptr;
    if (minimum != nullptr && value < *minimum) {
        value = *minimum;
        result = RecordClampWarning(w);
    } else if (maximum != nullptr && value > *maximum) {
        value = *maximum;
        result = RecordClampWarning(w);
    }
    if constexpr (std::is_signed_v<T>)
        WriteAttribute(w, name, FormatInt32(w.numbers, value));
    else
        WriteAttribute(w, name, FormatUInt32(w.numbers, value));
    return result;
}

vtrs::TRSError* WriteDKMIntAttribute(OrvalisDKMWriterData& w, std::string_view name, int32_t value,
                                     const int32_t* defaultValue, const int32_t* maximum,
                                     const int32_t* minimum) {
    return WriteIntegerAttribute(w, name, value, defaultValue, maximum, minimum);
}

vtrs::TRSError* WriteDKMUIntAttribute(OrvalisDKMWriterData& w, std::string_view name,
                                      uint32_t value, const uint32_t* defaultValue,
                                      const uint32_t* maximum, const uint32_t* minimum) {
    return WriteIntegerAttribute(w, name, value, defaultValue, maximum, minimum);
}

void WriteDKMFlagAttribute(OrvalisDKMWriterData& w, std::string_view name, int32_t value,
                           const int32_t* defaultValue) {
    // The raw integers are compared, not their truth: value 2 with default 1 is not left out and
    // is written as "true".
    if (defaultValue != nullptr && value == *defaultValue && w.defaultsWritten == 0) return;
    WriteAttribute(w, name, value != 0 ? "true" : "false");
}

void WriteDKMBlendModeAttribute(OrvalisDKMWriterData& w, uint32_t mode) {
    const char* word = BlendModeWord(mode);
    if (word == nullptr) ThrowError(kCodeInvalidValue);
    WriteStringAttribute(w, "blendMode", word, "normal");
}

void WriteDKMEnumAttribute(OrvalisDKMWriterData& w, const char* name, const NameTable& words,
                           int32_t index, const int32_t* defaultIndex, bool escaped) {
    // The lookup comes first, so a bad index throws before any of the attribute has been appended.
    const char* word = words(index);
    // The words of a table differ from each other, so only the default's own
    // index can give the default's word.
    const char* defaultWord =
        defaultIndex != nullptr && *defaultIndex == index ? words(*defaultIndex) : nullptr;
    if (escaped)
        WriteEscapedStringAttribute(w, name, word, defaultWord, false);
    else
        WriteStringAttribute(w, name, word, defaultWord);
}

void WriteDKMColorAttribute(OrvalisDKMWriterData& w, const char* name, uint16_t red, uint16_t green,
                            uint16_t blue, const char* defaultText) {
    WriteColorAttribute(w, name, red, green, blue, defaultText);
}

vtrs::TRSError* WriteDKMPointAttribute(OrvalisDKMWriterData& w, const char* name, FixedPoint value,
                                       const FixedPoint* defaultValue) {
    // Changes the coordinate in place and tells whether it did. The limit 29491200 is 115200 *
    // 256, in units of 1/256.
    auto clamp = [](int32_t& c) {
        if (c > kDKMMaxFixedCoordinate)
            c = kDKMMaxFixedCoordinate;
        else if (c < -kDKMMaxFixedCoordinate)
            c = -kDKMMaxFixedCoordinate;
        else
            return false;
        return true;
    };
    // Both calls are made before the results are combined; inside the || a clamped x would skip
    // the clamp of y.
    const bool clampedX = clamp(value.x);
    const bool clampedY = clamp(value.y);
    vtrs::TRSError* result = (clampedX || clampedY) ? RecordClampWarning(w) : nullptr;
    char text[kFixedPointTextCapacity];
    FormatFixedPoint(value, text);
    char defaultText[kFixedPointTextCapacity];
    if (defaultValue != nullptr) FormatFixedPoint(*defaultValue, defaultText);
    // The default is compared as text, after clamping, so the returned record can carry a warning
    // even when the attribute is left out. Without a default, defaultText is never filled and null
    // is passed in its place.
    WriteEscapedStringAttribute(w, name, text, defaultValue != nullptr ? defaultText : nullptr,
                                false);
    return result;
}

}  // namespace orvl
